// Conveyors and task groups on their fixture level, on the engine clock.
#include "TurnFixture.h"
#include "engine/Sprite.h"

using test::TurnTest;

namespace {
// The ring of path 1 and the line of path 2 (its fourth step is a hole).
const std::pair<int, int> kRing[] = {{0, 2}, {0, 3}, {1, 3}, {2, 3}, {2, 2}, {1, 2}};
const std::pair<int, int> kLine[] = {{0, 5}, {1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5}, {6, 5}};

struct CellContents {
    BaseBox* box;
    Floor* floor;
    Cage* cage;
    PaoPao* bubble;
    Obstacle* obstacle;
    eng::Sprite* tile;
    int generator;
    bool operator==(const CellContents&) const = default;
};
CellContents contents(GameKernel* k, std::pair<int, int> cell) {
    auto [c, r] = cell;
    return {k->boxes[c][r],  k->floors[c][r], k->cages[c][r],       k->paopaos[c][r],
            k->obstacles[c][r], k->pkBgs[c][r], k->ppBgCounters[c][r]};
}
} // namespace

class Conveyor : public TurnTest {
protected:
    void SetUp() override {
        TurnTest::SetUp();
        cacheSkeletons({"paopaodiban"});
    }
};

TEST_F(Conveyor, EachPathMovesOneStepOnceAMoveHasSettled) {
    GameKernel* k = level(7);
    ASSERT_NE(k, nullptr);
    ASSERT_TRUE(k->hasConveyor);
    ASSERT_EQ(k->movePathCount, 2);
    std::vector<CellContents> ring, line;
    for (auto cell : kRing) ring.push_back(contents(k, cell));
    for (auto cell : kLine) line.push_back(contents(k, cell));
    // what the level put on the ring
    EXPECT_NE(ring[0].cage, nullptr);
    EXPECT_NE(ring[2].floor, nullptr);
    EXPECT_NE(ring[3].bubble, nullptr);
    EXPECT_NE(ring[4].tile, nullptr);
    EXPECT_EQ(ring[5].generator, 1);
    EXPECT_NE(line[5].obstacle, nullptr);
    eng::Node* generator = k->boardClip->getChildByName("pp_bg_1_2");
    ASSERT_NE(generator, nullptr);

    armMove(k);
    k->settleBoard();
    EXPECT_FALSE(k->moveBoardPending);
    EXPECT_EQ(effectsPlayed("music/move_broad.mp3"), 1);
    seconds(0.18);
    EXPECT_EQ(contents(k, kRing[1]), ring[1]);  // 0.2 s later
    seconds(0.05);
    // every step's contents on the next step, the last step's on the first
    for (int i = 0; i < 6; ++i) EXPECT_EQ(contents(k, kRing[(i + 1) % 6]), ring[i]) << "ring step " << i + 1;
    // the hole is skipped: its cell stays out of play and empty
    const int playable[] = {0, 1, 2, 4, 5, 6};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(contents(k, kLine[playable[(i + 1) % 6]]), line[playable[i]]) << "line step " << playable[i] + 1;
    EXPECT_EQ(k->holes[3][5], -1);
    EXPECT_EQ(k->boxes[3][5], nullptr);
    for (int i = 0; i < 6; ++i)
        if (BaseBox* b = ring[i].box) {
            EXPECT_EQ(b->col, kRing[(i + 1) % 6].first);
            EXPECT_EQ(b->row, kRing[(i + 1) % 6].second);
        }
    // the generator's animation goes with its counter and takes its new cell's name
    EXPECT_EQ(k->boardClip->getChildByName("pp_bg_0_2"), generator);
    EXPECT_EQ(k->boardClip->getChildByName("pp_bg_1_2"), nullptr);
    // the sugar floor stays where it is
    EXPECT_TRUE(k->sugarBgs[0][3]);
    EXPECT_FALSE(k->sugarBgs[1][3]);

    // slides of 0.3 s between neighbours, shrink-jump-grow of 0.4 s between cells apart
    seconds(0.3);
    eng::Node* jumped = contents(k, kLine[0]).box;  // from the last step, six cells away
    ASSERT_NE(jumped, nullptr);
    EXPECT_LT(jumped->getScale(), 0.9f);
    EXPECT_EQ(ring[0].box->getPosition(), k->getPoint(0, 3));
    seconds(0.1);
    EXPECT_EQ(jumped->getPosition(), k->getPoint(0, 5));
    EXPECT_EQ(jumped->getScale(), 1.f);
    EXPECT_EQ(generator->getPosition(), k->getPoint(0, 2));
    EXPECT_EQ(ring[0].cage->getPosition(), k->getPoint(0, 3));
    EXPECT_EQ(line[5].obstacle->getPosition(), k->getPoint(6, 5));

    // every tile carries the step of its new cell in its name
    for (int s = 1; s <= 6; ++s) {
        eng::Node* tile = k->boardClip->getChildByName("move_0_" + std::to_string(s));
        ASSERT_NE(tile, nullptr) << s;
        EXPECT_EQ(tile->getPosition(), k->getPoint(kRing[s - 1].first, kRing[s - 1].second)) << s;
    }
    EXPECT_EQ(k->boardClip->getChildByName("move_1_4"), nullptr);
    eng::Node* first = k->boardClip->getChildByName("move_1_1");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getPosition(), k->getPoint(0, 5));

    // the refill settles the board again; the conveyor waits for the next move
    ASSERT_TRUE(runUntil([&] { return k->canTouch; }, 10));
    EXPECT_EQ(effectsPlayed("music/move_broad.mp3"), 1);
    seconds(0.3);
    EXPECT_TRUE(piecesInPlace(k));

    // the next move moves it again
    std::vector<CellContents> now;
    for (auto cell : kRing) now.push_back(contents(k, cell));
    armMove(k);
    k->canTouch = false;
    k->settleBoard();
    seconds(0.25);
    EXPECT_EQ(effectsPlayed("music/move_broad.mp3"), 2);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(contents(k, kRing[(i + 1) % 6]), now[i]) << "ring step " << i + 1;
    ASSERT_TRUE(runUntil([&] { return k->canTouch; }, 10));
}

