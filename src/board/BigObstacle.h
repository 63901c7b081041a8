#pragma once
// A large obstacle over a 2 x 2 group of cells; the same object stands in the
// obstacle grid of every cell of its group. It advances one stage per clear
// pass at most (`canHit`) and is finished at stage 8.
#include "board/Obstacle.h"

class BigObstacle : public Obstacle {
public:
    // The group's first digit, its second digit, and 5; the stage starts at the
    // second digit minus 1.
    static BigObstacle* create(int first, int second, int kind);

    BigObstacle(int first, int second, int kind) : Obstacle(first, second - 1, kind) {}
    bool init() override;
    eng::Rect getBoxRect() override;
    // One stage on: plays the change to the next stage.
    void collect();
    void initLevel() {}

    bool canHit = true;
    eng::SkeletonNode* stageSkeleton = nullptr;
};
