#pragma once
// A level as the level scene hosts it, on the engine clock: a GameScene layer
// with its board controller at z 2 (the layer's own when it builds one, else
// one added as the level scene adds it), the desktop Java half for videos,
// and helpers to reach the out-of-moves screens and the result screens.
#include "board/TurnFixture.h"
#include "bridge/NativeAnswers.h"
#include "bridge/SDKUtil.h"
#include "core/PropSystem.h"
#include "engine/Audio.h"
#include "engine/AudioRecorder.h"
#include "engine/Files.h"
#include "engine/Input.h"
#include "engine/Label.h"
#include "engine/Notifications.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutLoader.h"
#include "host/Host.h"
#include "host/JavaHalf.h"
#include "host/NativeCallbacks.h"
#include "level/GameScene.h"
#include "meta/LevelScene.h"
#include <string>
#include <vector>

namespace test {

class LevelFlowTest : public TurnTest {
protected:
    void SetUp() override {
        TurnTest::SetUp();
        host::Host::instance().install(settings, eng::Files::instance().getWritablePath());
        NativeAnswers::install();
        LevelScene::g_gameRate = false;
        LevelScene::curLevel = 1;
        PropSystem::getInstance()->coin = 0;
        if (auto* rec = eng::Audio::instance().recorder()) rec->clear();
    }
    void TearDown() override {
        host::Host::instance().uninstall();
        host::NativeCallbacks::clear();
        host::JavaHalf::instance().clear();
        TurnTest::TearDown();
    }

    // The level file of tests/board/maps as level `number`, on its level
    // layer, once its start sequence has given input.
    GameKernel* play(const char* map, int number = 1) {
        LevelScene::curLevel = number;
        GameKernel::levelFile = badMap(map);
        layer = GameScene::create();
        EXPECT_NE(layer, nullptr);
        if (!layer) return nullptr;
        scene()->addChild(layer);
        GameKernel* k = nullptr;
        for (eng::Node* child : layer->getChildren())
            if (auto* board = dynamic_cast<GameKernel*>(child)) k = board;
        if (!k) {
            k = GameKernel::create();
            if (k) layer->addChild(k, 2);
        }
        if (!layer->coinBar) {
            // The level's coin bar, where the level scene does not build one yet.
            layer->coinBar = eng::Button::create("level/top_tiao_2.png");
            layer->coinBar->setTouchEnabled(false);
            layer->addChild(layer->coinBar, 0);
        }
        return ready(k);
    }

    // The goals' counts left, as the board counts them.
    static void goalsLeft(GameKernel* k, const std::vector<int>& left) {
        k->targetCount = int(left.size());
        int i = 0;
        for (int n : left) {
            k->targets[i].code = 11;
            k->targets[i].num = n;
            k->targetLeft[i++] = n;
        }
    }

    // The out of moves after a settled board: the decision, then the first screen 0.5 s on.
    eng::Node* outOfMoves(GameKernel* k) {
        k->moves = 0;
        k->canTouch = false;
        EXPECT_TRUE(k->checkGame());
        seconds(0.55);
        return outScreen(k);
    }
    static eng::Node* outScreen(GameKernel* k) { return k->getChildByName("fuhuo_layer"); }
    static eng::Button* button(eng::Node* screen, const char* name) {
        return screen ? eng::LayoutLoader::seek<eng::Button>(screen, name) : nullptr;
    }
    // A tap on a widget as the player makes it: down and up on its centre.
    void tap(eng::Node* n) {
        ASSERT_NE(n, nullptr);
        eng::Rect box = n->getBoundingBox();
        eng::Vec2 at = n->getParent()->convertToWorldSpace({box.getMidX(), box.getMidY()});
        auto& in = eng::Input::instance();
        in.touchBegan(at.x, at.y);
        frames(1);
        in.touchEnded(at.x, at.y);
        frames(1);
    }
    // The answer of a watched video of `type`, as the bridge posts it.
    static void watched(int type) {
        SDKUtil::getInstance()->videoType = type;
        eng::Notifications::instance().post(SDKUtil::kVideoCallback);
    }

    // A child of `parent` of class T, or null.
    template <class T> static T* childOf(eng::Node* parent) {
        for (eng::Node* c : parent->getChildren())
            if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    static int musicPlayed(const std::string& name) {
        int n = 0;
        if (auto* rec = eng::Audio::instance().recorder())
            for (auto& m : rec->musicPlayed()) n += m == name;
        return n;
    }

    host::HostSettings settings;
    GameScene* layer = nullptr;
};

} // namespace test
