/*
 * Shows an obstacle's stage as a skeleton animation: init() plays the starting stage, and
 * collect() moves the level and the picture on together.
 */
#include "board/BigObstacle.h"
#include <cstdio>

BigObstacle* BigObstacle::create(int first, int second, int kind) {
    return eng::makeRef<BigObstacle>(first, second, kind);
}

bool BigObstacle::init() {
    if (!eng::Node::init()) return false;
    setCascadeOpacityEnabled(true);
    char name[32];
    std::snprintf(name, sizeof name, "pizza_%d", level);
    stageSkeleton = skeleton = addSkeleton("pizza", 0, {0, 0});
    if (stageSkeleton) stageSkeleton->setTimeScale(1.6f);
    playAnimation(stageSkeleton, name, false);
    return true;
}

eng::Rect BigObstacle::getBoxRect() {
    const eng::Vec2& p = getPosition();
    return {p.x - 39, p.y - 39, 78, 78};
}

// At level 3 this plays pizza_3to4 and queues pizza_4. canHit is only cleared here; testing it and
// setting it again is up to the callers.
void BigObstacle::collect() {
    canHit = false;
    int old = level;
    level = old + 1;
    char change[32], stage[32];
    std::snprintf(change, sizeof change, "pizza_%dto%d", old, old + 1);
    std::snprintf(stage, sizeof stage, "pizza_%d", level);
    playAnimation(stageSkeleton, change, false);
    queueAnimation(stageSkeleton, stage, false);
}
