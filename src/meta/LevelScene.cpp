// The map scene itself: its class-wide state, the order in which a visit is
// built, the background and the road, the two ticks, the observers and the
// free-coins icon. The top bar and the drawer are in LevelSceneTop.cpp, the
// feature icons in LevelSceneIcons.cpp, the automatic popups and the polling in
// LevelScenePopups.cpp.
#include "meta/LevelScene.h"
#include "bridge/SDKUtil.h"
#include "core/AudioUtils.h"
#include "core/GoodsType.h"
#include "core/PropSystem.h"
#include "core/RewardLayer.h"
#include "core/TargetUtils.h"
#include "core/TimeRecorder.h"
#include "engine/Format.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Notifications.h"
#include "engine/SkeletonNode.h"
#include "engine/Sprite.h"
#include "engine/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "level/GameScene.h"
#include "level/JumpScene.h"
#include "meta/LevelScroll.h"
#include "modes/event/Carnival.h"

using namespace eng;

int LevelScene::curLevel = 1;
int LevelScene::MAX_LEVEL = 500;
LevelScene* LevelScene::myLevelScene = nullptr;
bool LevelScene::popLayer = false;
bool LevelScene::rewarding = false;
bool LevelScene::g_bringBoots[3] = {false, false, false};
int LevelScene::freeBoots = 0;
bool LevelScene::g_gameRate = false;
std::function<Node*(Node*, int, int)> LevelScene::showEventInvitation;
LevelScene::ModePopup LevelScene::showCastingUnlock;
LevelScene::ModePopup LevelScene::showCastingMainLayer;
LevelScene::ModePopup LevelScene::showAutomaticLayer;
LevelScene::ModePopup LevelScene::showNewWorldLayer;

// The map's counter closes big gaps fast and the last few coins in steps of 5.
const CoinChase LevelScene::kCoinChase{{{1000, 200}, {500, 100}, {100, 20}, {50, 10}, {10, 5}}, 0, 0};

Scene* LevelScene::createScene() {
    auto* scene = Scene::create();
    if (!scene) return nullptr;
    scene->setName("LevelScene");
    if (auto* layer = create()) scene->addChild(layer);
    return scene;
}

LevelScene* LevelScene::create() { return makeRef<LevelScene>(); }

LevelScene::~LevelScene() {
    Notifications::instance().removeObserver(this, SDKUtil::kGetDateResult);
    // A newer map layer may already have taken the pointer.
    if (myLevelScene == this) myLevelScene = nullptr;
}

bool LevelScene::init() {
    // The layer, its name and window size, and the back key (backPressed, empty).
    if (!initScreen("LevelScene")) return false;
    GameScene::myGameScene = nullptr;
    Carnival::m_isPlay = false;
    Carnival::m_playNext = false;
    networkOk = false;
    popLayer = false;

    watchVideo(kVideoType);
    Notifications::instance().addObserver(this, SDKUtil::kGetDateResult, [this](void*) { getDate(); });

    MAX_LEVEL = TargetUtils::Max_Levels;
    myLevelScene = this;

    maxLevel = Store::instance().getInt("maxlevel", 1);
    AudioUtils::playLevelMusic();

    touchBlocker = Layout::create();
    touchBlocker->setName("touchBlocker");
    touchBlocker->setContentSize(winSize);
    touchBlocker->setOpacity(0);
    touchBlocker->setTouchEnabled(false);
    addChild(touchBlocker, kBlockerZ);

    // The automatic popups are decided here, in this order.
    showDaily();
    initSpin();
    initJnh();
    initGift();
    initScroll();
    initSetting();
    initTop();
    initVideo();
    initVip();
    initCard();
    // Reopens the timed mode's popup after a timed level, so before the type is reset.
    initCasting();
    initAutomatic();
    initNewWorld();
    GameScene::g_sceneType = GameScene::kNormal;

    schedule([this](float dt) { updata(dt); }, kLivesTick, "updata");
    schedule([this](float dt) { updataCoin(dt); }, kCoinTick, "updataCoin");
    JumpScene::enterUi(this);
    return true;
}

