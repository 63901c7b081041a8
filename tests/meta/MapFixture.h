#pragma once
#include "bridge/BridgeFixture.h"
#include "core/LifeSystem.h"
#include "core/PropSystem.h"
#include "core/SpinAnimation.h"
#include "core/TargetUtils.h"
#include "engine/Files.h"
#include "core/TimeRecorder.h"
#include "engine/Armature.h"
#include "engine/ArmatureCache.h"
#include "engine/Audio.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/Store.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Widget.h"
#include "level/GameScene.h"
#include "meta/LevelScene.h"
#include <string>
#include <vector>

namespace test {

// The map and the level screens over it, with the level set of res/ (8
// levels, level 3 hard), the skeletons and the armature that the loading
// screen would have cached, and the desktop Java half recording every call.
class MapTest : public BridgeTest {
protected:
    void SetUp() override {
        BridgeTest::SetUp();
        eng::Audio::instance().setBackend(nullptr);
        // The eight board fixtures and their level configuration (level 3 hard)
        // stand before the game's own level set.
        eng::Files::instance().setSearchPaths({std::string(ZK_TEST_FIXTURES) + "/levels", ZK_TEST_RES});
        TargetUtils::getInstance()->initXml();
        auto* spine = SpinAnimation::getInstance();
        spine->addSkeletonData("exp_guanqiabiao", "ani/exp_guanqiabiao/skeleton.atlas",
                               "ani/exp_guanqiabiao/skeleton.json");
        spine->addSkeletonData("role4_exp", "ani/role4_exp/houzi.atlas", "ani/role4_exp/houzi.json");
        spine->addSkeletonData("exp_prop", "ani/exp_prop/skeleton.atlas", "ani/exp_prop/skeleton.json");
        spine->addSkeletonData("exp_prop_out", "ani/exp_prop_out/skeleton.atlas", "ani/exp_prop_out/skeleton.json");
        eng::ArmatureCache::instance().addFileSet("ani/jiangpingzhanshi02/jiangpingzhanshi020.png",
                                                  "ani/jiangpingzhanshi02/jiangpingzhanshi020.plist",
                                                  "ani/jiangpingzhanshi02/jiangpingzhanshi02.ExportJson");
        // The map opens nothing by itself: today's daily reward taken, the
        // wheel's first spin and the event guide had.
        TimeRecorder::recordCurrentDate("Daily_Reward_Last_Date");
        store().setBool("first-spin", false);
        store().setBool("first-jiannianhua", false);
        LifeSystem::getInstance();
    }
    void TearDown() override {
        SpinAnimation::getInstance()->destroy();
        eng::ArmatureCache::instance().clear();
        BridgeTest::TearDown();
    }

    eng::Store& store() { return eng::Store::instance(); }
    PropSystem& stock() { return *PropSystem::getInstance(); }

    // A new map as the running scene.
    LevelScene* openMap() {
        stage().replaceScene(LevelScene::createScene());
        frames(1);
        return LevelScene::myLevelScene;
    }
    // A new level layer as the running scene (no board).
    GameScene* openLevel() {
        stage().replaceScene(GameScene::createScene());
        frames(1);
        return GameScene::myGameScene;
    }
    std::string runningSceneName() {
        eng::Scene* s = stage().getRunningScene();
        return s ? s->getName() : "";
    }

    // The node named `name` anywhere in the running scene, or null.
    eng::Node* named(const std::string& name) {
        return eng::LayoutLoader::seekByName(stage().getRunningScene(), name);
    }
    template <class T> T* named(const std::string& name) { return dynamic_cast<T*>(named(name)); }

    // The centre of a node's box on the screen.
    static eng::Vec2 centreOf(const eng::Node* n) {
        eng::Size s = n->getContentSize();
        eng::Rect box = n->getNodeToWorldTransform().applyRect(eng::Rect(0, 0, s.width, s.height));
        return {box.getMidX(), box.getMidY()};
    }
    // A touch down and up at a point, as a finger taps.
    void tapAt(eng::Vec2 p) {
        eng::Input::instance().touchBegan(p.x, p.y);
        frames(3);
        eng::Input::instance().touchEnded(p.x, p.y);
        frames(1);
    }
    void tap(const eng::Node* n) { tapAt(centreOf(n)); }
    // Whether a widget takes touches where it stands.
    static bool touchable(const eng::Node* n) {
        auto* w = dynamic_cast<const eng::Widget*>(n);
        return w && w->isTouchEnabled() && w->isEnabled() && w->isVisibleInTree();
    }
    // The analytics pairs sent so far.
    std::vector<std::pair<std::string, std::string>> events() {
        std::vector<std::pair<std::string, std::string>> out;
        for (auto& c : java().callsTo("UMUserAgent"))
            if (c.args.size() == 2) out.emplace_back(c.args[0].asString(), c.args[1].asString());
        return out;
    }
    bool sent(const std::string& id, const std::string& value) {
        for (auto& e : events())
            if (e.first == id && e.second == value) return true;
        return false;
    }
};

} // namespace test
