/*
 * Steps the stage one fixed frame interval at a time without waiting for real time, then can
 * render the scene it has reached to an image file. run() works out a frame count, calls frame()
 * that many times and hands over to screenshot(). SDL is started only in screenshot(), so the
 * stepping itself runs without it.
 */
#include "HeadlessRunner.h"
#include "FontBook.h"
#include "FramePainter.h"
#include "OffscreenFrame.h"
#include "Screenshot.h"
#include "SdlRenderer.h"
#include "SdlSession.h"
#include "engine/Stage.h"
#include "engine/WallClock.h"
#include <cmath>
#include <cstdio>

namespace desktop {

void HeadlessRunner::frame() {
    auto& stage = eng::Stage::instance();
    // The 1e-9 counts a sum of intervals that ends a hair short, such as 0.9999999999, as the full
    // second.
    double before = std::floor(stage.now() + 1e-9);
    stage.frame(stage.getFrameInterval());
    double after = std::floor(stage.now() + 1e-9);
    // The wall clock moves a whole second each time game time crosses one.
    if (after > before) eng::WallClock::instance().advance(long(after - before));
}

int HeadlessRunner::run(const Config& config) {
    auto& stage = eng::Stage::instance();
    // Rounded so that 3 s at 1/60 s gives 180 frames even if the division lands just below.
    long frames = long(std::lround(config.seconds / stage.getFrameInterval()));
    for (long i = 0; i < frames; ++i) frame();
    std::printf("ran %ld frames (%.2f s of game time)\n", frames, stage.now());
    if (config.screenshot.empty()) return 0;
    std::string error;
    if (!screenshot(config.screenshot, config.width, config.height, error)) {
        std::fprintf(stderr, "zaffrimoke: no screenshot: %s\n", error.c_str());
        return 1;
    }
    std::printf("screenshot saved as %s\n", config.screenshot.c_str());
    return 0;
}

bool HeadlessRunner::screenshot(const std::string& path, int width, int height, std::string& error) {
    SdlSession sdl;
    if (!sdl.start(true, error)) return false;
    OffscreenFrame frame;
    if (!frame.open(width, height, error)) return false;
    FontBook fonts;
    {
        // The inner scope ends the painter before the fonts, frame and SDL session it draws with.
        SdlRenderer painter(frame.renderer(), fonts);
        FramePainter::paint(painter);
        if (!saveScreenshot(frame.renderer(), path, error)) return false;
    }
    return true;
}

} // namespace desktop
