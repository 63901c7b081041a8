#pragma once
#include "bridge/BridgeFixture.h"
#include "bridge/SDKUtil.h"
#include "core/LifeSystem.h"
#include "core/PropSystem.h"
#include "core/SpinAnimation.h"
#include "core/TimeRecorder.h"
#include "engine/Audio.h"
#include "engine/AudioRecorder.h"
#include "engine/Input.h"
#include "engine/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutLoader.h"
#include "level/GameScene.h"
#include "meta/LevelScene.h"
#include <string>
#include <vector>

namespace test {

// The map's popups on the engine clock, with a memory store, the desktop Java
// half (videos watched by default after 2 s) and the skeletons of res/ in the
// cache, as the loading screen leaves them.
class MetaTest : public BridgeTest {
protected:
    void SetUp() override {
        BridgeTest::SetUp();
        eng::Audio::instance().setBackend(nullptr);
        auto* sdk = SDKUtil::getInstance();
        sdk->popGiftRequest = sdk->popJnhRequest = false;
        sdk->videoType = -1;
        LevelScene::popLayer = LevelScene::rewarding = false;
        LevelScene::showEventInvitation = nullptr;
        store().setInt("life", 2);
        quietMap();
        LifeSystem::getInstance();
        cacheSkeletons();
    }
    void TearDown() override {
        LevelScene::showEventInvitation = nullptr;
        SpinAnimation::getInstance()->destroy();
        BridgeTest::TearDown();
    }
    static void cacheSkeletons() {
        for (const char* key : {"exp_sale", "live_exp"}) {
            std::string base = std::string("ani/") + key + "/skeleton";
            SpinAnimation::getInstance()->addSkeletonData(key, base + ".atlas", base + ".json");
        }
    }

    eng::Store& store() { return eng::Store::instance(); }
    // A store in which the map opens nothing by itself: today's daily reward
    // taken, the wheel's first spin and the event guide had.
    void quietMap() {
        TimeRecorder::recordCurrentDate("Daily_Reward_Last_Date");
        store().setBool("first-spin", false);
        store().setBool("first-jiannianhua", false);
    }
    PropSystem* stock() { return PropSystem::getInstance(); }
    SDKUtil* sdk() { return SDKUtil::getInstance(); }

    // A map layer in the running scene, as each visit builds it.
    LevelScene* map() {
        auto* m = LevelScene::create();
        scene()->addChild(m);
        return m;
    }
    // A level layer in the running scene with its coin bar.
    GameScene* level() {
        auto* l = GameScene::create();
        l->coinBar = eng::Button::create("level/top_tiao_2.png");
        l->addChild(l->coinBar);
        scene()->addChild(l);
        return l;
    }

    // The first node named `name` below `root`.
    template <class T = eng::Node> T* named(eng::Node* root, const std::string& name) {
        return eng::LayoutLoader::seek<T>(root, name);
    }
    // A touch down and up at the node's centre.
    void tap(eng::Node* n) {
        ASSERT_NE(n, nullptr);
        eng::Rect box = n->getBoundingBox();
        eng::Vec2 at = n->getParent()->convertToWorldSpace({box.getMidX(), box.getMidY()});
        eng::Input::instance().touchBegan(at.x, at.y);
        frames(1);
        eng::Input::instance().touchEnded(at.x, at.y);
        frames(1);
    }
    void tap(eng::Node* root, const std::string& name) { tap(named(root, name)); }

    // Every analytics pair sent so far.
    std::vector<std::pair<std::string, std::string>> events() {
        std::vector<std::pair<std::string, std::string>> out;
        for (auto& c : java().callsTo("UMUserAgent")) out.emplace_back(c.args[0].asString(), c.args[1].asString());
        return out;
    }
    bool sent(const std::string& id, const std::string& value) {
        for (auto& e : events())
            if (e.first == id && e.second == value) return true;
        return false;
    }
    std::vector<std::string> effects() { return eng::Audio::instance().recorder()->effectsPlayed(); }
    bool played(const std::string& sound) {
        for (auto& e : effects())
            if (e == sound) return true;
        return false;
    }

    // The children of `host` of class T.
    template <class T> std::vector<T*> childrenOf(eng::Node* host) {
        std::vector<T*> out;
        for (eng::Node* c : host->getChildren())
            if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        return out;
    }
};

} // namespace test
