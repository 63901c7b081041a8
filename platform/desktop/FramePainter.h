#pragma once
#include "StandInPainter.h"
#include <map>
#include <string>

namespace eng {
class Node;
} // namespace eng

namespace desktop {

class SdlRenderer;

// Draws one frame as the player sees it: the running scene, and over it what
// the desktop's Java half shows (the rewarded video's panel).
class FramePainter {
public:
    static void paint(SdlRenderer& r);
    // What the tree under `root` tells its pictures' stand-ins, by image name:
    // which ones carry words of their own node, and the tone of the words
    // drawn on each (a word belongs to the last picture drawn under it).
    static std::map<std::string, StandInHints> hints(const eng::Node* root);
};

} // namespace desktop
