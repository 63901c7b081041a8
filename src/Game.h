#pragma once

namespace eng { class Scene; }

namespace game {

// The first scene the program shows.
eng::Scene* createFirstScene();

} // namespace game
