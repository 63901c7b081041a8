/*
 * Draws the panel straight from the state of the SDK on every call and keeps nothing between
 * calls, so it vanishes as soon as no video is set.
 */
#include "VideoPanel.h"
#include "engine/Renderer.h"
#include "host/DesktopSdk.h"
#include <cstdio>

namespace desktop {

namespace {
// Centres a line on height y: the box starts one text size below y and is two sizes high.
void text(eng::Renderer& r, const std::string& s, float size, float y, eng::Size win, eng::Color3B c) {
    eng::TextStyle style;
    style.size = size;
    style.color = c;
    style.align = eng::TextAlign::Center;
    style.valign = eng::TextVAlign::Center;
    eng::Affine at;
    at.ty = y - size;
    r.drawText(at, s, style, eng::Size(win.width, size * 2), 255);
}
} // namespace

bool VideoPanel::draw(eng::Renderer& r, eng::Size win, const host::DesktopSdk& sdk) {
    if (!sdk.video()) return false;
    r.fillRect(eng::Affine(), win, {8, 10, 20, 240});
    // A bar that empties as the video plays.
    double length = sdk.video()->length;
    // A video without a length shows an empty bar instead of dividing by zero.
    float share = length > 0 ? float(sdk.videoSecondsLeft() / length) : 0;
    eng::Affine bar;
    bar.tx = win.width * 0.15f;
    bar.ty = win.height * 0.42f;
    r.fillRect(bar, {win.width * 0.7f, 16}, {60, 64, 80, 255});
    r.fillRect(bar, {win.width * 0.7f * share, 16}, {240, 190, 60, 255});

    // A longer line would be cut to fit the buffer, not overrun it.
    char line[64];
    std::snprintf(line, sizeof line, "video type %d, %.1f s left", sdk.video()->type, sdk.videoSecondsLeft());
    text(r, "Rewarded video", 56, win.height * 0.56f, win, {250, 250, 250});
    text(r, line, 32, win.height * 0.49f, win, {200, 205, 220});
    text(r, kSkipHint, 30, win.height * 0.36f, win, {160, 165, 180});
    return true;
}

} // namespace desktop
