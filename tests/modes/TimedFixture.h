#pragma once
// A timed stage as the level scene hosts it, on the engine clock. Stage 1 is
// tests/fixtures/timed/casting/map/map1.tmx, laid over res/: a 5 x 5 board of
// known pieces, a clock of 5 seconds and one goal of colour 1 that starts
// at 6. The swap of
// (2, 0) to the right clears three pieces of colour 1; the swap of (0, 4) to
// the right makes no match and moves back.
#include "engine/Files.h"
#include "engine/Store.h"
#include "level/LevelFlowFixture.h"
#include "modes/timed/CastingGame.h"

namespace test {

class TimedTest : public LevelFlowTest {
protected:
    void SetUp() override {
        LevelFlowTest::SetUp();
        eng::Files::instance().setSearchPaths({std::string(ZK_TEST_FIXTURES) + "/timed", ZK_TEST_RES});
    }

    // Stage `stage` on its level layer, once the board takes moves.
    CastingGame* stage(int number = 1) {
        GameScene::g_sceneType = GameScene::kTimed;
        store().setInt("casting-level", number);
        layer = GameScene::create();
        EXPECT_NE(layer, nullptr);
        if (!layer) return nullptr;
        scene()->addChild(layer);
        CastingGame* k = childOf<CastingGame>(layer);
        EXPECT_NE(k, nullptr) << "the level layer built no timed board";
        if (!k) return nullptr;
        return static_cast<CastingGame*>(ready(k));
    }
    eng::Store& store() { return eng::Store::instance(); }

    static eng::Node* panel(CastingGame* k) { return k->getChildByName(CastingGame::kPanelName); }
    static std::string clock(CastingGame* k) { return k->timeLabel ? k->timeLabel->getString() : "(none)"; }
    template <class T = eng::Node> static T* inPanel(CastingGame* k, const char* name) {
        eng::Node* p = panel(k);
        return p ? eng::LayoutLoader::seek<T>(p, name) : nullptr;
    }

    // A swap as the player drags it, and the clock until the board is idle again.
    bool swap(CastingGame* k, int c, int r, int dc, int dr, double limit = 20) {
        drag(k, c, r, dc, dr);
        return runUntil([&] { return k->canTouch || k->flowTookOver; }, limit);
    }
};

} // namespace test
