// The sale offers (super sale, special offer, the unreached sale popup) and the
// remove-ads offer: their banners, their closes and the map's one-popup flag.
#include "MetaFixture.h"
#include "core/GameApp.h"
#include "engine/SkeletonNode.h"
#include "engine/Sprite.h"
#include "meta/GameWiring.h"
#include "meta/RemoveAdLayer.h"
#include "meta/SaleLayer.h"
#include "meta/SpecialOffer.h"
#include "meta/SuperLayer.h"
#include <functional>

using namespace eng;

namespace {

// Opens each offer over a map or a level, taps its close button and follows two things: when the
// popup leaves its parent and when LevelScene::popLayer goes back to false. The moment differs by
// popup, so the waits around each tap are part of what is tested. The tests raise the flag
// themselves before closing, because a flag that was never up would prove nothing. Banners come
// from the skeleton cache that the fixture fills, and one test empties it first. The last test
// covers the hook through which core code gets the remove-ads offer.
class Offers : public test::MetaTest {};

// One row for each offer. `make` is a function so that the popup is created inside the loop, after
// that row's map; `first` plays once and `loop` follows it.
struct OfferCase {
    const char* name;
    std::function<OfferPopup*()> make;
    const char* first;
    const char* loop;
};

TEST_F(Offers, EachOfferPlaysItsOwnBannerAndItsCloseClearsTheFlag) {
    const OfferCase cases[] = {
        {"SuperLayer", [] { return SuperLayer::create(); }, "super sale1", "super sale2"},
        {"SpecialOffer", [] { return SpecialOffer::create(); }, "special sale1", "special sale2"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        LevelScene* m = map();
        OfferPopup* offer = c.make();
        ASSERT_NE(offer, nullptr);
        EXPECT_EQ(offer->getName(), c.name);
        EXPECT_EQ(offer->getLayoutName(), "ui/sale_layer.csb");
        m->addChild(offer, 500, 10005);
        LevelScene::popLayer = true;
        SkeletonNode* anim = offer->saleAnim;
        ASSERT_NE(anim, nullptr);
        EXPECT_EQ(anim->getParent(), offer->getLayout());
        EXPECT_EQ(anim->getLocalZOrder(), -1);
        EXPECT_EQ(anim->getPosition(), Vec2(0, 50));
        EXPECT_EQ(anim->getCurrentAnimation(0), c.first);
        // Long enough for the first animation to end and the looping one to take over.
        seconds(1.1);
        EXPECT_EQ(anim->getCurrentAnimation(0), c.loop);

        // Closing takes the popup off the map, which may hold the last reference; this one lets
        // the checks below still read it.
        RefPtr<OfferPopup> keep = offer;
        tap(offer, "Button_2");
        // The flag goes with the popup, at the end of its pop-out.
        seconds(0.2);
        // Shortly after the tap the backdrop is already clear, but the popup is still attached and
        // the flag still up; 0.3 s later both are gone.
        EXPECT_TRUE(LevelScene::popLayer);
        EXPECT_NE(offer->getParent(), nullptr);
        EXPECT_EQ(offer->bgSprite->getOpacity(), 0) << "the backdrop faded in 0.1 s";
        seconds(0.3);
        EXPECT_FALSE(LevelScene::popLayer);
        EXPECT_EQ(offer->getParent(), nullptr);
        // The next row starts with a map of its own.
        m->removeFromParent();
        frames(1);
    }
}

TEST_F(Offers, WhileAnOfferIsUpNothingBelowTakesATouch) {
    LevelScene* m = map();
    int taps = 0;
    auto* below = Button::create("level/iconbtn.png");
    below->setPosition(360, 900);
    below->addClickEventListener([&](Ref*) { ++taps; });
    m->addChild(below);
    m->addChild(SuperLayer::create(), 500, 10001);
    seconds(0.5);
    // The touch is sent to a point on the screen and not to the button, so the offer lying over
    // that point gets it first.
    tap(below);
    EXPECT_EQ(taps, 0);
}

TEST_F(Offers, AMissingBannerSkeletonCostsOnlyTheAnimation) {
    // This comes before the popups are made because they look up the skeleton while being created:
    // saleAnim is read straight after create().
    SpinAnimation::getInstance()->destroy();
    LevelScene::popLayer = true;
    // A braced list needs a single element type, hence the casts to the common base.
    for (OfferPopup* offer : {static_cast<OfferPopup*>(SuperLayer::create()),
                              static_cast<OfferPopup*>(SpecialOffer::create())}) {
        ASSERT_NE(offer, nullptr);
        EXPECT_EQ(offer->saleAnim, nullptr);
        scene()->addChild(offer, 500);
    }
    EXPECT_TRUE(logged("SuperLayer: the skeleton exp_sale is not in the cache"));
    EXPECT_TRUE(logged("SpecialOffer: the skeleton exp_sale is not in the cache"));
    auto* sale = SaleLayer::create();
    ASSERT_NE(sale, nullptr);
    EXPECT_EQ(sale->saleAnim, nullptr);
}

TEST_F(Offers, TheSalePopupStandsAtOnceAndClearsTheFlagWhenItStartsClosing) {
    // Narrowed before the popup exists, so that the scale it is created with shows the effect.
    stage().setFrameSize(540, 1280);
    LevelScene* m = map();
    SaleLayer* sale = SaleLayer::create();
    ASSERT_NE(sale, nullptr);
    m->addChild(sale, 500);
    frames(1);
    // No pop-in: at its narrow-window scale from the start.
    EXPECT_FLOAT_EQ(sale->getLayout()->getScale(), 0.75f);
    EXPECT_EQ(sale->saleAnim->getCurrentAnimation(0), "Totems1");
    seconds(1.1);
    EXPECT_EQ(sale->saleAnim->getCurrentAnimation(0), "Totems2");

    LevelScene::popLayer = true;
    RefPtr<SaleLayer> keep = sale;
    tap(sale, "Button_2");
    // Already false when tap() returns, while the popup is still attached. The super sale and the
    // special offer keep the flag until they are gone.
    EXPECT_FALSE(LevelScene::popLayer);
    EXPECT_NE(sale->getParent(), nullptr);
    seconds(0.5);
    EXPECT_EQ(sale->getParent(), nullptr);
}

TEST_F(Offers, TheRemoveAdsOfferClosesAtOnceAndClearsTheFlag) {
    GameScene* g = level();
    auto* offer = RemoveAdLayer::create();
    ASSERT_NE(offer, nullptr);
    // Asked before addChild(), after which the level finds the popup under the name welcome_back.
    EXPECT_EQ(offer->getName(), "RemoveAdLayer");
    g->addChild(offer, 500, "welcome_back");
    LevelScene::popLayer = true;
    seconds(0.5);
    EXPECT_EQ(g->getChildByName("welcome_back"), offer);
    RefPtr<RemoveAdLayer> keep = offer;
    tap(offer, "Button_4");
    // No wait after the tap: the popup is gone within the frames that tap() itself runs, so
    // without `keep` the pointer could be dangling here.
    EXPECT_EQ(offer->getParent(), nullptr);
    EXPECT_FALSE(LevelScene::popLayer);
    EXPECT_EQ(g->gameState, GameScene::kPlaying) << "the level goes on as it was";
}

TEST_F(Offers, TheGameHandsCoreTheRealRemoveAdsOffer) {
    // Emptied first, so that a maker found afterwards can only come from install(). It is static
    // and is emptied again at the end, so that it does not reach into other tests.
    GameApp::makeRemoveAdOffer = nullptr;
    GameWiring::install();
    ASSERT_TRUE(GameApp::makeRemoveAdOffer);
    Node* offer = GameApp::makeRemoveAdOffer();
    EXPECT_NE(dynamic_cast<RemoveAdLayer*>(offer), nullptr);
    GameApp::makeRemoveAdOffer = nullptr;
}

} // namespace
