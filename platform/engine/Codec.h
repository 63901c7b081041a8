#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace eng {

// Decoders for the packed data inside resource files (tile layers, property lists).
// Each answers nothing for malformed input instead of guessing.
class Codec {
public:
    // Standard base64; white space is skipped, '=' padding is optional at the end.
    static std::optional<std::vector<uint8_t>> decodeBase64(std::string_view text);

    enum class Packing { Zlib, Gzip };
    // Inflates a zlib or gzip stream. Refuses streams that are corrupt, cut short,
    // or would grow beyond `maxSize` bytes.
    static std::optional<std::vector<uint8_t>> inflate(const std::vector<uint8_t>& packed, Packing packing,
                                                       size_t maxSize);
};

} // namespace eng
