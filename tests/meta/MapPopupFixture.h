#pragma once
#include "EngineTest.h"
#include "core/RewardLayer.h"
#include "core/SpinAnimation.h"
#include "core/TargetUtils.h"
#include "core/TimeRecorder.h"
#include "engine/Audio.h"
#include "engine/Input.h"
#include "engine/Stage.h"
#include "engine/Store.h"
#include "engine/ui/LayoutLoader.h"
#include "meta/LevelScene.h"
#include <map>

namespace test {

// A world map as the running scene, with the skeletons the map's popups use
// in the cache (as the loading screen leaves them), eight levels and a clock
// at noon on 10 March 2026.
class MapPopupTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::Audio::instance().setBackend(nullptr);
        TargetUtils::Max_Levels = 8;
    }
    void TearDown() override {
        SpinAnimation::getInstance()->destroy();
        EngineTest::TearDown();
    }

    void cacheSkeletons() {
        auto* cache = SpinAnimation::getInstance();
        cache->addSkeletonData("daily_exp", "ani/daily_exp/skeleton.atlas", "ani/daily_exp/skeleton.json");
        cache->addSkeletonData("exp_vip_game", "ui/vip/exp_vip_game/skeleton.atlas", "ui/vip/exp_vip_game/skeleton.json");
    }

    // A new map scene, running.
    LevelScene* map() {
        stage().replaceScene(LevelScene::createScene());
        frames(1);
        return LevelScene::myLevelScene;
    }
    eng::Store& store() { return eng::Store::instance(); }
    // A store in which the map opens nothing by itself: today's daily reward
    // taken, the wheel's first spin and the event guide had.
    void quietMap() {
        TimeRecorder::recordCurrentDate("Daily_Reward_Last_Date");
        store().setBool("first-spin", false);
        store().setBool("first-jiannianhua", false);
    }

    eng::Node* named(eng::Node* root, const std::string& name) { return eng::LayoutLoader::seekByName(root, name); }
    template <class T> T* named(eng::Node* root, const std::string& name) {
        return dynamic_cast<T*>(named(root, name));
    }
    // A touch down and up on the centre of the node.
    void tap(eng::Node* n) {
        ASSERT_NE(n, nullptr);
        eng::Size s = n->getContentSize();
        eng::Vec2 at = n->convertToWorldSpace(eng::Vec2(s.width / 2, s.height / 2));
        eng::Input::instance().touchBegan(at.x, at.y);
        frames(1);
        eng::Input::instance().touchEnded(at.x, at.y);
        frames(1);
    }
    // The goods of the award popup directly below `host`, or null when there is none.
    RewardLayer* award(eng::Node* host) {
        for (eng::Node* c : host->getChildren())
            if (auto* r = dynamic_cast<RewardLayer*>(c)) return r;
        return nullptr;
    }
    std::map<int, int> goodsOf(eng::Node* host) {
        RewardLayer* r = award(host);
        return r ? r->goods : std::map<int, int>{};
    }
};

} // namespace test