TEST_F(Conveyor, ATaskGroupIsRevealedOnceItsLastFloorIsGone) {
    GameKernel* k = level(7);
    ASSERT_NE(k, nullptr);
    ASSERT_EQ(k->orangeCount, 2);
    EXPECT_EQ(k->orangeIndex(1), 11);
    EXPECT_EQ(k->orangeIndex(2), 24);
    EXPECT_EQ(k->orangeIndex(3), 0);
    EXPECT_EQ(k->getOrangePoint(1), (k->getPoint(4, 0) + k->getPoint(5, 0)) * 0.5f);
    EXPECT_EQ(k->getOrangePoint(3), eng::Vec2());
    EXPECT_EQ(k->getMoveVec(0, 0), eng::Vec2(0, 78));
    EXPECT_EQ(k->getMoveVec(0, 1), eng::Vec2(78, 0));

    auto reveals = [&](const std::string& image) {
        int n = 0;
        for (eng::Node* child : k->getChildren())
            if (auto* s = dynamic_cast<eng::Sprite*>(child); s && s->getImageName() == image) ++n;
        return n;
    };
    eng::Node* marker = k->boardLayer->getChildByName("orange_1");
    ASSERT_NE(marker, nullptr);
    // one floor of the group left: nothing happens
    k->floors[4][0]->removeFromParent();
    k->floors[4][0] = nullptr;
    k->checkOrange(0);
    seconds(0.2);
    EXPECT_EQ(k->boardLayer->getChildByName("orange_1"), marker);
    EXPECT_TRUE(k->orangeOpen[0]);
    // the last floor goes: the picture is revealed (task 11 shows picture 12) and the marker goes
    k->floors[5][0]->removeFromParent();
    k->floors[5][0] = nullptr;
    k->checkOrange(0);
    k->checkOrange(1);
    seconds(0.05);
    EXPECT_NE(k->boardLayer->getChildByName("orange_1"), nullptr);  // 0.1 s later
    seconds(0.1);
    EXPECT_EQ(k->boardLayer->getChildByName("orange_1"), nullptr);
    EXPECT_EQ(reveals("box/task_12.png"), 1);
    EXPECT_EQ(effectsPlayed("music/task_1.mp3"), 1);
    // the other group still has its floor
    EXPECT_NE(k->boardLayer->getChildByName("orange_2"), nullptr);
    // a completed group is not completed again
    k->checkOrange(0);
    k->checkOrange(-1);
    seconds(0.2);
    EXPECT_EQ(reveals("box/task_12.png"), 1);
    EXPECT_EQ(effectsPlayed("music/task_1.mp3"), 1);
}
