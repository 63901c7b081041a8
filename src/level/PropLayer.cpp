/*
 * Sells boosters for coins in a popup that takes one of two forms. init leaves it empty, and the
 * first setTools call fills it for good: it stores the index, builds the coin bar, wires the
 * buttons and picks the pictures. A buy button compares the price with the coins in PropSystem,
 * then either opens the coin shop or moves coins into stock, saves, reports the spend and closes.
 * The bar shows shownCoin, a displayed number apart from the real balance, which only the in-level
 * form keeps moving towards it.
 */
#include "level/PropLayer.h"
#include "bridge/SDKUtil.h"
#include "core/GoodsType.h"
#include "core/PropSystem.h"
#include "core/RewardLayer.h"
#include "core/SpinAnimation.h"
#include "engine/Format.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/SkeletonNode.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "level/GameScene.h"
#include "meta/LevelScene.h"
#include "meta/ShopLayer.h"

using namespace eng;

namespace {

constexpr PropLayer::Offer kTools[3] = {{25, 1, "item1"}, {35, 1, "item2"}, {50, 1, "item3"}};
// Each row is price, amount and report name, indexed by booster. Three at once cost less than
// three singles: 40 against 45, 63 against 75 and 85 against 105.
constexpr PropLayer::Offer kOne[3] = {{15, 1, "out-item1"}, {25, 1, "out-item2"}, {35, 1, "out-item3"}};
constexpr PropLayer::Offer kThree[3] = {{40, 3, "out-item1"}, {63, 3, "out-item2"}, {85, 3, "out-item3"}};

// The buy buttons' pictures; null keeps the layout's.
constexpr const char* kToolPictures[3] = {nullptr, "ui/prop/btn_35.png", "ui/prop/btn_50.png"};
// The file names carry the prices of kOne at the same index, so a changed price there needs its
// picture changed too.
constexpr const char* kOnePictures[3] = {"ui/prop/btn_15.png", "ui/prop/btn_25.png", "ui/prop/btn_35.png"};
constexpr const char* kThreePictures[3] = {"ui/prop/btn_ze_40.png", "ui/prop/btn_ze_63.png",
                                           "ui/prop/btn_ze_85.png"};

// Keeps a table lookup in range: -1, the index of an unfilled popup, gives 0, and 7 gives 2.
int clampIndex(int i) { return i < 0 ? 0 : i > 2 ? 2 : i; }

void setPicture(Button* b, const char* picture) {
    if (b && picture) b->loadTextures(picture, picture);
}

} // namespace

PropLayer::Offer PropLayer::toolOffer(int tool) { return kTools[clampIndex(tool)]; }

PropLayer::Offer PropLayer::boosterOffer(int booster, bool three) {
    return three ? kThree[clampIndex(booster)] : kOne[clampIndex(booster)];
}

const CoinChase& PropLayer::coinChase() {
    // Built on the first call and then shared, so the ticks of updataCoin don't build the table
    // anew.
    static const CoinChase chase{{{1000, 200}, {500, 100}, {100, 20}, {50, 5}, {5, 2}}, 1, 5};
    return chase;
}

PropLayer* PropLayer::create() { return makeRef<PropLayer>(); }

bool PropLayer::init() {
    if (!initPopup("PropLayer", "ui/prop_layer_1.csb", Entrance::Fit)) return false;
    callback = nullptr;
    // Not reached: no screen asks for this video type.
    watchVideo(kCoinsVideo);
    return true;
}

void PropLayer::setTools(int tool) {
    // A second fill would add another coin bar and skeleton over the first, so later calls of
    // either form return here.
    if (filled_) return;
    filled_ = true;
    if (tool < 0 || tool > 2) {
        log("booster shop: there is no in-level tool %d; showing tool 1", tool + 1);
        tool = clampIndex(tool);
    }
    index = tool;
    preLevel = false;
    initTop();
    // Twenty ticks a second let the shown number follow coins spent here or gained while the popup
    // is open.
    schedule([this](float dt) { updataCoin(dt); }, 0.05f, "updataCoin");

    onButton("Button_2", [this] { removeFromParent(); });
    onButton("Button_1", [this] { buyTool(); });
    // The tool offer sells one at a time.
    if (Node* three = find("Button_3")) three->setVisible(false);
    dressOffer("exp_prop", tool);
    setPicture(find<Button>("Button_1"), kToolPictures[tool]);
}

void PropLayer::setTools(int booster, std::function<void(int)> bought) {
    if (filled_) return;
    filled_ = true;
    if (booster < 0 || booster > 2) {
        log("booster shop: there is no pre-level booster %d; showing booster 1", booster + 1);
        booster = clampIndex(booster);
    }
    index = booster;
    preLevel = true;
    // The bar keeps the count it opened with.
    initTop();
    callback = std::move(bought);
    SDKUtil::getInstance()->addUserEvent("bonus", format("out_prop_show_%d", booster));

    // While the popup is hidden, the close button does nothing.
    onButton("Button_2", [this] {
        if (isVisible()) removeFromParent();
    });
    onButton("Button_1", [this] { buyBoosters(false); });
    onButton("Button_3", [this] { buyBoosters(true); });
    dressOffer("exp_prop_out", booster);
    setPicture(find<Button>("Button_1"), kOnePictures[booster]);
    setPicture(find<Button>("Button_3"), kThreePictures[booster]);
}

