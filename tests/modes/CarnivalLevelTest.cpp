// The event level: its maps (all 24 there and sound), the variant drawn at
// every start and the fall-back when one is missing, the event's backgrounds,
// and its win screen: what it pays and stores at once, the count-up, the ways
// back to the route and the double-coins video.
#include "modes/EventFixture.h"
#include "board/GameKernel.h"
#include "board/MoveSearch.h"
#include "core/MyUtils.h"
#include "engine/Files.h"
#include "engine/Label.h"
#include "engine/Random.h"
#include "engine/SkeletonNode.h"
#include "engine/TileMap.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "modes/event/CarnivalGame.h"
#include "modes/event/CarnivalWinLayer.h"
#include <set>

using namespace eng;

namespace {

// Parent of several fixture folders. Each serves as a search root of its own, so a test sees only
// the maps made for it.
const std::string kFixtures = std::string(ZK_TEST_FIXTURES) + "/event";

// Starts event levels from the same statics the route sets, and follows them from the map file to
// the board and on to the win screen. playEvent() builds the level scene, board() picks the
// event's board out of it, and winEvent() ends the level by calling showWin(), so no test has to
// play one through. Results are read from the nodes, the coin stock and the store. The tests swap
// search paths and map names, and TearDown clears the map name.
class EventLevel : public test::EventTest {
protected:
    void SetUp() override {
        EventTest::SetUp();
        GameScene::keepSeed = true;
    }
    void TearDown() override {
        GameScene::keepSeed = false;
        GameKernel::levelFile.clear();
        EventTest::TearDown();
    }
    // The fixture folder `name` before the game's resources.
    void useFixtures(const std::string& name) { Files::instance().setSearchPaths({kFixtures + "/" + name, ZK_TEST_RES}); }

    // Event level `level` in a new level scene, as the route starts it.
    GameScene* playEvent(int level) {
        // The scene builds its board while it is created, so kind, level and play flag are set
        // first.
        GameScene::g_sceneType = GameScene::kEvent;
        Carnival::g_curLevel = level;
        Carnival::m_isPlay = true;
        stage().replaceScene(GameScene::createScene());
        frames(1);
        return GameScene::myGameScene;
    }
    // Null when no map could be read, even though the level scene itself stands.
    CarnivalGame* board() { return dynamic_cast<CarnivalGame*>(GameKernel::myGameKernel); }

