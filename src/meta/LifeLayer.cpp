/*
 * Offers a refill of lives for coins or for a video, within a daily number of videos. Opening the
 * screen first settles the day's count, since the buttons are laid out from it. Both ways of
 * paying save their cost before they meet in one reward, whose callback closes the screen. Closing
 * by the button is kept apart from closing after a reward, because only the first may lead on to
 * the event invitation.
 */
#include "meta/LifeLayer.h"
#include "bridge/SDKUtil.h"
#include "core/AudioUtils.h"
#include "core/GoodsType.h"
#include "core/MyUtils.h"
#include "core/PropSystem.h"
#include "core/RewardLayer.h"
#include "core/TimeRecorder.h"
#include "engine/Log.h"
#include "engine/SkeletonNode.h"
#include "engine/Store.h"
#include "engine/ui/Button.h"
#include "level/GameScene.h"
#include "meta/CachedSkeleton.h"
#include "meta/LevelScene.h"
#include "meta/ShopLayer.h"

using namespace eng;

LifeLayer* LifeLayer::create() { return makeRef<LifeLayer>(); }

bool LifeLayer::init() {
    if (!initPopup("LifeLayer", "ui/life_layer.csb", Entrance::PopIn)) return false;
    closeDelay = 0.01f;
    closedByButton = false;
    initData();
    initUi();
    SDKUtil::getInstance()->addUserEvent("bonus", "life_show");
    watchVideo(kVideoType);
    return true;
}

void LifeLayer::initData() {
    auto& store = Store::instance();
    // On the same day the stored count is used, full if missing. On a new day the date and a full
    // count are written together, so opening the screen again does not refill it.
    if (TimeRecorder::isSameDate("Life_Video_Last_Date")) {
        videoNum = store.getInt("Life_Video_Num", kVideosPerDay);
        return;
    }
    TimeRecorder::recordCurrentDate("Life_Video_Last_Date");
    store.setInt("Life_Video_Num", kVideosPerDay);
    store.flush();
    videoNum = kVideosPerDay;
}

void LifeLayer::initUi() {
    liveAnim = CachedSkeleton::make("live_exp", "LifeLayer");
    if (liveAnim) {
        liveAnim->setPosition(0, -100);
        liveAnim->setAnimation(0, "animation", false);
        liveAnim->addAnimation(0, "animation2", true);
        getLayout()->addChild(liveAnim, -1);
    }
    onButton("Button_2", [this] {
        closedByButton = true;
        close();
    });
    onButton("Button_1", [this] { buyLives(); });
    // The video is offered only with a try left today and a video ready at this moment; the choice
    // is made once, when the screen is built.
    hasVideo(videoNum >= 1 && SDKUtil::getInstance()->hasVideo() ? 1 : 0);
}

void LifeLayer::hasVideo(int available) {
    auto* video = find<Button>("Button_3");
    if (available == 1) {
        if (!video) {
            log("LifeLayer: no Button_3 for the video");
            return;
        }
        MyUtils::videoGuang(video, "ui/life/refullfree.png", 0, 1);
        onButton(video, [this] { playVideo(kVideoType); }, Feedback::ScreenLight);
        return;
    }
    // Without a video the coin button moves to the middle, and the video button, if the layout has
    // one, is hidden.
    if (auto* coins = find("Button_1")) coins->setPositionX(0);
    if (video) video->setVisible(false);
}

void LifeLayer::buyLives() {
    auto* sdk = SDKUtil::getInstance();
    sdk->addUserEvent("bonus", "life_buy");
    auto* stock = PropSystem::getInstance();
    // Having exactly the price is enough. The coins are taken and saved before the reward is
    // shown, and the refill is 5 lives against 1 for a video.
    if (stock->coin >= kRefillCost) {
        AudioUtils::playSound("music/get_life.mp3");
        stock->coin -= kRefillCost;
        stock->SaveData();
        sdk->FireSpendCurrency("item_life", "coin", kRefillCost);
        award(5);
        return;
    }
    // Short of coins: the shop opens over the screen, which stays.
    Node* host = LevelScene::myLevelScene;
    // The map is preferred as host, and the level scene serves when there is no map.
    if (!host) host = GameScene::myGameScene;
    if (!host) {
        log("LifeLayer: no map or level to open the coin shop on");
        return;
    }
    if (auto* shop = ShopLayer::create()) host->addChild(shop, 500, 10001);
}

void LifeLayer::videoResult() {
    auto& store = Store::instance();
    // The try is used up and saved before the reward appears: 3 left becomes 2 even if the screen
    // goes before the reward is finished.
    --videoNum;
    store.setInt("Life_Video_Num", videoNum);
    store.flush();
    AudioUtils::playSound("music/get_life.mp3");
    SDKUtil::getInstance()->addUserEvent("bonus", "life_video_success");
    award(1);
}

void LifeLayer::award(int lives) {
    auto* reward = RewardLayer::create();
    reward->addGoods(GoodsType::Life, lives);
    reward->initReward();
    // A refill always closes the screen, so one opening grants one refill.
    reward->setCallBack([this] { close(); });
    addChild(reward, 500);
}

void LifeLayer::closed() {
    // The flag is set only by Button_2, so a close from the reward's callback ends here, as does
    // any close on the map with no level scene.
    if (!GameScene::myGameScene || !closedByButton) return;
    auto& store = Store::instance();
    if (store.getInt("life", 0) != 0 || store.getInt("maxlevel", 1) < 46 || store.getInt("carnival-ticket", 0) < 1)
        return;
    // Out of lives inside a level with a ticket: the event is offered instead.
    if (!LevelScene::showEventInvitation) {
        log("LifeLayer: the event invitation is not built yet; none opens");
        return;
    }
    // The map's queued request is dropped only when the invitation was really shown here, so the
    // player is not asked twice; otherwise it stays for popJnhLayer.
    if (LevelScene::showEventInvitation(GameScene::myGameScene, 5000, 2))
        SDKUtil::getInstance()->popJnhRequest = false;
}
