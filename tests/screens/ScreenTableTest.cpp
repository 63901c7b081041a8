// Every popup and screen of the game in one table: how it is made and where it
// is shown, its layout, the buttons that must exist and what pressing each one
// does. A new popup or screen adds a row here; each row is checked on its own
// (it builds, carries its class name and its layout, and every button listed
// is there and takes touches), and each button of a row in a fresh run.
#include "EngineTest.h"
#include "bridge/SDKUtil.h"
#include "core/PopupLayer.h"
#include "core/PropSystem.h"
#include "core/RewardLayer.h"
#include "core/ScreenLayer.h"
#include "core/Screens.h"
#include "core/TimeRecorder.h"
#include "desktop/HeadlessRunner.h"
#include "engine/Audio.h"
#include "engine/Input.h"
#include "engine/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutLoader.h"
#include "host/JavaHalf.h"
#include "level/GameScene.h"
#include "meta/DailyLayer.h"
#include "meta/CardLayer.h"
#include "level/LoseLayer.h"
#include "meta/FBInvateLayer.h"
#include "meta/FBLoginFailLayer.h"
#include "meta/FBLoginLayer.h"
#include "meta/FBLoginLink.h"
#include "meta/FBShareLayer.h"
#include "level/MasterReward.h"
#include "level/PlayLayer.h"
#include "level/PropLayer.h"
#include "level/RateLayer.h"
#include "level/WinLayer.h"
#include "meta/LevelScene.h"
#include "meta/LoadingScene.h"
#include "meta/StartScene.h"
#include "meta/SpinLayer.h"
#include "meta/TreeLayer.h"
#include "meta/VipLayer.h"
#include "meta/WeekReward.h"
#include "bridge/SDKUtil.h"
#include "meta/LibaoLayer.h"
#include "meta/LifeLayer.h"
#include "meta/NewGame.h"
#include "meta/RemoveAdLayer.h"
#include "meta/SaleLayer.h"
#include "meta/ShopLayer.h"
#include "meta/SpecialOffer.h"
#include "meta/SuperLayer.h"
#include "meta/UpdateGift.h"
#include "meta/WatchVideo.h"
#include "modes/dig/NewWorldExit.h"
#include "modes/dig/NewWorldLayer.h"
#include "modes/event/Carnival.h"
#include "modes/test/AutomaticData.h"
#include "modes/test/AutomaticLayer.h"
#include "modes/timed/CastingMainLayer.h"
#include "modes/timed/CastingUnlock.h"
#include "modes/timed/CastingWinLayer.h"
#include "modes/timed/PlayLayerCasting.h"
#include <cstdlib>
#include "modes/event/CarnivalExitLayer.h"
#include "modes/event/CarnivalTicket.h"
#include "modes/event/CarnivalUnlock.h"
#include "modes/event/CarnivalWinLayer.h"
#include <functional>
#include <string>
#include <vector>

using namespace eng;

