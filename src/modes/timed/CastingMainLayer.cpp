/*
 * Offers three stages and decides whether a start is free, paid in coins or granted by a video.
 * Per-stage counts live in the store: initData clears them on a new day and reads them, and initUi
 * builds the buttons from them, so it has to run second. A press goes through startPressed, which
 * charges the fee, or through watchPressed and videoResult, which do not. Both end in onStart,
 * which records a pending entry and the stage number for the level and then changes the scene.
 */
#include "modes/timed/CastingMainLayer.h"
#include "bridge/SDKUtil.h"
#include "core/MyUtils.h"
#include "core/PropSystem.h"
#include "core/TimeRecorder.h"
#include "engine/Format.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/Stage.h"
#include "engine/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "level/GameScene.h"
#include "level/JumpScene.h"
#include "meta/ShopLayer.h"
#include <algorithm>

using namespace eng;

namespace {

constexpr const char* kLastDate = "Casting_Last_Date";

// Stages are 0 to 2 in this class but 1 to 3 in the keys; the plays and pending keys are also
// written by CastingGame under the same names.
std::string playsKey(int stage) { return format("Casting-lv-%d", stage + 1); }
std::string videoKey(int stage) { return format("Casting-video-%d", stage + 1); }
std::string pendingKey(int stage) { return format("Casting-use-video-%d", stage + 1); }

} // namespace

CastingMainLayer* CastingMainLayer::create() { return makeRef<CastingMainLayer>(); }

int CastingMainLayer::feeFor(int plays) {
    if (plays <= 0) return 0;
    static constexpr int fees[4] = {35, 45, 55, 65};
    // One play gives 35 and two give 45; from the fourth on the index stays at 3, so the fee stays
    // at 65.
    return fees[std::min(plays, 4) - 1];
}

std::string CastingMainLayer::faceFor(int plays) {
    if (plays <= 0) return "";
    // The fee is part of the picture's name, so two plays load btn_45.png and a changed fee needs
    // a picture to match.
    return format("casting/main/btn_%d.png", feeFor(plays));
}

bool CastingMainLayer::init() {
    if (!initPopup("CastingMainLayer", "casting/main_layer.csb", Entrance::PopIn)) return false;
    watchVideo(kVideoType);
    initData();
    initUi();
    return true;
}

void CastingMainLayer::initData() {
    auto& store = Store::instance();
    // The date is recorded inside this branch, so the reset runs once a day; it also drops an
    // entry still pending from the day before.
    if (!TimeRecorder::isSameDate(kLastDate)) {
        TimeRecorder::recordCurrentDate(kLastDate);
        for (int i = 0; i < 3; ++i) {
            store.setInt(playsKey(i), 0);
            store.setInt(videoKey(i), 0);
            store.setBool(pendingKey(i), false);
        }
        store.flush();
    }
    for (int i = 0; i < 3; ++i) {
        plays[i] = store.getInt(playsKey(i), 0);
        videoEntries[i] = store.getInt(videoKey(i), 0);
        entryPending[i] = store.getBool(pendingKey(i), false);
        watchButtons[i] = nullptr;
    }
}

void CastingMainLayer::initUi() {
    const int maxLevel = Store::instance().getInt("maxlevel", 1);
    Node* root = getLayout();

    auto* bg = Sprite::create("casting/main/bg.png");
    bg->setPosition(winSize.width / 2, winSize.height / 2);
    if (winSize.width > 720) bg->setScale(winSize.width / 720);
    addChild(bg, 0);
    // The panel stands over the mode's picture.
    root->setLocalZOrder(1);

    onButton("Button_4", [this] { close(); });
    for (int i = 0; i < 3; ++i) {
        startButtons[i] = onButton(format("Button_%d", i + 1), [this, i] { startPressed(i); });
    }

    for (int i = 0; i < 3; ++i) {
        Button* start = startButtons[i];
        // A stage not yet played, or one with a pending entry, starts without a fee and so keeps
        // the layout's face and gets no video offer.
        if (!start || entryPending[i] || plays[i] < 1) continue;
        if (videoEntries[i] == 0) hasVideo(SDKUtil::getInstance()->hasVideo() ? 1 : 0, i);
        std::string face = faceFor(plays[i]);
        start->loadTextures(face, face);
        // Three plays mean the 55 coin face, which is given a fixed size; adapting to the texture
        // is switched off first so that this size holds.
        if (plays[i] == 3) {
            start->ignoreContentAdaptWithSize(false);
            start->setContentSize({130, 70});
        }
    }

    // Stage 1 is always open; 2 from "maxlevel" 80, 3 from 150.
    auto hide = [this](const char* name) {
        if (Node* n = find(name)) n->setVisible(false);
    };
    // At "maxlevel" 79 both locks stay, at 100 only the second does, and at 150 both are gone.
    if (maxLevel < kStage2Level) {
        hide("Button_2");
        hide("Button_3");
    } else {
        hide("lock1_8");
        if (maxLevel < kStage3Level) hide("Button_3");
        else hide("lock2_9");
    }

    countdownLabel = find<Text>("Text_4");
    // Taken from the seconds of the day already gone: ten seconds before midnight this is 10.
    secondsLeft = 86400 - TimeRecorder::getCurTime();
    showCountdown();
    schedule([this](float dt) { updata(dt); }, 1.0f, "updata");
}

