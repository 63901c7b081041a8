#include "level/JumpScene.h"
#include "engine/Log.h"

// Until the iris is built the step runs at once.
void JumpScene::leaveUi(std::function<void()> step) {
    eng::log("JumpScene: the iris is not built yet");
    if (step) step();
}

void JumpScene::enterUi(eng::Node*) {}
