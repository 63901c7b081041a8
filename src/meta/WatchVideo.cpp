/*
 * Offers coins for a video and swaps itself for the award popup once the video was watched. init
 * resets the day's count, wires the buttons and calls watchVideo; the press calls playVideo with
 * the same type, and videoWatched leads to videoResult.
 */
#include "meta/WatchVideo.h"
#include "bridge/SDKUtil.h"
#include "core/GoodsType.h"
#include "core/RewardLayer.h"
#include "core/TimeRecorder.h"
#include "engine/Log.h"
#include "engine/Store.h"
#include "engine/ui/Button.h"
#include "level/GameScene.h"
#include "meta/LevelScene.h"

using namespace eng;

WatchVideo* WatchVideo::create() { return makeRef<WatchVideo>(); }

bool WatchVideo::init() {
    if (!initPopup("WatchVideo", "ui/freegold_1.csb", Entrance::PopIn)) return false;
    closeDelay = 0.01f;
    initData();
    initUi();
    SDKUtil::getInstance()->addUserEvent("bonus", "video_show");
    watchVideo(kVideoType);
    return true;
}

void WatchVideo::initData() {
    auto& store = Store::instance();
    // On the same date the stored count is read, 5 if there is none. On another date the new date
    // is recorded and the count goes back to 5.
    if (TimeRecorder::isSameDate("Map_Video_Last_Date")) {
        videoNum = store.getInt("Map_Video_Num", 5);
        return;
    }
    TimeRecorder::recordCurrentDate("Map_Video_Last_Date");
    store.setInt("Map_Video_Num", 5);
    store.flush();
    videoNum = 5;
}

void WatchVideo::initUi() {
    onButton("Button_2", [this] { close(); });
    videoButton = onButton("Button_1", [this] { playVideo(kVideoType); });
}

void WatchVideo::videoResult() {
    // Gone at once, the award in its place; "Map_Video_Num" stays as it is.
    removeFromParent();
    // The popup has left its parent and may be released, so the rest uses locals and statics, no
    // members. The map is preferred as host, then the running level.
    Node* host = LevelScene::myLevelScene;
    if (!host) host = GameScene::myGameScene;
    if (host) {
        auto* reward = RewardLayer::create();
        reward->addGoods(GoodsType::Coin, kCoins);
        reward->initReward();
        host->addChild(reward, 500);
    } else {
        log("WatchVideo: no map or level to show the coins on");
    }
    SDKUtil::getInstance()->addUserEvent("bonus", "video_shop_coin_5");
}
