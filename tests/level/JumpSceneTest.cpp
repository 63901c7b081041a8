// The iris between scenes: closing over the running scene, then the step;
// opening over a new root layer; and a second change of scene while one is
// under way.
#include "EngineTest.h"
#include "engine/Audio.h"
#include "engine/AudioRecorder.h"
#include "engine/ClippingNode.h"
#include "engine/Scene.h"
#include "level/JumpScene.h"
#include <gtest/gtest.h>
#include <algorithm>

using namespace eng;

namespace {

class Iris : public test::EngineTest {
protected:
    int guochang() {
        auto played = Audio::instance().recorder()->effectsPlayed();
        return int(std::count(played.begin(), played.end(), JumpScene::kSound));
    }
    ClippingNode* irisOn(Node* host) {
        for (Node* c : host->getChildren())
            if (auto* clip = dynamic_cast<ClippingNode*>(c)) return clip;
        return nullptr;
    }
};

TEST_F(Iris, ClosingCoversTheRunningSceneAndRunsTheStepAfterSixTenths) {
    Node* popup = Layer::create();
    scene()->addChild(popup, 50);
    int steps = 0;
    JumpScene::leaveUi([&] { ++steps; });

    // On the running scene, above the screen's root layer and its popups.
    auto* clip = dynamic_cast<ClippingNode*>(scene()->getChildByName("grade_clip"));
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->getLocalZOrder(), 100);
    EXPECT_TRUE(clip->isInverted());
    EXPECT_FLOAT_EQ(clip->getAlphaThreshold(), 0.5f);
    ASSERT_NE(clip->getStencil(), nullptr);
    EXPECT_FLOAT_EQ(clip->getStencil()->getScale(), 20);
    EXPECT_EQ(clip->getStencil()->getPosition(), Vec2(360, 640));
    EXPECT_EQ(guochang(), 1);
    EXPECT_TRUE(JumpScene::isClosing());

    seconds(0.3);
    EXPECT_NEAR(clip->getStencil()->getScale(), 0.6f, 1e-3);
    seconds(0.2);
    EXPECT_NEAR(clip->getStencil()->getScale(), 0, 1e-3);  // the window is covered
    seconds(0.1 - 1.0 / 60);
    EXPECT_EQ(steps, 0);
    frames(1);
    EXPECT_EQ(steps, 1);
    EXPECT_FALSE(JumpScene::isClosing());
    // The cover stays; it goes with the old scene.
    frames(10);
    EXPECT_EQ(scene()->getChildByName("grade_clip"), clip);
    EXPECT_EQ(steps, 1);
}

TEST_F(Iris, OpeningStartsCoveredAndRemovesItselfWhenOpen) {
    RefPtr<Scene> next = Scene::create();
    auto* root = Layer::create();
    next->addChild(root);
    JumpScene::enterUi(root);
    ClippingNode* clip = irisOn(root);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->getLocalZOrder(), 1000);
    EXPECT_TRUE(clip->getName().empty());
    EXPECT_FLOAT_EQ(clip->getStencil()->getScale(), 0);
    EXPECT_EQ(guochang(), 1);

    // Built before it runs: the opening waits for the scene to come on.
    frames(5);
    EXPECT_FLOAT_EQ(clip->getStencil()->getScale(), 0);
    stage().replaceScene(next.get());
    frames(1);  // the new scene runs from here
    seconds(0.4 - 1.0 / 60);
    EXPECT_NEAR(clip->getStencil()->getScale(), 1, 1e-3);
    seconds(0.2 - 1.0 / 60);
    EXPECT_EQ(irisOn(root), clip);
    frames(1);
    EXPECT_EQ(irisOn(root), nullptr);
}

TEST_F(Iris, ASecondChangeWhileTheIrisClosesIsIgnored) {
    int first = 0, second = 0;
    JumpScene::leaveUi([&] { ++first; });
    seconds(0.3);
    JumpScene::leaveUi([&] { ++second; });
    EXPECT_TRUE(logged("the iris is already closing"));
    seconds(1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(guochang(), 1);
    int covers = 0;
    for (Node* c : scene()->getChildren()) covers += c->getName() == "grade_clip";
    EXPECT_EQ(covers, 1);

    // Once the step has run, the next change closes the iris again.
    JumpScene::leaveUi([&] { ++second; });
    seconds(0.6);
    EXPECT_EQ(second, 1);
}

TEST_F(Iris, AClosingWhoseSceneWentAnotherWayNoLongerBlocks) {
    int stale = 0, next = 0;
    JumpScene::leaveUi([&] { ++stale; });
    stage().replaceScene(Scene::create());
    frames(1);
    EXPECT_FALSE(JumpScene::isClosing());
    JumpScene::leaveUi([&] { ++next; });
    EXPECT_NE(scene()->getChildByName("grade_clip"), nullptr);
    seconds(1);
    EXPECT_EQ(next, 1);
    EXPECT_EQ(stale, 0);  // its cover left with its scene
}

} // namespace
