/*
 * Pays a coin reward once and then brings up the win screen. init asks a single time whether a
 * video is ready, and that answer fixes both the layout and the buttons. The claims and the
 * watched video all end in award, which a flag lets through once; claiming its popup closes this
 * screen, and closed puts the WinLayer on the level.
 */
#include "level/MasterReward.h"
#include "bridge/SDKUtil.h"
#include "core/AudioUtils.h"
#include "core/GoodsType.h"
#include "core/RewardLayer.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "level/GameScene.h"
#include "level/WinLayer.h"
#include "meta/LevelScene.h"

using namespace eng;

MasterReward* MasterReward::create() { return makeRef<MasterReward>(); }

bool MasterReward::init() {
    withVideo = SDKUtil::getInstance()->hasVideo();
    if (!initPopup("MasterReward", withVideo ? "ui/freegold_2.csb" : "ui/freegold_3.csb", Entrance::PopIn))
        return false;
    // The level is over: a return from the background must not pause it.
    if (GameScene::myGameScene) GameScene::myGameScene->gameState = GameScene::kWon;
    if (withVideo) {
        claimButton = onButton("Button_1", [this] { getReward2(); });
        videoButton = onButton("Button_3", [this] { playVideo(kVideo); });
    } else {
        claimButton = onButton("Button_1", [this] { getReward1(); });
    }
    SDKUtil::getInstance()->addUserEvent("bonus", "video_show");
    watchVideo(kVideo);
    return true;
}

void MasterReward::getReward1() { award({{GoodsType::Coin, kCoinsWithoutVideo}}); }

void MasterReward::getReward2() { award({{GoodsType::Coin, kCoinsBesideVideo}}); }

void MasterReward::videoWatched(VideoType type) {
    if (type == kVideo) videoResult();
}

void MasterReward::videoResult() {
    // Tested here as well as in award, so that a video reported after a claim is not logged as a
    // reward.
    if (awarding_) return;
    award({{GoodsType::Coin, kVideoCoins}, {GoodsType::UnlimitedLifeMinutes, kVideoLifeMinutes}});
    SDKUtil::getInstance()->addUserEvent("bonus", "video_hard");
}

void MasterReward::award(std::initializer_list<std::pair<int, int>> goods) {
    if (awarding_) return;
    // Set before anything is created: the first claim or video wins, and later ones pay nothing.
    awarding_ = true;
    if (claimButton) claimButton->setTouchEnabled(false);
    if (videoButton) videoButton->setTouchEnabled(false);
    auto* reward = RewardLayer::create();
    if (!reward) {
        log("MasterReward: the award popup could not be made; the screen goes without it");
        close();
        return;
    }
    for (const auto& g : goods) reward->addGoods(g.first, g.second);
    reward->initReward();
    // The award popup hangs on another node, so its callback holds a reference that keeps this
    // screen alive until the claim.
    RefPtr<MasterReward> self(this);
    reward->setCallBack([self] { self->close(); });
    // Inside a level there is no map: the award stands on the level, above this screen.
    Node* host = LevelScene::myLevelScene ? static_cast<Node*>(LevelScene::myLevelScene)
                                          : static_cast<Node*>(GameScene::myGameScene);
    if (!host) host = getParent();
    if (host) host->addChild(reward, 500);
}

void MasterReward::closed() {
    GameScene* level = GameScene::myGameScene;
    if (!level) return;
    AudioUtils::playWinMusic();
    if (WinLayer* win = WinLayer::create()) {
        win->setData(3, 100);
        level->addChild(win, 100);
    }
}
