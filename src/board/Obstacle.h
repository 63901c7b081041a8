#pragma once
// A blocker that stands in a cell in place of a piece. Its kind selects the
// behaviour: 0 plain, 1 carrot (type 1) or milk (type 2), 2 popcorn machine,
// 3 bottle (type = colour 1..8, 9 jam), 4 gift box (type = group),
// 5 large obstacle, 6 sugar bottle, 7 car. `level` is the hits left, or the
// charge of a machine.
#include "engine/Node.h"
#include "engine/SkeletonNode.h"
#include "engine/Sprite.h"
#include <string>


class Obstacle : public eng::Node {
public:
    // A plain obstacle (kind 0).
    static Obstacle* create(int type, int level);
    static Obstacle* create(int type, int level, int kind);

    Obstacle(int type, int level, int kind) : level(level), type(type), kind(kind) {}
    bool init() override;

    virtual eng::Rect getBoxRect();
    virtual void click();

    // Damage and redraw.
    void setLevel();
    void collectLuobo();
    void doPopcorn();
    void doBottle();
    void doSugarBottle();
    void readying();
    void doGiftBox();
    void resetCar();
    // Turn effects.
    void doCar();
    void extends(int direction);
    void explose();
    void initAni();

    int level = 1;
    int type = 0;
    int kind = 0;
    eng::Sprite* sprite = nullptr;
    eng::SkeletonNode* skeleton = nullptr;
    eng::SkeletonNode* carSkeleton = nullptr;
    bool carHit = false;

protected:
    // The sprite with the given image, anchor and position.
    void makeSprite(const std::string& image, const eng::Vec2& anchor, const eng::Vec2& pos);
    // The squash every charge step plays, on the skeleton or the sprite.
    static void squash(eng::Node* node, float sx, float sy, float sx2, float sy2);
    // Plays an animation of a skeleton once or in a loop, or queues one after it.
    static void playAnimation(eng::SkeletonNode* skeleton, const std::string& name, bool loop);
    static void queueAnimation(eng::SkeletonNode* skeleton, const std::string& name, bool loop);
    // The light that flashes over a gift box when it loses a cover.
    void flashGiftBox();
    // A skeleton from the skeleton cache, added to this obstacle; null when the
    // cache does not have it.
    eng::SkeletonNode* addSkeleton(const std::string& name, int z, const eng::Vec2& pos);
    // A one-shot particle effect on this obstacle.
    void addParticle(const std::string& file, const eng::Vec2& pos, int z, const std::string& name = "",
                     float scale = 1.f);
};
