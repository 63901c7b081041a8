// The gift pack: its banner on two tracks, its close, and the lives screen that
// follows it, on the map or the level scene, but never into a scene that is
// going away.
#include "MetaFixture.h"
#include "engine/Scene.h"
#include "engine/SkeletonNode.h"
#include "meta/LibaoLayer.h"
#include "meta/LifeLayer.h"

using namespace eng;

namespace {

class GiftPack : public test::MetaTest {
protected:
    LibaoLayer* open(Node* host, int tag = 10002) {
        auto* p = LibaoLayer::create();
        EXPECT_NE(p, nullptr);
        if (p) host->addChild(p, 500, tag);
        seconds(0.5);
        return p;
    }
};

TEST_F(GiftPack, TheBannerLoopsUnderItsOneShot) {
    LibaoLayer* p = open(map());
    SkeletonNode* anim = p->saleAnim;
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->getParent(), p->getLayout());
    EXPECT_EQ(anim->getLocalZOrder(), -1);
    EXPECT_EQ(anim->getPosition(), Vec2(0, 50));
    EXPECT_EQ(anim->getCurrentAnimation(30), "refull_live1");
    EXPECT_EQ(anim->getCurrentAnimation(0), "refull_live2") << "track 0 was empty: the loop starts at once";
    EXPECT_NEAR(anim->getTrackTime(0), anim->getTrackTime(30), 0.02);
}

TEST_F(GiftPack, ClosingOnTheMapOpensTheLivesScreenThere) {
    LevelScene* m = map();
    LevelScene::popLayer = true;
    LibaoLayer* p = open(m);
    RefPtr<LibaoLayer> keep = p;
    tap(p, "Button_2");
    EXPECT_EQ(p->getParent(), nullptr) << "removed at once";
    EXPECT_FALSE(LevelScene::popLayer);
    auto lives = childrenOf<LifeLayer>(m);
    ASSERT_EQ(lives.size(), 1u);
    EXPECT_EQ(lives[0]->getLocalZOrder(), 500);
    EXPECT_EQ(lives[0]->getTag(), 10002);
}

TEST_F(GiftPack, InsideALevelTheLivesScreenFollowsOnTheLevelScene) {
    GameScene* g = level();
    // Opened from the lose screen: on the level scene, without a tag.
    LibaoLayer* p = open(g, Node::kInvalidTag);
    p->close();
    auto lives = childrenOf<LifeLayer>(g);
    ASSERT_EQ(lives.size(), 1u);
    EXPECT_EQ(lives[0]->getLocalZOrder(), 500);
    EXPECT_EQ(lives[0]->getTag(), Node::kInvalidTag);
}

TEST_F(GiftPack, NoLivesScreenFollowsIntoASceneThatIsGoing) {
    LevelScene* m = map();
    RefPtr<LevelScene> oldMap = m;
    open(m);
    // The player leaves the map with the pack still up.
    auto* next = Scene::create();
    stage().replaceScene(next);
    frames(1);
    EXPECT_EQ(scene(), next);
    EXPECT_TRUE(childrenOf<LifeLayer>(m).empty());
    EXPECT_TRUE(logged("LibaoLayer: its scene is going; no lives screen follows"));
    EXPECT_FALSE(store().has("Life_Video_Last_Date")) << "no lives screen was even made";

    // Nor when the app ends with the pack up.
    LevelScene* again = map();
    open(again);
    clearLog();
    stage().reset();
    EXPECT_TRUE(logged("no lives screen follows"));
    EXPECT_FALSE(store().has("Life_Video_Last_Date"));
}

TEST_F(GiftPack, WithNeitherMapNorLevelNothingFollows) {
    LibaoLayer* p = open(scene());
    p->close();
    EXPECT_EQ(p->getParent(), nullptr);
    EXPECT_FALSE(store().has("Life_Video_Last_Date"));
}

TEST_F(GiftPack, AMissingSkeletonCostsOnlyTheAnimation) {
    SpinAnimation::getInstance()->destroy();
    LevelScene* m = map();
    LibaoLayer* p = open(m);
    EXPECT_EQ(p->saleAnim, nullptr);
    EXPECT_TRUE(logged("LibaoLayer: the skeleton exp_sale is not in the cache; shown without its animation"));
    tap(p, "Button_2");
    EXPECT_EQ(childrenOf<LifeLayer>(m).size(), 1u);
}

} // namespace
