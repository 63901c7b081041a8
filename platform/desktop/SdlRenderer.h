#pragma once
#include "desktop/FontBook.h"
#include "desktop/ImageBook.h"
#include "engine/Renderer.h"
#include <SDL.h>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace desktop {

// Draws the node tree with an SDL renderer: the design space (y up) mapped onto
// the renderer's pixels (y down) with the stage's fixed-height scale. Every
// shape is a pair of triangles, so rotation, scale and skew all come through.
class SdlRenderer : public eng::Renderer {
public:
    SdlRenderer(SDL_Renderer* renderer, FontBook& fonts);
    ~SdlRenderer() override;

    // Starts a frame: learns the output size and clears it.
    void begin(eng::Color3B clear = eng::Color3B::black());
    // Ends a frame; clips left open are closed.
    void end();

    // Pixels per design point and the output size in pixels.
    float scale() const { return scale_; }
    int outputWidth() const { return width_; }
    int outputHeight() const { return height_; }
    // A design-space point in pixels.
    SDL_FPoint toPixels(eng::Vec2 world) const;

    void fillRect(const eng::Affine& transform, const eng::Size& size, eng::Color4B color) override;
    void drawImage(const eng::Affine& transform, const std::string& image, const eng::Size& size,
                   eng::Color3B tint, uint8_t opacity) override;
    void drawImagePart(const eng::Affine& transform, const eng::ImageDraw& d) override;
    void drawText(const eng::Affine& transform, const std::string& text, const eng::TextStyle& style,
                  const eng::Size& box, uint8_t opacity) override;
    void pushClip(const eng::Rect& worldRect, bool inverted) override;
    void pushStencil(const std::vector<eng::StencilShape>& shapes, float alphaThreshold, bool inverted) override;
    void popClip() override;
    void drawRadialImage(const eng::Affine& transform, const eng::ImageDraw& d, eng::Vec2 center, float percent,
                         bool counterClockwise) override;
    void drawStreak(const eng::StreakDraw& s) override;

    ImageBook& images() { return images_; }
    // How many clips are open (for tests).
    size_t clipDepth() const { return clips_.size(); }

private:
    using Quad = std::vector<SDL_FPoint>;  // four pixel corners
    struct Clip {
        bool inverted = false;
        std::optional<SDL_Rect> previous;  // the clip rectangle before this one
        bool previousEmpty = false;
        SDL_Texture* layer = nullptr;
        SDL_Texture* previousTarget = nullptr;
        std::vector<Quad> holes;
    };
    struct TextTexture {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        uint64_t usedFrame = 0;
    };

    void applyClip();
    SDL_Rect pixelRect(const eng::Rect& world) const;
    Quad quadOf(const eng::Affine& t, const eng::Rect& r) const;
    // One textured (or plain, when `texture` is null) quad: pixel corners in the
    // order bottom-left, bottom-right, top-right, top-left, with texture coordinates.
    void quad(const Quad& corners, const SDL_FPoint* uv, SDL_Texture* texture, SDL_Color color,
              SDL_BlendMode blend);
    // The quad as one copy of a rectangle of the texture, when it is one; false when not.
    bool copyRect(const Quad& corners, const SDL_FPoint* uv, SDL_Texture* texture);
    SDL_BlendMode blendOf(const eng::BlendFunc& b) const;
    // The image's texture and its pixel size, or a stand-in of the drawn size.
    const ImageBook::Image* imageFor(const std::string& name, const eng::Affine& t, const eng::Size& size,
                                     bool& isFile);
    TextTexture* textTexture(const std::string& line, const eng::TextStyle& style, float pixelScale);
    SDL_Texture* takeLayer();
    // Turns a layer's alpha-weighted colours back into plain ones.
    void unweigh(SDL_Texture* layer);

    SDL_Renderer* renderer_;
    FontBook& fonts_;
    ImageBook images_;
    float scale_ = 1;
    int width_ = 0, height_ = 0;
    std::optional<SDL_Rect> clip_;
    bool clipEmpty_ = false;
    std::vector<Clip> clips_;
    std::vector<SDL_Texture*> freeLayers_;
    SDL_BlendMode layerBlend_;
    std::map<std::string, TextTexture> texts_;
    uint64_t frame_ = 0;
};

} // namespace desktop
