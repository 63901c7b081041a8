#pragma once
#include <functional>

namespace eng {
class Node;
} // namespace eng

// The iris that every change of scene goes through. Only its static
// operations are used.
class JumpScene {
public:
    // Closes the iris over the running scene, then runs `step` (which replaces the scene).
    static void leaveUi(std::function<void()> step);
    // Opens the iris over the root layer of a scene being built.
    static void enterUi(eng::Node* root);
    // Nothing to release.
    static void releaseUnuserCache() {}
};
