// The level road: which chapters stand, what each level button shows and
// does, where the marker is, and how the road follows the scroll window.
#include "MapFixture.h"
#include "engine/SkeletonNode.h"
#include "engine/Stage.h"
#include "engine/ui/Button.h"
#include "level/PlayLayer.h"
#include "meta/LevelScroll.h"
#include "meta/MapNode.h"
#include "meta/Qiqiu.h"
#include <set>

using namespace eng;

namespace {

// What a level's button shows: its picture, its number, its stars.
struct Look {
    std::string picture;
    std::string number;
    size_t stars;
    bool operator==(const Look&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Look& l) {
    return o << l.picture << " \"" << l.number << "\" " << l.stars << " stars";
}

class Road : public test::MapTest {
protected:
    // A road on its own, as the map builds it, for `levels` levels.
    LevelScroll* makeRoad(int maxLevel, int levels, int debug = 0) {
        store().setInt("maxlevel", maxLevel);
        TargetUtils::Max_Levels = levels;
        TargetUtils::debug = debug;
        LevelScene::MAX_LEVEL = levels;
        auto* road = LevelScroll::create();
        scene()->addChild(road);
        return road;
    }
    static std::set<int> built(const LevelScroll* road) {
        std::set<int> out;
        for (int i = 0; i < road->chapterCount(); ++i)
            if (road->chapter(i)) out.insert(i);
        return out;
    }
    static std::set<int> range(int from, int to) {
        std::set<int> out;
        for (int i = from; i <= to; ++i) out.insert(i);
        return out;
    }
    static Button* button(const LevelScroll* road, int level) {
        MapNode* c = road->chapter((level - 1) / 3);
        return c ? c->getButton((level - 1) % 3) : nullptr;
    }
    static Look look(const LevelScroll* road, int level) {
        Button* b = button(road, level);
        if (!b) return {"(not built)", "", 0};
        return {b->getNormalImage(), b->getTitleText(), b->getChildrenCount()};
    }
    // The level the marker stands over, or 0.
    static int markedLevel(const LevelScroll* road) {
        int found = 0;
        for (int i = 0; i < road->chapterCount(); ++i) {
            MapNode* c = road->chapter(i);
            if (!c || !c->getMarker() || !c->getMarker()->isVisible()) continue;
            for (int k = 0; k < 3; ++k)
                if (c->getMarker()->getPosition() == c->getButton(k)->getPosition() + Vec2(0, 40))
                    found = c->getFirstLevel() + k;
        }
        return found;
    }
    static float scrolled(const LevelScroll* road) { return road->getScrollView()->getInnerContainerPosition().y; }
};

const Look kLocked{"level/bt00.png", "", 0};
Look open(const char* picture, int level, size_t stars = 0) {
    return {picture, std::to_string(level), stars};
}

TEST_F(Road, WhatEachLevelShowsByProgress) {
    struct Case {
        const char* what;
        int maxLevel, levels, debug;
        float scrolledBy;          // how far above its bottom the road starts
        std::set<int> chapters;    // built once the road has settled
        int marked;
        std::vector<std::pair<int, Look>> buttons;
    };
    const Case cases[] = {
        {"a first run", 1, 500, 0, 0, range(0, 20), 1,
         {{1, open("level/bt03.png", 1)}, {2, kLocked}, {3, kLocked}, {63, kLocked}}},
        {"level 10 reached", 10, 500, 0, 280, range(0, 11), 10,
         {{1, open("level/bt01.png", 1, 3)},
          {3, open("level/bt02.png", 3, 3)},  // hard
          {9, open("level/bt01.png", 9, 3)},
          {10, open("level/bt03.png", 10)},
          {11, kLocked}}},
        {"every level passed", 9, 8, 0, 240, range(0, 2), 8,
         {{1, open("level/bt01.png", 1, 3)}, {8, open("level/bt01.png", 8, 3)}, {9, kLocked}}},
        {"progress past a smaller level set", 40, 8, 0, 1480, range(0, 2), 8,
         {{8, open("level/bt01.png", 8, 3)}, {9, kLocked}}},
        {"debug opens every level", 2, 8, 1, 0, range(0, 2), 2,
         {{1, open("level/bt01.png", 1, 3)},
          {2, open("level/bt03.png", 2)},
          {3, open("level/bt02.png", 3)},
          {8, open("level/bt01.png", 8)},
          {9, kLocked}}},
        {"the last of 500 levels", 500, 500, 0, 19880, range(154, 166), 500,
         {{499, open("level/bt01.png", 499, 3)}, {500, open("level/bt03.png", 500)}, {501, kLocked}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelScroll* road = makeRoad(c.maxLevel, c.levels, c.debug);
        EXPECT_EQ(LevelScroll::MaxChaper, (c.levels - 1) / 3 + 1);
        EXPECT_EQ(road->chapterCount(), LevelScroll::MaxChaper);
        EXPECT_FLOAT_EQ(road->scrollRange(), 120.f * float(LevelScroll::MaxChaper) - 100);
        EXPECT_EQ(built(road), c.chapters);
        EXPECT_EQ(markedLevel(road), c.marked);
        float range = road->getScrollView()->getInnerContainerSize().height - Stage::instance().getWinSize().height;
        EXPECT_NEAR(-scrolled(road), std::min(c.scrolledBy, range), 0.5f);
        for (auto& [level, want] : c.buttons) EXPECT_EQ(look(road, level), want) << "level " << level;
        road->removeFromParent();
        frames(1);
    }
}

TEST_F(Road, ChaptersFollowTheScrollWindow) {
    LevelScroll* road = makeRoad(1, 500);
    ScrollView* view = road->getScrollView();
    // At the bottom: chapter 0 stands low and large, the next one higher and smaller.
    MapNode* first = road->chapter(0);
    EXPECT_NEAR(first->getPositionY(), 100.49f, 0.01f);
    EXPECT_NEAR(first->getScale(), 1.18571f, 1e-4f);
    EXPECT_NEAR(road->chapter(1)->getPositionY(), 514.97f, 0.01f);
    EXPECT_NEAR(road->chapter(1)->getScale(), 1.11071f, 1e-4f);
    EXPECT_GT(first->getLocalZOrder(), road->chapter(1)->getLocalZOrder());
    for (int i = 0; i <= 20; ++i)
        EXPECT_EQ(road->chapter(i)->getButton(0)->isTouchEnabled(), i <= 3) << "chapter " << i;

    // Ten chapters up: N = 10; chapters are kept from N - 11 to N + 9, built
    // on the way, touchable from N - 1 to N + 3, hidden once far below.
    view->setInnerContainerPosition(Vec2(0, -1200));
    EXPECT_EQ(built(road), range(0, 19));
    EXPECT_NEAR(road->chapter(10)->getPositionY(), 100.49f, 0.01f);
    for (int i = 0; i <= 19; ++i) {
        EXPECT_EQ(road->chapter(i)->getButton(0)->isTouchEnabled(), i >= 9 && i <= 13) << "chapter " << i;
        EXPECT_EQ(road->chapter(i)->isVisible(), i >= 4) << "chapter " << i;
    }

    // Far up: the current level's chapter stays, the others near the window only.
    view->setInnerContainerPosition(Vec2(0, -6000));
    std::set<int> want = range(39, 59);
    want.insert(0);
    EXPECT_EQ(built(road), want);

    // Back at the very bottom nothing is built or dropped.
    view->jumpToBottom();
    EXPECT_EQ(built(road), want);
    EXPECT_NEAR(road->chapter(0)->getPositionY(), 100.49f, 0.01f);

    // A dropped chapter is built again, as it was, when the window comes back.
    view->setInnerContainerPosition(Vec2(0, -1200));
    EXPECT_EQ(look(road, 1), open("level/bt03.png", 1));
    EXPECT_EQ(look(road, 30), kLocked);
}

TEST_F(Road, OnTheMapABottomCentredRoadScaledToTheWidth) {
    for (float width : {720.f, 540.f}) {
        stage().setFrameSize(width, 1280);
        LevelScene* map = openMap();
        ASSERT_NE(map, nullptr);
        LevelScroll* road = nullptr;
        for (Node* n : map->getChildren())
            if ((road = dynamic_cast<LevelScroll*>(n))) break;
        ASSERT_NE(road, nullptr);
        EXPECT_EQ(road->getLocalZOrder(), 0);
        EXPECT_FLOAT_EQ(road->getScale(), 0.78f * width / 720);
        Vec2 bottomCentre = road->convertToWorldSpace(Vec2(width / 2, 0));
        EXPECT_NEAR(bottomCentre.x, width / 2, 1e-3f);
        EXPECT_NEAR(bottomCentre.y, 0, 1e-3f);
        // Scaled or not, the road reads how far its view is scrolled.
        road->getScrollView()->setInnerContainerPosition(Vec2(0, -150));
        EXPECT_NEAR(road->chapter(0)->getPositionY(), -502.52f, 0.01f);
    }
}

TEST_F(Road, AnOpenLevelOpensItsPreLevelScreenOnTheMap) {
    store().setInt("maxlevel", 2);
    LevelScene* map = openMap();
    ASSERT_NE(map, nullptr);
    auto* two = named<Button>("level_2");
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->getTitleText(), "2");
    EXPECT_EQ(two->getTitleStyle().size, 40);
    EXPECT_EQ(two->getTitleStyle().outlineWidth, 3);
    EXPECT_EQ(two->getTitleStyle().outlineColor, Color4B(126, 37, 122, 255));

    tap(named("level_3"));  // locked: nothing
    EXPECT_EQ(map->getChildByTag(PlayLayer::kTag), nullptr);
    tap(two);
    EXPECT_EQ(LevelScene::curLevel, 2);
    Node* play = map->getChildByTag(PlayLayer::kTag);
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->getName(), "PlayLayer");
    EXPECT_EQ(play->getLocalZOrder(), 500);
}

TEST_F(Road, AFingerDragsTheRoadToItsBottom) {
    store().setInt("maxlevel", 8);
    LevelScene* map = openMap();
    ASSERT_NE(map, nullptr);
    LevelScroll* road = nullptr;
    for (Node* n : map->getChildren())
        if ((road = dynamic_cast<LevelScroll*>(n))) break;
    ASSERT_NE(road, nullptr);
    float start = scrolled(road);
    EXPECT_NEAR(-start, 200, 0.5f);  // 40 x (8 - 3) above the bottom
    // Down toward level 1: the view runs to its bottom and stops there.
    Input::instance().touchBegan(360, 300);
    frames(1);
    for (int i = 1; i <= 6; ++i) {
        Input::instance().touchMoved(360, 300 + 60.f * i);
        frames(1);
    }
    Input::instance().touchEnded(360, 660);
    seconds(1);
    EXPECT_FLOAT_EQ(scrolled(road), 0);
    EXPECT_NEAR(road->chapter(0)->getPositionY(), 100.49f, 0.01f);
    EXPECT_EQ(map->getChildByTag(PlayLayer::kTag), nullptr) << "a drag is no tap";
}

TEST_F(Road, TheBalloonHooksGiveNothing) {
    LevelScroll* road = makeRoad(1, 8);
    EXPECT_EQ(road->hasQiqiu(), -1);
    Qiqiu* balloon = Qiqiu::create(1, 2, 3);
    ASSERT_NE(balloon, nullptr);
    balloon->reward();
    road->chapter(0)->setQiqiu(0);
    road->chapter(0)->rewardQiqiu();
    EXPECT_EQ(look(road, 1), open("level/bt03.png", 1));
}

} // namespace
