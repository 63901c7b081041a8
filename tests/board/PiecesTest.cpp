// Pieces: their encoding, images, level redraws, specials and the fall.
#include "EngineTest.h"
#include "board/GameKernel.h"
#include "core/AudioUtils.h"
#include "core/SpinAnimation.h"
#include "engine/Armature.h"
#include "engine/Audio.h"
#include "engine/AudioRecorder.h"
#include "engine/Scene.h"
#include "engine/SkeletonNode.h"
#include "engine/Random.h"

class Pieces : public test::EngineTest {
protected:
    // Keeps a piece alive on the running scene.
    template <class T> T* keep(T* node) {
        // The scene takes the piece as a child, which also lets its actions and scheduled
        // callbacks run when a test advances time.
        scene()->addChild(node);
        return node;
    }
};

TEST_F(Pieces, FreshPiecesAndTheirImages) {
    struct Case {
        BaseBox* box;
        int type, kind, level;
        const char* image;
        eng::Vec2 anchor, pos;
        float scale;
    };
    // The first argument of BaseBox::create is the type. For NutBox and SugarBox it is the kind,
    // while the type is fixed at 10 and 9. Only the egg, kind 1 of type 10, starts at level 3; the
    // others start at 1.
    const Case cases[] = {
        {BaseBox::create(3, 1, 2), 3, 0, 1, "box/box3.png", {0.5f, 0}, {0, -43}, 0.95f},
        {BaseBox::create(9, 0, 0), 9, 0, 1, "box/box9.png", {0.5f, 0}, {0, -43}, 0.95f},
        {BaseBox::create(10, 0, 0), 10, 0, 1, "box/box101.png", {0.5f, 0}, {0, -43}, 0.95f},
        {NutBox::create(1, 0, 0), 10, 1, 3, "box/dan1.png", {0.5f, 0}, {0, -41}, 1.f},
        {NutBox::create(2, 0, 0), 10, 2, 1, "box/jelly_1.png", {0.5f, 0}, {0, 0}, 1.f},
        {NutBox::create(4, 0, 0), 10, 4, 1, "box/box_coin.png", {0.5f, 0.5f}, {0, 0}, 1.f},
        {SugarBox::create(1, 0, 0), 9, 1, 1, "box/sugar_box.png", {0.5f, 0}, {0, -41}, 0.9f},
        {SugarBox::create(2, 0, 0), 9, 2, 1, "box/popcorn.png", {0.5f, 0}, {0, -43}, 0.95f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.image);
        ASSERT_NE(c.box, nullptr);
        EXPECT_EQ(c.box->type, c.type);
        EXPECT_EQ(c.box->kind, c.kind);
        EXPECT_EQ(c.box->level, c.level);
        EXPECT_EQ(c.box->special, 0);
        EXPECT_FALSE(c.box->sugared);
        EXPECT_FALSE(c.box->madeByColourCombo);
        EXPECT_TRUE(c.box->isCascadeOpacityEnabled());
        EXPECT_EQ(c.box->imageName, c.image);
        EXPECT_EQ(c.box->sprite->getAnchorPoint(), c.anchor);
        EXPECT_EQ(c.box->sprite->getPosition(), c.pos);
        EXPECT_FLOAT_EQ(c.box->sprite->getScale(), c.scale);
    }
    EXPECT_EQ(BaseBox::create(cases[0].box), nullptr);
    // the jelly is drawn by its armature above an empty sprite, wobbling after a short delay
    BaseBox* jelly = keep(cases[4].box);
    // The piece's imageName still says box/jelly_1.png although its sprite has no image, so code
    // that needs the look of a jelly cannot ask the sprite for it.
    EXPECT_EQ(jelly->sprite->getImageName(), "");
    auto* armature = jelly->sprite->getChildByName<eng::Armature>("jelly");
    ASSERT_NE(armature, nullptr);
    EXPECT_EQ(armature->getArmatureName(), "jelly");
    EXPECT_EQ(armature->getPosition(), eng::Vec2(-3, -12));
    EXPECT_EQ(armature->getLocalZOrder(), 20);
    // A cell is 78 units wide, so the rectangle reaches 39 to each side of the piece's origin.
    EXPECT_EQ(cases[0].box->getBoxRect(), eng::Rect(-39, -39, 78, 78));
}

