#pragma once
#include "engine/Geometry.h"

namespace eng { class Renderer; }
namespace host { class DesktopSdk; }

namespace desktop {

// What covers the screen while the desktop's rewarded video "plays": a dark
// panel with the video's type and the time left. Drawn over the stage.
class VideoPanel {
public:
    static inline const char* kSkipHint = "Space: skip";
    // Draws the panel when a video plays; returns whether it did.
    static bool draw(eng::Renderer& r, eng::Size win, const host::DesktopSdk& sdk);
};

} // namespace desktop