void LevelScene::onEnter() {
    ScreenLayer::onEnter();
    JumpScene::releaseUnuserCache();
}

void LevelScene::onExit() {
    ScreenLayer::onExit();
    Store::instance().setInt("week-time", 0);
    TimeRecorder::recordCurrentDate("WeekRecordDate");
    TimeRecorder::recordCurrentTime("WeekRecordTime");
}

void LevelScene::initScroll() {
    const float w = winSize.width, h = winSize.height;
    auto* bg = Sprite::create("level/bg1.png");
    bg->setPosition(w / 2, h / 2);
    bg->setScale(w > 720 ? w / 720 * 2 : 2);
    addChild(bg, -1000);

    // The level road, its bottom centre on the screen's, scaled to the width.
    if (auto* road = LevelScroll::create()) {
        road->setAnchorPoint({0.5f, 0});
        road->setScale(w / 720 * 0.78f);
        addChild(road, 0);
    }
}

void LevelScene::updataCoin(float) {
    int next = kCoinChase.next(shownCoin, PropSystem::getInstance()->coin);
    if (next != shownCoin) {
        shownCoin = next;
        if (coinLabel) coinLabel->setString(format("%d", shownCoin));
    }
    auto* sdk = SDKUtil::getInstance();
    if (sdk->popGiftRequest) popGiftLayer();
    if (sdk->popJnhRequest) popJnhLayer();
}

void LevelScene::getDate() {
    int time = SDKUtil::getInstance()->networkTime;
    networkOk = time != 0 && time != SDKUtil::kNoNetworkTime;
    if (networkOk) log("network time : %d", time);
    else log("Failed to get network time!!");
}

void LevelScene::setSpinCount(int count) {
    if (!spinCountLabel) {
        log("map: no wheel icon to show %d spins on", count);
        return;
    }
    if (count < 1) {
        if (auto* dot = spinCountLabel->getParent()) dot->setVisible(false);
        return;
    }
    spinCountLabel->setString(format("%d", count));
}

// ---- the free-coins icon

void LevelScene::initVideo() {
    auto& store = Store::instance();
    if (!TimeRecorder::isSameDate("Map_Video_Last_Date")) {
        TimeRecorder::recordCurrentDate("Map_Video_Last_Date");
        store.setInt("Map_Video_Num", kVideosPerDay);
        store.flush();
        mapVideoNum = kVideosPerDay;
    } else {
        mapVideoNum = store.getInt("Map_Video_Num", kVideosPerDay);
    }
    if (mapVideoNum > 0 && maxLevel > 22) hasVideo(SDKUtil::getInstance()->hasVideo() ? 1 : 0);
}

bool LevelScene::hasVideo(int available) {
    if (available != 1) return true;
    Node* node = iconNode(winSize.width - 80, 680);
    videoButton = iconButton(node, "video_free", "xiang_ani", "level/icon_text_free.png");
    if (auto* anim = dynamic_cast<SkeletonNode*>(videoButton->getChildByName("video_freeAnim")))
        anim->setAnimation(0, "animation", true);
    onButton(videoButton, [this] {
        // Gone for the rest of the visit, watched or not.
        videoButton->setVisible(false);
        playVideo(kVideoType);
    });
    return true;
}

void LevelScene::videoWatched(VideoType type) {
    if (type == kVideoType) videoResult();
}

void LevelScene::videoResult() {
    AudioUtils::playSound("music/get_coin.mp3");
    --mapVideoNum;
    auto& store = Store::instance();
    store.setInt("Map_Video_Num", mapVideoNum);
    store.flush();
    auto* reward = RewardLayer::create();
    reward->addGoods(GoodsType::Coin, kVideoCoins);
    reward->initReward();
    addChild(reward, kPopupZ);
    SDKUtil::getInstance()->addUserEvent("bonus", "video_map");
}
