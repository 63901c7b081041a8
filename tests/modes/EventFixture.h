#pragma once
// The daily event on the engine clock: the route scene, its popups, the event
// level and its win screen, with a memory store (today's reset already done),
// the desktop Java half (videos ready unless a test says otherwise) and the
// skeletons the loading screen would have cached.
#include "SkeletonCache.h"
#include "bridge/BridgeFixture.h"
#include "bridge/SDKUtil.h"
#include "core/PropSystem.h"
#include "core/RewardLayer.h"
#include "core/SpinAnimation.h"
#include "core/TargetUtils.h"
#include "core/TimeRecorder.h"
#include "engine/Audio.h"
#include "engine/AudioRecorder.h"
#include "engine/Files.h"
#include "engine/Input.h"
#include "engine/Notifications.h"
#include "engine/Scene.h"
#include "engine/Store.h"
#include "engine/ui/LayoutLoader.h"
#include "level/GameScene.h"
#include "meta/LevelScene.h"
#include "meta/LoadingScene.h"
#include "modes/event/Carnival.h"
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace test {

class EventTest : public BridgeTest {
protected:
    void SetUp() override {
        BridgeTest::SetUp();
        eng::Audio::instance().setBackend(nullptr);
        TargetUtils::getInstance()->initXml();
        for (const char* name : {"exp_win", "xinsui"}) cacheSkeleton(name);
        Carnival::m_isPlay = Carnival::m_playNext = false;
        Carnival::g_curLevel = 1;
        GameScene::g_sceneType = GameScene::kNormal;
        SDKUtil::getInstance()->videoType = -1;
        store().setInt("JiaNianHua_Last_Date", TimeRecorder::getCurrentDateCode());
        store().setInt("maxlevel", 60);
        // A map with nothing to open by itself: today's daily reward taken, no first spin or event guide.
        TimeRecorder::recordCurrentDate("Daily_Reward_Last_Date");
        store().setBool("first-spin", false);
        store().setBool("first-jiannianhua", false);
        store().setInt("life", 5);
        if (auto* rec = eng::Audio::instance().recorder()) rec->clear();
    }
    void TearDown() override {
        SpinAnimation::getInstance()->destroy();
        BridgeTest::TearDown();
    }

    eng::Store& store() { return eng::Store::instance(); }
    PropSystem& stock() { return *PropSystem::getInstance(); }

    // The route as the running scene, as a transition builds it.
    Carnival* openRoute() {
        stage().replaceScene(Carnival::createScene());
        frames(1);
        return Carnival::myCarnivalScene;
    }
    // A run in progress coming back to the route: `position` stored, the run
    // begun with `ticketsLeft` tickets stored after it, `won` the last level.
    Carnival* returnToRoute(int position, int ticketsLeft, bool won, int played) {
        store().setInt("carnival-level", position);
        store().setInt("carnival-ticket", ticketsLeft);
        Carnival::m_isPlay = true;
        Carnival::m_playNext = won;
        Carnival::g_curLevel = played;
        return openRoute();
    }

    std::string runningSceneName() {
        eng::Scene* s = stage().getRunningScene();
        return s ? s->getName() : "";
    }
    // Waits for the iris to close and the next scene to be built; its name.
    std::string nextScene(double limit = 2) {
        eng::Scene* before = stage().getRunningScene();
        runUntil([&] { return stage().getRunningScene() != before; }, limit);
        frames(1);
        return runningSceneName();
    }

    template <class T = eng::Node> T* named(const std::string& name) {
        return eng::LayoutLoader::seek<T>(stage().getRunningScene(), name);
    }
    template <class T> static T* childOf(eng::Node* parent) {
        for (eng::Node* c : parent->getChildren())
            if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }

    // A touch down and up at a point of the window.
    void tapAt(eng::Vec2 at) {
        eng::Input::instance().touchBegan(at.x, at.y);
        frames(1);
        eng::Input::instance().touchEnded(at.x, at.y);
        frames(1);
    }
    // The same at the node's centre.
    void tap(eng::Node* n) {
        ASSERT_NE(n, nullptr);
        eng::Rect box = n->getBoundingBox();
        tapAt(n->getParent()->convertToWorldSpace({box.getMidX(), box.getMidY()}));
    }
    void tap(const std::string& name) { tap(named(name)); }

    // The rewarded video of `type` watched to the end, as the Java half tells it.
    void watched(VideoType type) {
        SDKUtil::getInstance()->videoType = type;
        eng::Notifications::instance().post(SDKUtil::kVideoCallback);
        frames(1);
    }

    // Every analytics pair sent so far.
    bool sent(const std::string& id, const std::string& value) {
        for (auto& c : java().callsTo("UMUserAgent"))
            if (c.args[0].asString() == id && c.args[1].asString() == value) return true;
        return false;
    }
    bool played(const std::string& sound) {
        auto effects = eng::Audio::instance().recorder()->effectsPlayed();
        return std::find(effects.begin(), effects.end(), sound) != effects.end();
    }
};

} // namespace test