namespace {

// What a press must have done, checked as frames pass (at most `within` seconds).
struct Effect {
    std::string what;
    std::function<bool(Node* shown)> done;
    double within = 5;
};

// The popup or screen has gone from its host.
Effect closes() {
    return {"closes", [](Node* shown) { return shown->getParent() == nullptr; }};
}
// A node named `name` (a popup or a screen's root) is in the running scene.
Effect opens(const std::string& name) {
    return {"opens " + name,
            [name](Node*) { return LayoutLoader::seekByName(Stage::instance().getRunningScene(), name) != nullptr; }};
}
// The stored int `key` holds `value`.
Effect stores(const std::string& key, int value) {
    return {"stores " + key + " = " + std::to_string(value),
            [key, value](Node*) { return Store::instance().getInt(key, value - 1) == value; }};
}

// The screen's widget `name` takes touches.
Effect takesTouches(const std::string& name) {
    return {name + " takes touches", [name](Node* shown) {
                auto* w = dynamic_cast<Widget*>(LayoutLoader::seekByName(shown, name));
                return w && w->isTouchEnabled() && w->isVisibleInTree();
            }};
}
// The Java half was asked `method`.
Effect asksJava(const std::string& method) {
    return {"asks the Java half to " + method,
            [method](Node*) { return !host::JavaHalf::instance().callsTo(method).empty(); }};
}
// A rewarded video of `type` was asked for.
Effect asksVideo(int type) {
    return {"asks for video " + std::to_string(type),
            [type](Node*) { return SDKUtil::getInstance()->videoPending() && SDKUtil::getInstance()->videoType == type; }};
}

// The stored bool `key` holds false.
Effect storesFalse(const std::string& key) {
    return {"stores " + key + " = false",
            [key](Node*) { return Store::instance().has(key) && !Store::instance().getBool(key, true); }};
}
// No node named `name` is left in the running scene.
Effect removes(const std::string& name) {
    return {"removes " + name,
            [name](Node*) { return LayoutLoader::seekByName(Stage::instance().getRunningScene(), name) == nullptr; }};
}

// The coin shop's close asked the map for an offer.
Effect asksForAnOffer() {
    return {"asks the map for an offer", [](Node*) { return SDKUtil::getInstance()->popGiftRequest; }};
}
// The coin shop shows its second list.
Effect showsTheSecondList() {
    return {"shows the second list",
            [](Node* shown) { return LayoutLoader::seekByName(shown, "ScrollView_2")->isVisible(); }};
}
// The player still holds `coins`.
Effect keepsCoins(int coins) {
    return {"keeps " + std::to_string(coins) + " coins",
            [coins](Node*) { return PropSystem::getInstance()->coin == coins; }};
}

struct Press {
    std::string button;
    std::vector<Effect> effects;
};

// Where a row is shown: a popup over a plain scene, the level or the map, or a
// screen that is the running scene itself.
enum class Host { Scene, Level, Map, OwnScene };

struct Row {
    std::string name;    // the class, which is also the name of its root node
    std::string layout;  // "ui/x.csb", or "" when its widgets are built in code
    Host host;
    std::function<Node*()> make;  // a popup, or a scene for Host::OwnScene
    double ready;                 // seconds until its buttons take touches
    std::vector<Press> buttons;
};

const std::vector<Row>& rows() {
    static const std::vector<Row> table = {
        {"RewardLayer", "", Host::Level,
         [] {
             auto* r = RewardLayer::create();
             r->addGoods(7, 50);
             r->addGoods(9, 1);
             r->initReward();
             return r;
         },
         1.5, {{"claimButton", {closes(), stores("coin", 70), stores("life", 5)}}}},
        {"ShopLayer", "ui/shop_layer.csb", Host::Map, [] { return ShopLayer::create(); }, 1,
         {{"Button_2", {closes(), asksForAnOffer()}}, {"Button_more", {showsTheSecondList()}}}},
        {"LifeLayer", "ui/life_layer.csb", Host::Map, [] { return LifeLayer::create(); }, 0.5,
         {{"Button_2", {closes()}}, {"Button_1", {opens("ShopLayer"), keepsCoins(20)}}}},
        {"LibaoLayer", "ui/sale_layer.csb", Host::Map, [] { return LibaoLayer::create(); }, 0.5,
         {{"Button_2", {closes(), opens("LifeLayer")}}}},
        {"SuperLayer", "ui/sale_layer.csb", Host::Map, [] { return SuperLayer::create(); }, 0.5,
         {{"Button_2", {closes()}}}},
        {"SpecialOffer", "ui/sale_layer.csb", Host::Map, [] { return SpecialOffer::create(); }, 0.5,
         {{"Button_2", {closes()}}}},
        {"WatchVideo", "ui/freegold_1.csb", Host::Map, [] { return WatchVideo::create(); }, 0.5,
         {{"Button_2", {closes()}}}},
        {"RemoveAdLayer", "ui/remove_ad.csb", Host::Level, [] { return RemoveAdLayer::create(); }, 0.5,
         {{"Button_4", {closes()}}}},
        {"SaleLayer", "ui/sale_layer.csb", Host::Map, [] { return SaleLayer::create(); }, 0,
         {{"Button_2", {closes()}}}},
        {"UpdateGift", "csb/freegif.csb", Host::Map, [] { return UpdateGift::create(); }, 0.8,
         {{"Button_1", {stores("coin", 30), closes()}}, {"Button_2", {stores("coin", 30), closes()}}}},
        {"NewGame", "csb/AD.csb", Host::Map, [] { return NewGame::create(); }, 0.6,
         {{"Button_2", {closes()}}, {"Button_1", {}}}},
        {"DailyLayer", "ui/daily_layer.csb", Host::Map,
         [] {
             // Claimed today, so that no award covers it.
             Store::instance().setInt("Daily_Reward_Serial_Day", 1);
             Store::instance().setInt("Daily_Reward_Last_Date", TimeRecorder::getCurrentDateCode());
             return DailyLayer::create();
         },
         0.5, {{"Button_2", {closes()}}, {"videoButton", {asksVideo(10)}}}},
        {"SpinLayer", "ui/spin_layer.csb", Host::Map, [] { return SpinLayer::create(); }, 0.1,
         {{"Button_1", {stores("spin-ticket-num", 0), opens("RewardLayer")}},
          {"Button_2", {closes()}},
          {"Button_3", {asksVideo(8)}}}},
        {"VipLayer", "ui/vip_layer.csb", Host::Map,
         [] {
             auto* v = VipLayer::create();
             if (v) v->initData(TimeRecorder::getCurrentDateCode());
             return v;
         },
         0.5, {{"Button_1", {stores("Vip_Reward_Last_Date", 2026069), opens("RewardLayer")}}, {"Button_2", {closes()}}}},
        {"WeekReward", "csb/bonus.csb", Host::Map, [] { return WeekReward::create(); }, 0.7,
         {{"Button_close", {closes()}}, {"Button_2", {closes(), opens("PlayLayer")}}}},
        {"TreeLayer", "", Host::Scene, [] { return TreeLayer::create(); }, 0, {}},
        {"CardLayer", "ui/card_layer.csb", Host::Map, [] { return CardLayer::create(); }, 1.3,
         {{"Button_2", {closes()}}, {"Button_3", {stores("coin", 30)}}, {"Button_1", {opens("ShopLayer")}}}},
        {"FBShareLayer", "csb/FBShareLayer.csb", Host::Scene, [] { return FBShareLayer::create(); }, 0,
         {{"Button_close", {closes()}}, {"Button_login", {}}}},
        {"FBInvateLayer", "csb/facebook_invite.csb", Host::Scene, [] { return FBInvateLayer::create(); }, 0.7,
         {{"Button_2", {closes()}}, {"Button_1", {}}}},
        {"FBLoginFailLayer", "csb/facebook_failed1.csb", Host::Scene, [] { return FBLoginFailLayer::create(); }, 0.6,
         {{"Button_3", {closes()}}, {"Button_2", {closes()}}}},
        {"PlayLayer", "ui/play_layer.csb", Host::Map, [] { return PlayLayer::create(); }, 0.6,
         {{"Button_2", {closes()}}, {"Button_1", {opens("GameScene")}}}},
        {"PropLayer", "ui/prop_layer_1.csb", Host::Level,
         [] {
             auto* p = PropLayer::create();
             if (p) p->setTools(0);
             return p;
         },
         0, {{"Button_2", {closes()}}, {"Button_1", {opens("ShopLayer")}}, {"coinBar", {opens("ShopLayer")}}}},
        {"WinLayer", "ui/win_layer.csb", Host::Level,
         [] {
             auto* w = WinLayer::create();
             if (w) w->setData(0, 0);
             return w;
         },
         3.8, {{"Button_2", {opens("LevelScene")}}}},
        // Its only button shows once a finger has been on the stars.
        {"RateLayer", "ui/rate_layer.csb", Host::Level, [] { return RateLayer::create(); }, 0.5, {}},
        // With no Java half a video counts as ready: the layout with the video.
        {"MasterReward", "ui/freegold_2.csb", Host::Level, [] { return MasterReward::create(); }, 0.6,
         {{"Button_1", {opens("RewardLayer")}}, {"Button_3", {asksVideo(0)}}}},
        {"LoseLayer", "ui/lose_layer.csb", Host::Level, [] { return LoseLayer::create(); }, 0,
         {{"Button_2", {opens("LevelScene")}}, {"Button_1", {opens("PlayLayer")}}, {"Button_3", {asksVideo(9)}}}},
        {"FBLoginLink", "facebook/facebook_link.csb", Host::Scene, [] { return FBLoginLink::create(); }, 8.1,
         {{"Button_1", {closes()}}}},
        {"FBLoginLayer", "csb/facebook_link3.csb", Host::Scene, [] { return FBLoginLayer::create(); }, 0.8,
         {{"Button_2", {closes()}}, {"Button_1", {asksJava("login")}}}},
        {"NewWorldLayer", "", Host::Map, [] { return NewWorldLayer::create(); }, 1.4, {{"digClose", {closes()}}}},
        // Leave takes the game it stands on away: here the map it was put on.
        {"NewWorldExit", "", Host::Map,
         [] {
             Store::instance().setBool("newworld_dig", true);
             return NewWorldExit::create();
         },
         0.8, {{"stay", {closes()}}, {"leave", {storesFalse("newworld_dig"), removes("LevelScene")}}}},
        {"CastingMainLayer", "casting/main_layer.csb", Host::Map, [] { return CastingMainLayer::create(); }, 0.5,
         {{"Button_4", {closes()}}, {"Button_1", {stores("casting-level", 1), opens("CastingGame")}}}},
        {"CastingUnlock", "", Host::Map, [] { return CastingUnlock::create(); }, 0.5,
         {{"closeButton", {closes()}}, {"goButton", {closes(), opens("PlayLayer")}}}},
        {"CastingWinLayer", "casting/win_layer_casting.csb", Host::Level,
         [] {
             auto* w = CastingWinLayer::create();
             if (w) w->setCoin(5);
             return w;
         },
         3.4, {{"Button_2", {stores("coin", 25), opens("LevelScene")}}}},
        {"PlayLayerCasting", "casting/play_layer_casting.csb", Host::Map, [] { return PlayLayerCasting::create(); }, 0.6,
         {{"Button_2", {closes()}}, {"Button_1", {opens("CastingGame")}}}},
        {"AutomaticLayer", "automatic/automatic_scene.csb", Host::Map, [] { return AutomaticLayer::create(); }, 0,
         {{"Button_close", {closes()}}, {"Button_3", {closes(), opens("AutomaticData")}}}},
        {"AutomaticData", "automatic/data_statistics_lv.csb", Host::Scene, [] { return AutomaticData::create(); }, 0,
         {{"Button_close", {closes(), opens("AutomaticLayer")}}}},
        {"GameScene", "", Host::OwnScene, [] { return GameScene::createScene(); }, 0, {}},
        {"LevelScene", "", Host::OwnScene, [] { return LevelScene::createScene(); }, 0, {}},
        // The route's intro takes 2.9 s; a fresh day gives 3 tickets.
        {"Carnival", "jiannianhua/shouye2.csb", Host::OwnScene, [] { return Carnival::createScene(); }, 3,
         {{"Button_2", {stores("carnival-ticket", 2), opens("GameScene")}},
          {"Button_2_0", {opens("LevelScene")}},
          {"coinBar", {opens("ShopLayer")}}}},
        {"CarnivalWinLayer", "jiannianhua/win_layer_0.csb", Host::Level, [] { return CarnivalWinLayer::create(); }, 0,
         {{"Button_2", {opens("Carnival")}}}},
        {"CarnivalUnlock", "", Host::Map,
         [] {
             auto* u = CarnivalUnlock::create();
             if (u) u->initUi(1);
             return u;
         },
         0.5, {{"close", {closes()}}, {"go", {closes(), opens("PlayLayer")}}}},
        {"CarnivalExitLayer", "ui/quit_layer.csb", Host::Scene, [] { return CarnivalExitLayer::create(); }, 0.5,
         {{"Button_3", {closes()}}, {"Button_1", {stores("carnival-level", 1), opens("LevelScene")}}}},
        // Opened by no flow of the game.
        {"CarnivalTicket", "jiannianhua/menpiao.csb", Host::Scene, [] { return CarnivalTicket::create(); }, 0.4,
         {{"Button_1", {closes()}}}},
        {"LoadingScene", "", Host::OwnScene, [] { return LoadingScene::createScene(); }, 0, {}},
        {"StartScene", "", Host::OwnScene, [] { return StartScene::createScene(); }, 2,
         {{"playButton", {opens("LevelScene")}},
          {"socialButton", {asksJava("login")}},
          {"settingButton", {takesTouches("musicButton"), takesTouches("drawerShade")}}}},
    };
    return table;
}

// Shows rows where the game shows them.
class TableTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Audio::instance().setBackend(nullptr);
        Store::instance().setInt("life", 4);
    }

    // Builds the row where it is shown; returns its root node (the popup, or the
    // scene's root layer).
    Node* show(const Row& r) {
        Node* host = scene();
        if (r.host == Host::Level) {
            auto* level = GameScene::create();  // with its own coin bar
            host->addChild(level);
            host = level;
        } else if (r.host == Host::Map) {
            auto* map = LevelScene::create();
            // The popups' own effects are looked at here; the map's answers to
            // their requests are the map's tests'.
            map->unschedule("updataCoin");
            host->addChild(map);
            host = map;
        }
        Node* made = r.make();
        if (!made) return nullptr;
        if (r.host == Host::OwnScene) {
            stage().replaceScene(static_cast<Scene*>(made));
            frames(1);
            return made->getChildren().empty() ? nullptr : made->getChildren().front();
        }
        host->addChild(made, 500);
        frames(1);
        return made;
    }
    void tap(Node* n) {
        Vec2 at = n->getParent()->convertToWorldSpace(n->getPosition());
        Input::instance().touchBegan(at.x, at.y);
        frames(1);
        Input::instance().touchEnded(at.x, at.y);
        frames(1);
    }
};

