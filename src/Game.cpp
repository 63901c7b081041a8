/*
 * Builds the opening scene, a single coloured layer, or returns null when no scene is created.
 */
#include "Game.h"
#include "engine/Scene.h"

namespace game {

eng::Scene* createFirstScene() {
    auto* scene = eng::Scene::create();
    if (scene) scene->addChild(eng::ColorLayer::create({30, 60, 120, 255}));
    return scene;
}

} // namespace game