void PropLayer::dressOffer(const char* skeleton, int animation) {
    offerSkeleton = SkeletonNode::create(SpinAnimation::getInstance()->getSkeletonData(skeleton));
    if (!offerSkeleton || !getLayout()) return;
    offerSkeleton->setPosition(0, 50);
    // Animations are named from 1 and indices run from 0, so booster 2 plays "animation3". Without
    // the skeleton the offer still sells.
    offerSkeleton->setAnimation(0, format("animation%d", animation + 1), false);
    getLayout()->addChild(offerSkeleton, -1);
}

void PropLayer::initTop() {
    coinBar = Button::create("level/top_tiao_2.png");
    coinBar->setName("coinBar");
    coinBar->setPosition(winSize.width - 170, winSize.height - 60);
    addChild(coinBar, 100);
    Size bar = coinBar->getContentSize();
    auto* add = Sprite::create("level/add.png");
    add->setPosition(260, bar.height / 2);
    coinBar->addChild(add, 2);
    // Starting at the real balance means that the number has nothing to chase when the popup
    // opens.
    shownCoin = PropSystem::getInstance()->coin;
    coinLabel = Label::createWithTTF(format("%d", shownCoin), "fonts/PoetsenOne-Regular.ttf", 38);
    coinLabel->setName("coinLabel");
    coinLabel->setPosition(165, bar.height / 2 + 8);
    coinBar->addChild(coinLabel, 10);
    onButton(coinBar, [] { openCoinShop(); }, Feedback::ScreenLight);
}

void PropLayer::updataCoin(float) {
    // Once the shown number has caught up, next gives it back unchanged and the label isn't
    // touched.
    int next = coinChase().next(shownCoin, PropSystem::getInstance()->coin);
    if (next == shownCoin) return;
    shownCoin = next;
    if (coinLabel) coinLabel->setString(format("%d", shownCoin));
}

void PropLayer::openCoinShop() {
    // The shop hangs on the scene and not on this popup, so closing the popup doesn't take it
    // along.
    Node* host = GameScene::myGameScene ? static_cast<Node*>(GameScene::myGameScene)
                                        : static_cast<Node*>(LevelScene::myLevelScene);
    if (!host) {
        log("booster shop: no level or map to show the coin shop on");
        return;
    }
    if (auto* shop = ShopLayer::create()) host->addChild(shop, kShopZ, kShopTag);
}

void PropLayer::buyTool() {
    // Reported on each press, even when the coins don't suffice.
    SDKUtil::getInstance()->addUserEvent("bonus", format("prop_buy_%d", index));
    Offer offer = toolOffer(index);
    auto* stock = PropSystem::getInstance();
    // An exact balance is enough: 25 coins buy tool 0 and leave 0.
    if (stock->coin < offer.price) {
        openCoinShop();
        return;
    }
    stock->coin -= offer.price;
    if (index == 0) stock->addTool1(offer.amount);
    if (index == 1) stock->addTool2(offer.amount);
    if (index == 2) stock->addTool3(offer.amount);
    // Saved after both the coins and the stock have changed, so the two are stored together.
    stock->SaveData();
    SDKUtil::getInstance()->FireSpendCurrency(offer.item, "coin", offer.price);
    // Stays last, because leaving the parent may free this popup.
    removeFromParent();
}

void PropLayer::buyBoosters(bool three) {
    SDKUtil::getInstance()->addUserEvent("bonus", format("prop_buy_out_%d", index));
    Offer offer = boosterOffer(index, three);
    auto* stock = PropSystem::getInstance();
    if (stock->coin < offer.price) {
        openCoinShop();
        return;
    }
    stock->coin -= offer.price;
    if (index == 0) stock->addOutTool1(offer.amount);
    if (index == 1) stock->addOutTool2(offer.amount);
    if (index == 2) stock->addOutTool3(offer.amount);
    stock->SaveData();
    SDKUtil::getInstance()->FireSpendCurrency(offer.item, "coin", offer.price);
    // The callback is the opener's code and may remove this popup. The extra reference keeps it
    // alive until the function returns, so the removal below still has a valid object.
    RefPtr<PropLayer> keep(this);
    if (callback) callback(index);
    removeFromParent();
}

// Not reached: no screen asks for video type 13.
void PropLayer::videoWatched(VideoType type) {
    if (type != kCoinsVideo || !getParent()) return;
    auto* reward = RewardLayer::create();
    if (!reward) return;
    // The goods go in before initReward is called, and the finished layer is then added to this
    // popup's parent.
    reward->addGoods(GoodsType::Coin, 5);
    reward->initReward();
    getParent()->addChild(reward, 500);
}