TEST_F(Pieces, RandomPiecesFollowTheWeightsAndCarryTheLevel) {
    // Index i holds the weight of type i + 1. With all the weight on index 9, each draw must give
    // type 10, and the value 250 makes it a level 2 box.
    const int boxes[10] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 250};
    // ProbType is static and so shared by every board; the test has to write all ten entries to
    // control the draw.
    std::copy(boxes, boxes + 10, GameKernel::ProbType);
    for (int i = 0; i < 20; ++i) {
        BaseBox* b = BaseBox::createRandomBox(2, 3);
        EXPECT_EQ(b->type, 10);
        EXPECT_EQ(b->level, 2);
        EXPECT_EQ(b->imageName, "box/box102.png");
        EXPECT_EQ(b->col, 2);
        EXPECT_EQ(b->row, 3);
    }
    // weights that add up to nothing fall back to the default colours
    std::fill(GameKernel::ProbType, GameKernel::ProbType + 10, 0);
    // The draw is random, so it is repeated; any of the five default colours is accepted each
    // time.
    for (int i = 0; i < 50; ++i) {
        BaseBox* b = BaseBox::createRandomBox(0, 0);
        EXPECT_TRUE(b->type == 1 || b->type == 3 || b->type == 4 || b->type == 5 || b->type == 7) << b->type;
    }
}

TEST_F(Pieces, SpecialsSugarAndTypeChanges) {
    BaseBox* b = keep(BaseBox::create(4, 0, 0));
    b->setSugar();
    EXPECT_TRUE(b->sugared);
    EXPECT_EQ(b->imageName, "box/sugar_4.png");
    // The coat survives a change of type, and the image switches to the sugared one of the new
    // colour.
    b->setType(6);
    EXPECT_EQ(b->type, 6);
    EXPECT_EQ(b->imageName, "box/sugar_6.png");
    // a sugared gem made special loses the coat and gets its plain image first
    b->setSpecial(3);
    EXPECT_EQ(b->type, -1);
    EXPECT_EQ(b->special, 3);
    EXPECT_FALSE(b->sugared);
    // box6 shows that the plain image is chosen while the type is still 6. Once the type is -1
    // there is no colour left to choose it by.
    EXPECT_EQ(b->imageName, "box/box6.png");
    EXPECT_FALSE(b->sprite->isVisible());
    b->setType(2);  // a special keeps its type
    EXPECT_EQ(b->type, -1);
    // special 0 changes nothing but the value; values above 4 have no look
    BaseBox* plain = keep(BaseBox::create(2, 0, 0));
    plain->setSpecial(0);
    EXPECT_EQ(plain->type, 2);
    plain->setSpecial(5);
    EXPECT_EQ(plain->type, -1);
    // With no look to replace it, the image must stay visible, or the piece would vanish from the
    // board.
    EXPECT_TRUE(plain->sprite->isVisible());
    // only gems take the sugar coat
    for (BaseBox* other : {keep(BaseBox::create(9, 0, 0)), keep(BaseBox::create(10, 0, 0)), plain}) {
        other->setSugar();
        EXPECT_FALSE(other->sugared);
    }
}

TEST_F(Pieces, LevelledBoxesAndEggsRedrawByLevel) {
    BaseBox* box = keep(BaseBox::create(10, 0, 0));
    // level is a plain field, and changing it draws nothing until setLevel is called.
    box->level = 3;
    box->setLevel();
    EXPECT_EQ(box->imageName, "box/box103.png");
    BaseBox* gem = keep(BaseBox::create(3, 0, 0));
    gem->level = 5;
    gem->setLevel();
    // A colour gem's image depends on its type alone, so level 5 leaves it as it was.
    EXPECT_EQ(gem->imageName, "box/box3.png");

    NutBox* egg = keep(NutBox::create(1, 0, 0));
    // Indexed by level, while the image numbers run the other way: level 3 shows dan1 and level 0
    // shows dan4, that is 4 minus the level.
    const char* images[] = {"box/dan4.png", "box/dan3.png", "box/dan2.png", "box/dan1.png"};
    for (int level = 3; level >= 0; --level) {
        egg->level = level;
        egg->setLevel();
        EXPECT_EQ(egg->imageName, images[level]);
    }
    EXPECT_NE(egg->sprite->getChildByName("crack"), nullptr);  // the cracked egg glows
    egg->level = -1;  // hit again: keeps the look of level 0
    egg->setLevel();
    EXPECT_EQ(egg->imageName, "box/dan4.png");
    // Whatever turning the redraws started must have ended upright after a second.
    seconds(1);
    EXPECT_FLOAT_EQ(egg->getRotation(), 0);

    NutBox* coin = keep(NutBox::create(4, 0, 0));
    coin->level = 0;
    coin->setLevel();
    EXPECT_EQ(coin->imageName, "box/box_coin.png");
}

