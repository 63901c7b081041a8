/*
 * Drives a popup whose life follows its layout's timeline. init asks once whether the native panel
 * is ready and initUi builds by that answer. From then on frameEvent turns the timeline's named
 * events into actions: "enter" brings the native panel in, and "close" runs the callback that
 * popOut left in closeDone_.
 */
#include "meta/NewGame.h"
#include "bridge/SDKUtil.h"
#include "core/AudioUtils.h"
#include "core/TimeRecorder.h"
#include "engine/Log.h"
#include "engine/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/Timeline.h"
#include "meta/LevelScene.h"

using namespace eng;

NewGame* NewGame::create() { return makeRef<NewGame>(); }

bool NewGame::init() {
    // No flow of the game opens this popup.
    if (!initPopup("NewGame", "csb/AD.csb", Entrance::Still)) return false;
    // Asked before initUi, which reads it, and kept afterwards, so that showing and hiding the
    // panel go by the same answer even if readiness changes meanwhile.
    nativeShown = SDKUtil::getInstance()->hasNative(kNativePanel);
    initUi();
    SDKUtil::getInstance()->addUserEvent("bonus", "new_game_show");
    return true;
}

void NewGame::initUi() {
    Node* root = getLayout();
    // Centres a layout 720 wide: a window of 800 gives x = 40, one of 640 gives -40.
    root->setPosition((winSize.width - 720) / 2, 0);
    timeline = LayoutLoader::createTimeline("csb/AD.csb");
    if (timeline) {
        timeline->setFrameEventCallback([this](const std::string& event, int) { frameEvent(event); });
        root->runAction(timeline);
        timeline->play(0, 30, false);
    }
    Node* panel = find("diban_4");
    if (!panel) {
        log("NewGame: no diban_4");
        return;
    }
    if (auto* closeButton = LayoutLoader::seek<Widget>(panel, "Button_2")) onButton(closeButton, [this] { close(); });
    goButton = LayoutLoader::seek<Button>(panel, "Button_1");
    if (goButton) onButton(goButton, [] { SDKUtil::getInstance()->gotaNewGame(); });
    if (nativeShown) {
        // The native panel takes the place of the game's own picture and button.
        if (goButton) goButton->setVisible(false);
        if (Node* picture = LayoutLoader::seekByName(panel, "ad_6")) picture->setVisible(false);
    }
}

void NewGame::frameEvent(const std::string& event) {
    if (event == "enter") {
        if (nativeShown) SDKUtil::getInstance()->addNativeEvent(kNativePanel);
    } else if (event == "close" && closeDone_) {
        // Moved out and cleared before the call, because done may end the popup and closeDone_
        // with it. A second "close" event then finds nothing to run.
        auto done = std::move(closeDone_);
        closeDone_ = nullptr;
        done();
    }
}

void NewGame::popOut(std::function<void()> done) {
    if (nativeShown) SDKUtil::getInstance()->hideNative(kNativePanel);
    // Without a timeline no "close" event can come, so the popup has to finish here.
    if (!timeline) {
        done();
        return;
    }
    // Stored before the closing frames start, since frameEvent ignores a "close" that finds it
    // empty.
    closeDone_ = std::move(done);
    timeline->play(52, 67, false);
}

void NewGame::initData() {
    // Called by nothing.
    auto& store = Store::instance();
    if (TimeRecorder::isSameDate("Map_Video_Last_Date")) {
        videoNum = store.getInt("Map_Video_Num", 3);
        return;
    }
    TimeRecorder::recordCurrentDate("Map_Video_Last_Date");
    store.setInt("Map_Video_Num", 3);
    store.flush();
    videoNum = 3;
}

void NewGame::videoResult() {
    // Called by nothing.
    AudioUtils::playSound("music/get_coin.mp3");
    if (goButton) goButton->setTouchEnabled(false);
    LevelScene::rewarding = true;
    auto& store = Store::instance();
    store.setInt("Map_Video_Num", store.getInt("Map_Video_Num", 3) - 1);
    store.flush();
}

void NewGame::hasVideo(int available) {
    // Called by nothing.
    if (available == 0 && goButton) goButton->setTouchEnabled(false);
}