class ScreenRow : public TableTest, public ::testing::WithParamInterface<size_t> {};
class ScreenButton : public TableTest, public ::testing::WithParamInterface<std::pair<size_t, size_t>> {};

TEST_P(ScreenRow, BuildsWithItsNameLayoutAndButtons) {
    const Row& r = rows()[GetParam()];
    // ZK_SCREEN_PICTURES=DIR: a picture of each row (below), with the caches the game fills.
    const char* pictures = std::getenv("ZK_SCREEN_PICTURES");
    if (pictures) LoadingScene::loadAllNow();
    Node* shown = show(r);
    ASSERT_NE(shown, nullptr) << r.name << " did not build";
    EXPECT_EQ(shown->getName(), r.name);
    Node* layout = nullptr;
    std::string layoutName = "(not a popup or screen)";
    if (auto* p = dynamic_cast<PopupLayer*>(shown)) {
        layout = p->getLayout();
        layoutName = p->getLayoutName();
    }
    if (auto* s = dynamic_cast<ScreenLayer*>(shown)) {
        layout = s->getLayout();
        layoutName = s->getLayoutName();
        EXPECT_EQ(Screens::current(), s) << "a screen enters the registry";
    }
    EXPECT_EQ(layoutName, r.layout);
    EXPECT_EQ(layout != nullptr, !r.layout.empty()) << "layout " << r.layout;
    seconds(r.ready);
    for (const Press& p : r.buttons) {
        auto* w = dynamic_cast<Widget*>(LayoutLoader::seekByName(shown, p.button));
        ASSERT_NE(w, nullptr) << "no widget named " << p.button;
        EXPECT_TRUE(w->isTouchEnabled() && w->isVisibleInTree()) << p.button << " takes no touches";
    }
    // The picture, to look at (scripts/make-pictures --screens DIR).
    if (pictures) {
        seconds(1);  // every entrance has ended
        std::string error;
        EXPECT_TRUE(desktop::HeadlessRunner::screenshot(std::string(pictures) + "/" + r.name + ".png", 720, 1280, error))
            << error;
    }
}

