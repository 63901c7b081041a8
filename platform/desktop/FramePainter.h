#pragma once

namespace desktop {

class SdlRenderer;

// Draws one frame as the player sees it: the running scene, and over it what
// the desktop's Java half shows (the rewarded video's panel).
class FramePainter {
public:
    static void paint(SdlRenderer& r);
};

} // namespace desktop