    // The event level won: its win screen.
    CarnivalWinLayer* winEvent(int level) {
        if (!playEvent(level) || !board()) return nullptr;
        board()->showWin();
        frames(1);
        return named<CarnivalWinLayer>("CarnivalWinLayer");
    }
    // "(none)" means that the label is missing, as opposed to "", the text of a label whose
    // count-up has not begun.
    std::string coinText(CarnivalWinLayer* w) { return w->coinLabel ? w->coinLabel->getString() : "(none)"; }
};

// A log line the level loader writes about a fault of the level file.
bool levelFault(const std::string& line) {
    // Any one fragment anywhere in a line is enough, so the list catches whole groups of messages
    // without their exact wording.
    for (const char* part : {"board:", "tilemap:", "goal", "only the first", "large obstacle", "event level"})
        if (line.find(part) != std::string::npos) return true;
    return false;
}

// What the board holds of a goal the route's families bring; -1 when more keep coming.
int supply(GameKernel* k, int code) {
    // The tens digit of `code` picks the family and the last digit the kind: 34 counts floors of
    // kind 4, and 42 counts obstacles of type 2 with kind 0.
    int n = 0;
    std::set<int> groups;
    for (int c = 0; c < k->cols; ++c) {
        for (int r = 0; r < k->rows; ++r) {
            // Cells with a negative hole value are skipped, whatever else stands in them.
            if (k->holes[c][r] < 0) continue;
            Floor* f = k->floors[c][r];
            Obstacle* o = k->obstacles[c][r];
            BaseBox* b = k->boxes[c][r];
            if (code / 10 == 3 && f && f->kind == code % 10) ++n;
            if (code / 10 == 4 && o && o->kind == 0 && o->type == code % 10) ++n;
            // An orange picture covers several cells that share a group number, so the set counts
            // it once. Its own tens digit is compared: an image 23 belongs to goal 52.
            if (code / 10 == 5 && k->orangeGroups[c][r] && k->orangeImages[c][r] / 10 == code % 10)
                groups.insert(k->orangeGroups[c][r]);
            if (code == 21 && b && b->type == 10 && b->kind == 0) ++n;
            if (code == 84 && b && b->type == 10 && b->kind == 2) ++n;
        }
    }
    if (code / 10 == 5) n = int(groups.size());
    // Only supplies fixed at the start can be checked against a goal. Code 21 is one of them when
    // the last two digits of its ProbType entry are zero; otherwise the answer is -1 and the
    // caller skips the comparison.
    const bool counted = code / 10 == 3 || code / 10 == 4 || code / 10 == 5 || code == 84 ||
                         (code == 21 && GameKernel::ProbType[9] % 100 == 0);
    return counted ? n : -1;
}

TEST_F(EventLevel, AllTwentyFourMapsAreThereAndPlayable) {
    for (int level = 1; level <= 8; ++level) {
        for (int variant = 1; variant <= 3; ++variant) {
            const std::string file = CarnivalGame::mapFile(level, variant);
            SCOPED_TRACE(file);
            ASSERT_TRUE(Files::instance().exists(file));
            // The filling of the free cells depends on the seed, so every map is tried with two of
            // them, each written out so that a failure can be repeated.
            for (int seed : {1, 2}) {
                Random::instance().seed(seed);
                clearLog();
                // The same format as the map levels: the plain board reads it.
                GameScene::g_sceneType = GameScene::kNormal;
                GameKernel::levelFile = file;
                GameKernel* k = GameKernel::create();
                ASSERT_NE(k, nullptr);
                scene()->addChild(k);
                for (auto& line : logLines()) EXPECT_FALSE(levelFault(line)) << line;
                EXPECT_TRUE(k->cols >= 5 && k->cols <= 9 && k->rows >= 5 && k->rows <= 11);
                EXPECT_EQ(k->mode, 1);
                EXPECT_GE(k->moves, 15);
                EXPECT_TRUE(k->targetCount >= 1 && k->targetCount <= 4);
                for (int i = 0; i < k->targetCount; ++i) {
                    const int code = k->targets[i].code, count = k->targets[i].num;
                    EXPECT_GT(count, 0);
                    EXPECT_FALSE(MyUtils::getNameByTarget(code).empty()) << code;
                    const int held = supply(k, code);
                    // A goal above the supply could not be met: 12 floors wanted with 10 on the
                    // board would make the level unwinnable.
                    EXPECT_TRUE(held < 0 || held >= count) << "goal " << code << ":" << count << ", the board holds " << held;
                }
                EXPECT_FALSE(k->matchAll(false)) << "a match stands at the start";
                EXPECT_TRUE(MoveSearch::hasValidMove(*k)) << "no move at the start";
                // The board leaves the scene before the next one is built, so 48 of them do not
                // pile up and run side by side.
                k->removeFromParent();
                frames(1);
            }
        }
    }
    // The names just past both ends must not exist, so the loops above cover the whole set.
    EXPECT_FALSE(Files::instance().exists(CarnivalGame::mapFile(9, 1)));
    EXPECT_FALSE(Files::instance().exists(CarnivalGame::mapFile(1, 4)));
}

TEST_F(EventLevel, TheRouteLevelIsLoadedFromTheEventMapsWithItsBackgrounds) {
    for (int level : {1, 8}) {
        SCOPED_TRACE(level);
        clearLog();
        playEvent(level);
        CarnivalGame* k = board();
        ASSERT_NE(k, nullptr) << "the level scene builds the event's board";
        EXPECT_EQ(k->getParent(), GameScene::myGameScene);
        EXPECT_EQ(k->getLocalZOrder(), 2);
        EXPECT_EQ(k->level, level);
        ASSERT_NE(k->tileMap, nullptr);
        // The map carries a border one cell wide on every side: 11 by 13 tiles make a board of 9
        // by 11.
        EXPECT_EQ(k->cols, int(k->tileMap->getMapSize().width) - 2);
        EXPECT_EQ(k->rows, int(k->tileMap->getMapSize().height) - 2);
        EXPECT_EQ(k->tileMap->getPosition(), Vec2(360, 640 - 150));
        EXPECT_EQ(k->tileMap->getParent(), k->boardLayer);
        EXPECT_EQ(k->topBackground->getImageName(), "jiannianhua/game_top_bg.png");
        EXPECT_EQ(k->fieldBackground->getImageName(), "jiannianhua/gamebg.png");
        EXPECT_FALSE(logged("event level")) << "every variant is there";
        EXPECT_TRUE(runUntil([k] { return k->canTouch; }, 10)) << "the level starts";
    }
}

// Every fixture variant has its own number of moves, which serves as its mark. The set must hold
// exactly these three, so a map from elsewhere would fail the test as well as a variant that is
// not drawn.
TEST_F(EventLevel, EveryStartDrawsAVariant) {
    useFixtures("variants");
    std::set<int> moves;
    for (int start = 0; start < 12; ++start) {
        playEvent(5);
        ASSERT_NE(board(), nullptr);
        moves.insert(board()->moves);
    }
    EXPECT_EQ(moves, (std::set<int>{11, 12, 13})) << "the variant's moves tell which was drawn";
}

TEST_F(EventLevel, AMissingVariantFallsBackToTheOthers) {
    // Only variant 2 of level 3 is there.
    Files::instance().setSearchPaths({kFixtures + "/missing"});
    // A start may draw the existing variant first and then logs nothing. The fall-back is
    // therefore counted over six starts and asked for at least once, while each start must end on
    // the map with 1 move.
    int fellBack = 0;
    for (int start = 0; start < 6; ++start) {
        clearLog();
        playEvent(3);
        ASSERT_NE(board(), nullptr) << "start " << start;
        EXPECT_EQ(board()->moves, 1);
        if (logged("could not be read; another variant is tried")) ++fellBack;
    }
    EXPECT_GT(fellBack, 0);
    // No variant at all: no board, and a line for each.
    clearLog();
    // This folder holds nothing for level 2 and the game's resources are not searched, so every
    // variant fails in turn.
    playEvent(2);
    EXPECT_EQ(board(), nullptr);
    EXPECT_TRUE(logged("event level 2: the map jiannianhua/map/map2_1.tmx could not be read"));
    EXPECT_TRUE(logged("event level 2: the map jiannianhua/map/map2_3.tmx could not be read"));
    EXPECT_NE(GameScene::myGameScene, nullptr) << "the level scene still stands";
}

TEST_F(EventLevel, TheWinPaysAtOnceAndCountsUpAfterItsAnimation) {
    useFixtures("win");
    // Starting from 10 keeps the total apart from the prize: 13 in stock while the label counts
    // only to 3.
    stock().coin = 10;
    CarnivalWinLayer* w = winEvent(3);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->getParent(), board());
    EXPECT_EQ(w->getLocalZOrder(), 100);
    EXPECT_EQ(GameScene::myGameScene->gameState, GameScene::kWon);
    // Payment and progress are complete before the animation starts. What follows is display only,
    // so leaving early costs the player nothing.
    EXPECT_EQ(stock().coin, 13);
    EXPECT_EQ(store().getInt("coin"), 13) << "saved";
    EXPECT_TRUE(Carnival::m_playNext);
    EXPECT_EQ(store().getInt("carnival-level"), 4);
    EXPECT_TRUE(sent("bonus", "carnival_win_3"));
    EXPECT_EQ(Audio::instance().recorder()->musicPlayed().back(), "music/voice_win.mp3");
    EXPECT_EQ(w->root->getPosition(), Vec2(360, 690));
    auto* anim = dynamic_cast<SkeletonNode*>(w->winAnimation);
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->getCurrentAnimation(), "animation4");
    EXPECT_EQ(w->coinLabel->getParent(), w->winAnimation);
    EXPECT_EQ(w->coinLabel->getPosition(), Vec2(65, -95));
    EXPECT_FALSE(w->videoButton->isVisible());
    EXPECT_FALSE(w->tapText->isVisible());

    // The animation lasts 0.8 s; the count-up follows, a coin each 0.1 s.
    seconds(0.75);
    EXPECT_EQ(coinText(w), "");
    // Now at 0.95 s: the animation ended at 0.8 s and the first coin came 0.1 s later. The next
    // wait leads to 1.25 s, past the second and third coin.
    seconds(0.2);
    EXPECT_TRUE(logged("0 complete"));
    EXPECT_EQ(coinText(w), "1");
    seconds(0.3);
    EXPECT_EQ(coinText(w), "3");
    // A touch beside "Button_2" in the first 2 s does nothing.
    tapAt(Vec2(360, 300));
    EXPECT_FALSE(w->tapped);
    seconds(0.7);
    EXPECT_TRUE(w->tapText->isVisible());
    EXPECT_TRUE(w->videoButton->isVisible()) << "a video is ready";
    EXPECT_FLOAT_EQ(w->tapText->getPositionY(), -470);

    // From 2 s the first touch anywhere leaves for the route, in its after-a-win state.
    tapAt(Vec2(360, 300));
    EXPECT_TRUE(w->tapped);
    EXPECT_EQ(nextScene(), "Carnival");
    EXPECT_FALSE(logged("the iris is already closing"));
    Carnival* c = Carnival::myCarnivalScene;
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->routeLevel, 4);
    // The list counts from zero, so index 2 is level 3, the one just won. The marker still stands
    // above it although the route has already moved on to level 4.
    EXPECT_EQ(c->tipMarker->getPosition(), c->levelNodes[2]->getPosition() + Vec2(0, 80));
}