TEST_P(ScreenButton, DoesWhatItsRowSays) {
    const Row& r = rows()[GetParam().first];
    const Press& press = r.buttons[GetParam().second];
    Node* shown = show(r);
    ASSERT_NE(shown, nullptr);
    RefPtr<Node> keep = shown;
    seconds(r.ready);
    Node* button = LayoutLoader::seekByName(shown, press.button);
    ASSERT_NE(button, nullptr) << press.button;
    tap(button);
    for (const Effect& e : press.effects)
        EXPECT_TRUE(runUntil([&] { return e.done(shown); }, e.within)) << press.button << " " << e.what;
}

std::vector<size_t> rowIndexes() {
    std::vector<size_t> out;
    for (size_t i = 0; i < rows().size(); ++i) out.push_back(i);
    return out;
}

std::vector<std::pair<size_t, size_t>> buttonIndexes() {
    std::vector<std::pair<size_t, size_t>> out;
    for (size_t i = 0; i < rows().size(); ++i)
        for (size_t b = 0; b < rows()[i].buttons.size(); ++b) out.emplace_back(i, b);
    return out;
}

INSTANTIATE_TEST_SUITE_P(Table, ScreenRow, ::testing::ValuesIn(rowIndexes()),
                         [](const auto& info) { return rows()[info.param].name; });
INSTANTIATE_TEST_SUITE_P(Table, ScreenButton, ::testing::ValuesIn(buttonIndexes()), [](const auto& info) {
    const Row& r = rows()[info.param.first];
    return r.name + "_" + r.buttons[info.param.second].button;
});

} // namespace
