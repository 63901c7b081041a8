#pragma once
#include <string>

struct SDL_Renderer;

namespace desktop {

// Saves what the renderer has drawn so far (before it is presented) as a PNG.
// The file is replaced whole or not at all.
bool saveScreenshot(SDL_Renderer* renderer, const std::string& path, std::string& error);

} // namespace desktop
