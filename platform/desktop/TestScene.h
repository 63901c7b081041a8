#pragma once

namespace eng { class Scene; }

namespace desktop {

// The front end's own test picture: gems of different names, a turned and a
// faded sprite, labels in each alignment, a clipped panel with a hole, and a
// marker that follows the finger. It shows that drawing and input work
// without any of the game.
class TestScene {
public:
    static eng::Scene* create();
};

} // namespace desktop
