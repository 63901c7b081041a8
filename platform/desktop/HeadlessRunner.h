#pragma once
#include <string>

namespace desktop {

// Runs the stage with no window on the engine clock, as fast as the machine
// allows, moving the (fixed) wall clock along with game time. The last frame
// can be drawn to a PNG with SDL's software renderer and no display.
class HeadlessRunner {
public:
    struct Config {
        double seconds = 3;
        int width = 720, height = 1280;
        std::string screenshot;  // empty: no picture
    };

    // Runs; returns the exit status (0, or 1 when the picture could not be made).
    static int run(const Config& config);
    // Draws the running scene as it stands into a PNG.
    static bool screenshot(const std::string& path, int width, int height, std::string& error);
    // One frame on the engine clock, with the wall clock following.
    static void frame();
};

} // namespace desktop