TEST_F(Pieces, TheFallTakesItsStepTimes) {
    struct Case {
        // Each step is an offset in cells, column first, and a cell is 78 units. For {0,-1},
        // {-1,-1}, {0,-1} the sum is {-1,-3}, which moves the piece by {-78, -234}.
        std::vector<eng::Vec2> path;
        float total;
        eng::Vec2 moved;
    };
    // A {0, 0} step takes time without moving the piece. A step longer than one cell takes 0.2 s
    // whatever its distance, as the jump of three rows and the portal both show.
    const Case cases[] = {
        {{{0, -1}, {0, -1}, {0, -1}}, 0.2775f, {0, -234}},
        {{{0, 0}, {0, -1}}, 0.216f, {0, -78}},
        {{{1, -1}}, 0.12f, {78, -78}},
        {{{0, -1}, {-1, -1}, {0, -1}}, 0.12f + 0.12f + 0.12f, {-78, -234}},
        {{{0, -3}}, 0.2f, {0, -234}},    // a jump through holes
        {{{3, 2}}, 0.2f, {234, 156}},    // through a portal
        {{}, 0.f, {0, 0}},
    };
    for (const Case& c : cases) {
        BaseBox* b = keep(BaseBox::create(1, 0, 0));
        b->setPosition(100, 500);
        b->fallPath = c.path;
        // move() returns the length of the whole fall at once and empties the path, while the
        // motion itself plays over the following frames.
        EXPECT_NEAR(b->move(), c.total, 1e-4);
        EXPECT_TRUE(b->fallPath.empty());
        seconds(c.total + 0.4);
        EXPECT_NEAR(b->getPositionX(), 100 + c.moved.x, 1e-3);
        EXPECT_NEAR(b->getPositionY(), 500 + c.moved.y, 1e-3);
        // Full opacity at the end also holds for the portal and the jump, so any fade on the way
        // has to be undone.
        EXPECT_EQ(b->getOpacity(), 255);
    }
}

TEST_F(Pieces, TheGlowFlashesInTheShapeOfTheImage) {
    BaseBox* b = keep(BaseBox::create(2, 0, 0));
    // The clip is built by the first call of light(), so a piece that has never glowed has none.
    EXPECT_EQ(b->glowClip, nullptr);
    b->light();
    ASSERT_NE(b->glowClip, nullptr);
    auto* stencil = dynamic_cast<eng::Sprite*>(b->glowClip->getStencil());
    ASSERT_NE(stencil, nullptr);
    EXPECT_EQ(stencil->getImageName(), "box/box2.png");
    EXPECT_FLOAT_EQ(stencil->getScale(), 0.9f);
    auto* glow = b->glowClip->getChildByName<eng::Sprite>("guang");
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->getImageName(), "grade/guang_4.png");
    // With One as the destination factor the glow is added to the colours beneath it and can only
    // brighten them.
    EXPECT_EQ(glow->getBlendFunc(), eng::BlendFunc({eng::BlendFactor::SrcAlpha, eng::BlendFactor::One}));
    // Two samples of the flash: opacity 150 at 0.2 s, and faded out to 0 by 0.5 s.
    seconds(0.2);
    EXPECT_EQ(glow->getOpacity(), 150);
    seconds(0.3);
    EXPECT_EQ(glow->getOpacity(), 0);
    eng::ClippingNode* clip = b->glowClip;
    b->light();  // built once
    EXPECT_EQ(b->glowClip, clip);
    // a jelly's glow takes the jelly's image shape
    BaseBox* jelly = keep(NutBox::create(2, 0, 0));
    jelly->light();
    EXPECT_EQ(dynamic_cast<eng::Sprite*>(jelly->glowClip->getStencil())->getImageName(), "box/jelly_1.png");
}

namespace {
// Pieces find their skeleton in this cache by name, so the names go in before setSpecial is
// called. All share the same file names, since the tests only compare which cached data a piece
// took.
void cacheSkeletons(std::initializer_list<const char*> names) {
    for (const char* n : names) SpinAnimation::getInstance()->addSkeletonData(n, "none.atlas", "none.json");
}
} // namespace

