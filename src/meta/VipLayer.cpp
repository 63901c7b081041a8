/*
 * Offers a daily gift in a popup that stays invisible until initData gets the network date. That
 * date decides between a claim button and a plain confirm button, and initVip2 builds the matching
 * view. A claim stores the date first, hides the popup and hands the goods to a RewardLayer, whose
 * callback finally removes the popup.
 */
#include "meta/VipLayer.h"
#include "bridge/SDKUtil.h"
#include "core/GoodsType.h"
#include "core/MyUtils.h"
#include "core/RewardLayer.h"
#include "core/SpinAnimation.h"
#include "core/TimeRecorder.h"
#include "engine/Log.h"
#include "engine/SkeletonNode.h"
#include "engine/Store.h"
#include "engine/ui/Button.h"
#include "meta/LevelScene.h"

using namespace eng;

namespace {
const char* kLastDateKey = "Vip_Reward_Last_Date";
}

VipLayer* VipLayer::create() { return makeRef<VipLayer>(); }

bool VipLayer::init() {
    if (!initPopup("VipLayer", "ui/vip_layer.csb", Entrance::Still)) return false;
    // Nothing shows before initData has judged the date.
    getLayout()->setVisible(false);
    // Lifts the layout above the skeleton, which initVip2 adds at order 1.
    reorderChild(getLayout(), 5);
    return true;
}

void VipLayer::initData(long date) {
    // Starts as taken; just a positive result of compareDate against the stored date opens the
    // gift. The date is kept as an int because getReward stores it with setInt.
    claimedToday = true;
    networkDate = int(date);
    if (TimeRecorder::compareDate(kLastDateKey, networkDate) > 0) claimedToday = false;
    initVip2();
    SDKUtil::getInstance()->addUserEvent("bonus", "vip_show");
}

void VipLayer::initVip2() {
    // The animation is optional: without its skeleton the buttons still work, and vipAnim is
    // tested before each later use.
    if (SkeletonData* data = SpinAnimation::getInstance()->getSkeletonData("exp_vip_game")) {
        vipAnim = SkeletonNode::create(data);
        vipAnim->setPosition(winSize.width / 2, winSize.height / 2);
        addChild(vipAnim, 1);
    } else {
        log("VipLayer: no skeleton exp_vip_game in the cache; the gift shows no animation");
    }
    Node* root = getLayout();
    root->setVisible(true);
    MyUtils::popLayer(root);
    onButton("Button_2", [this] { close(); });

    giftButton = find<Button>("Button_1");
    if (!giftButton) return;
    // Lets the button keep the size set below instead of taking that of its texture.
    giftButton->ignoreContentAdaptWithSize(false);
    // The same button serves both cases: already taken, it confirms and closes; otherwise it
    // claims. Picture, size, height and animation change with it.
    if (claimedToday) {
        giftButton->setPositionY(-320);
        giftButton->loadTextures("ui/vip/btn_ok.png", "ui/vip/btn_ok.png");
        giftButton->setContentSize(Size(305, 141));
        if (vipAnim) vipAnim->setAnimation(0, "animation2", false);
        onButton(giftButton, [this] { close(); }, Feedback::PopupLight);
    } else {
        giftButton->setPositionY(-300);
        if (vipAnim) vipAnim->setAnimation(0, "animation", false);
        giftButton->loadTextures("ui/vip/btn_claim1.png", "ui/vip/btn_claim1.png");
        giftButton->setContentSize(Size(297, 129));
        onButton(giftButton, [this] { getReward(); }, Feedback::PopupLight);
    }
}

void VipLayer::getReward() {
    SDKUtil::getInstance()->addUserEvent("bonus", "vip_reward");
    auto& store = Store::instance();
    // The date is written and flushed before the award appears, so leaving the game in between
    // does not open the gift again for the same date.
    store.setInt(kLastDateKey, networkDate);
    store.flush();
    setVisible(false);

    auto* reward = RewardLayer::create();
    reward->addGoods(GoodsType::Coin, kCoins);
    reward->addGoods(GoodsType::UnlimitedLifeMinutes, kUnlimitedMinutes);
    reward->addGoods(GoodsType::WheelTicket, 1);
    reward->initReward();
    // The VIP popup waits, hidden, until the award is claimed.
    reward->setCallBack([self = RefPtr<VipLayer>(this)] { self->removeFromParent(); });
    // The award goes on the map when there is one, else on this popup's parent. It cannot be a
    // child of the popup, which is hidden by now.
    Node* host = LevelScene::myLevelScene ? static_cast<Node*>(LevelScene::myLevelScene) : getParent();
    if (host) host->addChild(reward, 500);
}
