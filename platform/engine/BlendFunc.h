#pragma once

namespace eng {

// How a drawn image mixes with what is below it: result = src * source factor
// + dst * destination factor.
enum class BlendFactor { Zero, One, SrcAlpha, OneMinusSrcAlpha, SrcColor, OneMinusSrcColor, DstAlpha,
                         OneMinusDstAlpha, DstColor, OneMinusDstColor };

struct BlendFunc {
    BlendFactor src = BlendFactor::One;
    BlendFactor dst = BlendFactor::OneMinusSrcAlpha;
    constexpr bool operator==(const BlendFunc&) const = default;
    // Premultiplied alpha, the usual way images are drawn.
    static constexpr BlendFunc normal() { return {BlendFactor::One, BlendFactor::OneMinusSrcAlpha}; }
    // Adds light: the factors one and one.
    static constexpr BlendFunc additive() { return {BlendFactor::One, BlendFactor::One}; }
};

} // namespace eng
