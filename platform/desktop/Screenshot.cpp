/*
 * Copies the renderer's output into a surface and writes it as a PNG under a temporary name, which
 * is renamed to the target once it is complete. After the surface exists, each step runs only
 * while ok holds, so the first failure keeps its message and the surface is still freed.
 */
#include "Screenshot.h"
#include "engine/Files.h"
#include <SDL.h>
#include <SDL_image.h>
#include <cstdio>
#include <filesystem>

namespace desktop {

bool saveScreenshot(SDL_Renderer* renderer, const std::string& path, std::string& error) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
        error = std::string("nothing to take a picture of: ") + SDL_GetError();
        return false;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) {
        error = SDL_GetError();
        return false;
    }
    bool ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0;
    if (!ok) error = std::string("cannot read the picture: ") + SDL_GetError();
    std::filesystem::path target(path);
    if (ok && target.has_parent_path() && !eng::Files::makeDirs(target.parent_path().string())) {
        error = "cannot make the folder " + target.parent_path().string();
        ok = false;
    }
    // Beside the target, so the rename stays within one folder.
    std::string tmp = path + ".tmp";
    if (ok && IMG_SavePNG(s, tmp.c_str()) != 0) {
        error = std::string("cannot write ") + path + ": " + IMG_GetError();
        ok = false;
    }
    SDL_FreeSurface(s);
    if (ok && std::rename(tmp.c_str(), path.c_str()) != 0) {
        error = "cannot write " + path;
        ok = false;
    }
    // A failure before the write leaves no such file, and remove then simply does nothing.
    if (!ok) std::remove(tmp.c_str());
    return ok;
}

} // namespace desktop