TEST_F(EventLevel, WithoutAVideoOnlyTheThreeCoins) {
    // The setting is changed before install() is called, so the services start out without a
    // video.
    settings.videoAvailable = false;
    install();
    useFixtures("win");
    stock().coin = 0;
    CarnivalWinLayer* w = winEvent(8);
    // Winning the last level stores 9, one past the end, although no map exists for it.
    EXPECT_EQ(store().getInt("carnival-level"), 9);
    seconds(2.3);
    EXPECT_TRUE(logged("code: 0"));
    EXPECT_FALSE(w->videoButton->isVisible());
    // Without the video button the text sits higher, at -424 and not at -470.
    EXPECT_FLOAT_EQ(w->tapText->getPositionY(), -424);
    EXPECT_EQ(coinText(w), "3");
    EXPECT_EQ(stock().coin, 3);
}

TEST_F(EventLevel, TheVideoDoublesTheCoins) {
    useFixtures("win");
    stock().coin = 0;
    CarnivalWinLayer* w = winEvent(1);
    seconds(2.3);
    tap(w->videoButton);
    // Type 16 marks the request as this screen's, and the answer below carries the same number.
    EXPECT_EQ(SDKUtil::getInstance()->videoType, 16);
    EXPECT_FALSE(w->videoButton->isVisible());
    watched(16);
    // The stock doubles as soon as the video is over. The label stays at 3 while the bars fly and
    // then counts on to the new target.
    EXPECT_EQ(stock().coin, 6);
    EXPECT_EQ(w->coinTarget, 6);
    EXPECT_TRUE(sent("bonus", "carniva_win_video"));
    seconds(1.05);
    EXPECT_EQ(coinText(w), "3") << "the bars are still flying";
    seconds(0.7);
    EXPECT_EQ(coinText(w), "6");
    // Once, whatever answers come.
    watched(16);
    // A second answer for the same win must not pay again, or the coins could be collected over
    // and over.
    EXPECT_EQ(stock().coin, 6);
}

TEST_F(EventLevel, ButtonTwoAndTheTapAnywhereLeaveOnce) {
    useFixtures("win");
    CarnivalWinLayer* w = winEvent(1);
    seconds(2.1);
    // After 2 s a touch on the button could also count as the touch anywhere. The missing log line
    // shows that the two did not both start a way out.
    tap(named("Button_2"));
    EXPECT_TRUE(w->tapped);
    tapAt(Vec2(360, 300));
    EXPECT_FALSE(logged("the iris is already closing")) << "one way back to the route";
    EXPECT_EQ(nextScene(), "Carnival");

    // Before 2 s "Button_2" alone leads out.
    w = winEvent(1);
    // At 0.3 s a touch elsewhere would do nothing yet, but the button already works.
    seconds(0.3);
    tap(named("Button_2"));
    EXPECT_EQ(nextScene(), "Carnival");
}

} // namespace
