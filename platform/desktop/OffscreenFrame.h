#pragma once
#include <string>

struct SDL_Renderer;
struct SDL_Surface;

namespace desktop {

// A picture in memory drawn with SDL's software renderer: the headless
// screenshot and the tests draw here, with no window and no display.
class OffscreenFrame {
public:
    OffscreenFrame() = default;
    ~OffscreenFrame();
    OffscreenFrame(const OffscreenFrame&) = delete;
    OffscreenFrame& operator=(const OffscreenFrame&) = delete;

    bool open(int width, int height, std::string& error);
    SDL_Renderer* renderer() const { return renderer_; }
    SDL_Surface* surface() const { return surface_; }

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

} // namespace desktop