void CastingMainLayer::showCountdown() {
    if (!countdownLabel) return;
    // Past midnight the popup keeps counting, but the label stops at zero.
    int s = std::max(secondsLeft, 0);
    // 3725 seconds show as "01:02:05": the remainder 125 is taken before the division by 60.
    countdownLabel->setString(format("%02d:%02d:%02d", s / 3600, s % 3600 / 60, s % 60));
}

void CastingMainLayer::updata(float) {
    --secondsLeft;
    showCountdown();
}

int CastingMainLayer::hasVideo(int available, int i) {
    // Without a start button there is no place to put the offer, so nothing is built.
    if (available != 1 || i < 0 || i > 2 || !startButtons[i]) return 0;
    Button* start = startButtons[i];
    start->setPositionY(kStartYWithVideo);
    auto* watch = Button::create("casting/main/btn_watch.png", "casting/main/btn_watch.png");
    watch->setName(format("watch_%d", i + 1));
    watch->setPosition(start->getPositionX(), kWatchY);
    // Beside its start button, whatever holds the stage.
    start->getParent()->addChild(watch, 5);
    watchButtons[i] = watch;
    onButton(watch, [this, i] { watchPressed(i); }, Feedback::Screen);
    return 0;
}

void CastingMainLayer::watchPressed(int i) {
    if (Button* watch = watchButtons[i]) watch->setVisible(false);
    if (Button* start = startButtons[i]) start->setPositionY(kStartYAfterVideo);
    // The video's answer carries only a type, so the stage has to be remembered before playing;
    // videoResult counts the entry for it.
    stage = i;
    playVideo(kVideoType);
}

void CastingMainLayer::videoWatched(VideoType type) {
    if (type == kVideoType) videoResult();
}

void CastingMainLayer::videoResult() {
    // An answer that comes after a start was granted must not use up a video entry.
    if (starting) return;
    SDKUtil::getInstance()->addUserEvent("bonus", "video_casting");
    auto& store = Store::instance();
    store.setInt(videoKey(stage), store.getInt(videoKey(stage), 0) + 1);
    store.flush();
    onStart();
}

void CastingMainLayer::startPressed(int i) {
    if (starting) return;
    // A pending entry was already granted but its level never loaded, so it is not charged again.
    if (!entryPending[i] && plays[i] > 0) {
        const int fee = feeFor(plays[i]);
        auto* stock = PropSystem::getInstance();
        // With too few coins the shop opens and no state has changed, so the same button can be
        // pressed again.
        if (stock->coin < fee) {
            if (auto* shop = ShopLayer::create()) addChild(shop, 100);
            return;
        }
        stock->coin -= fee;
        stock->SaveData();
    }
    stage = i;
    onStart();
}

void CastingMainLayer::onStart() {
    if (starting) return;
    starting = true;
    Button* start = startButtons[stage];
    // The start button moves sideways only if a video had been offered for this stage.
    if (Button* watch = watchButtons[stage]) {
        watch->setVisible(false);
        if (start) start->setPositionX(kStartXOnStart);
    }
    // One start at a time: nothing here can be charged or started again while
    // the iris closes over the popup.
    for (int i = 0; i < 3; ++i) {
        if (startButtons[i]) startButtons[i]->setTouchEnabled(false);
        if (watchButtons[i]) watchButtons[i]->setTouchEnabled(false);
    }
    if (auto* closeButton = find<Button>("Button_4")) closeButton->setTouchEnabled(false);

    // Stored before the scene changes, so a start cut short keeps its entry; CastingGame clears
    // the key and counts the play when the stage loads.
    entryPending[stage] = true;
    auto& store = Store::instance();
    store.setBool(pendingKey(stage), true);
    store.setInt("casting-level", stage + 1);
    store.flush();
    // Set before the level scene is created, because the scene type selects the timed controller.
    // The closure below captures nothing, so it does not depend on this popup still existing.
    GameScene::g_sceneType = GameScene::kTimed;
    JumpScene::leaveUi([] { Stage::instance().replaceScene(GameScene::createScene()); });
}