TEST_F(Pieces, SpecialsShowTheirSkeletonOverTheHiddenImage) {
    cacheSkeletons({"hengshuxiao", "boom", "color"});
    struct Case {
        int special;
        const char* skeleton;
        float scale, rotation;
    };
    // Specials 1 and 2 share one skeleton and differ only in the quarter turn. Only special 3
    // carries sparks.
    const Case cases[] = {{1, "hengshuxiao", 0.96f, 0}, {2, "hengshuxiao", 0.96f, -90}, {3, "boom", 0.88f, 0},
                          {4, "color", 1.f, 0}};
    for (const Case& c : cases) {
        BaseBox* b = keep(BaseBox::create(5, 0, 0));
        b->setSpecial(c.special);
        auto* look = b->getChildByName<eng::SkeletonNode>("special");
        ASSERT_NE(look, nullptr) << c.special;
        EXPECT_EQ(look->getData(), SpinAnimation::getInstance()->getSkeletonData(c.skeleton));
        EXPECT_FLOAT_EQ(look->getScale(), c.scale);
        EXPECT_FLOAT_EQ(look->getRotation(), c.rotation);
        EXPECT_EQ(look->getLocalZOrder(), 21);
        EXPECT_EQ(look->getCurrentAnimation(), "animation");
        EXPECT_FALSE(b->sprite->isVisible());
        EXPECT_EQ(look->getChildByName("sparks") != nullptr, c.special == 3);
    }
    // the bomb's sparks stay at the fuse bone (the stand-in's origin) and a new special replaces the old look
    BaseBox* bomb = keep(BaseBox::create(2, 0, 0));
    bomb->setSpecial(3);
    // The sparks are placed by a scheduled callback, so some frames must pass before their
    // position can be checked.
    seconds(0.1);
    auto* sparks = bomb->getChildByName("special")->getChildByName("sparks");
    EXPECT_EQ(sparks->getPosition(), eng::Vec2(-5, 3));
    EXPECT_TRUE(bomb->isScheduled("special_sparks"));
    bomb->setSpecial(4);
    frames(1);
    int looks = 0;
    for (eng::Node* n : bomb->getChildren()) looks += n->getName() == "special";
    EXPECT_EQ(looks, 1);
    // The callback has to stop along with the old look, or it would go on placing sparks that are
    // no longer there.
    EXPECT_FALSE(bomb->isScheduled("special_sparks"));
}

TEST_F(Pieces, FallsThatLandTogetherPlayOneSoundThatNoSceneChangeSilences) {
    // With no backend set, Audio hands out a recorder that lists the effects played.
    eng::Audio::instance().setBackend(nullptr);
    // This flag is static, so a value left by an earlier test could otherwise change the count.
    AudioUtils::isBuzy = false;
    auto* rec = eng::Audio::instance().recorder();
    ASSERT_NE(rec, nullptr);
    auto falls = [&] {
        // The count runs over everything recorded so far, so the expected values add up: 1, then
        // 2, then 3.
        size_t n = 0;
        for (auto& e : rec->effectsPlayed()) n += e == "music/voice_fall.mp3";
        return n;
    };
    // Three equal falls started in the same frame land together, which must give one sound and not
    // three.
    for (int i = 0; i < 3; ++i) {
        BaseBox* b = keep(BaseBox::create(1, i, 0));
        b->fallPath = {{0, -1}};
        b->move();
    }
    seconds(0.3);
    EXPECT_EQ(falls(), 1u);
    // a new scene right after a landing: the next fall still sounds
    BaseBox* b = keep(BaseBox::create(1, 0, 0));
    b->fallPath = {{0, -1}};
    b->move();
    frames(8);  // it has landed
    EXPECT_EQ(falls(), 2u);
    // The scene goes right after the landing, so whatever holds back a second sound must be
    // released even though the old scene no longer runs.
    stage().replaceScene(eng::Scene::create());
    seconds(0.2);
    // Added only after 0.2 s, when scene() is the new scene, so this piece falls there.
    BaseBox* next = BaseBox::create(1, 0, 0);
    scene()->addChild(next);
    next->fallPath = {{0, -1}};
    next->move();
    seconds(0.3);
    EXPECT_EQ(falls(), 3u);
}
