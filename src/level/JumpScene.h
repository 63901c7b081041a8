#pragma once
#include <functional>

namespace eng {
class Node;
} // namespace eng

// The iris that every change of scene goes through: a cover closes over the
// running scene in 0.6 s and then the caller's step replaces the scene; the new
// scene's root layer opens the same iris over itself while it is built. Only
// its static operations are used.
class JumpScene {
public:
    // Seconds the iris takes to close, and to open.
    static constexpr float kCloseSeconds = 0.6f;
    static constexpr float kOpenSeconds = 0.6f;
    // Stacking order of the closing cover on the running scene, and of the
    // opening one on the new root layer.
    static constexpr int kCloseZ = 100;
    static constexpr int kOpenZ = 1000;
    static inline const char* kCoverLayout = "jumpscene/jump_scene.csb";
    static inline const char* kStencil = "jumpscene/kulou.png";
    static inline const char* kSound = "music/guochang.mp3";
    // The name of the closing cover on the running scene.
    static inline const char* kCloseName = "grade_clip";

    // Closes the iris over the running scene, then runs `step` (which replaces
    // the scene). While one closes, another call is ignored: it would build a
    // second scene.
    static void leaveUi(std::function<void()> step);
    // Opens the iris over the root layer of a scene being built.
    static void enterUi(eng::Node* root);
    // Nothing to release.
    static void releaseUnuserCache() {}

    // An iris is closing over the scene that is running now.
    static bool isClosing();

    JumpScene() = delete;
};
