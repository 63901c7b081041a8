/*
 * Makes a surface in memory and a software renderer that draws into it, and frees both with the
 * object.
 */
#include "OffscreenFrame.h"
#include <SDL.h>

namespace desktop {

OffscreenFrame::~OffscreenFrame() {
    // The renderer goes first because it draws into the surface.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

bool OffscreenFrame::open(int width, int height, std::string& error) {
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) {
        error = "a picture of " + std::to_string(width) + "x" + std::to_string(height) + " cannot be made";
        return false;
    }
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    // A failed surface leaves renderer_ null too, so this one check catches both failures.
    if (!renderer_) {
        error = std::string("cannot make a software renderer: ") + SDL_GetError();
        return false;
    }
    return true;
}

} // namespace desktop
