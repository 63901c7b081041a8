/*
 * Runs a popup on which boosters are chosen and a level is started. init builds the widgets
 * through initUi and initTool; toolCounts and toolSelected hold the row's state, which tools()
 * bundles for the shared PreLevelSteps functions. A press on a booster toggles it, or opens the
 * shop when none is left. An unlock gift leads through a reveal to a pointer on the booster and
 * then on to the play button. Play and a watched video both end in toLevel.
 */
#include "modes/timed/PlayLayerCasting.h"
#include "bridge/SDKUtil.h"
#include "core/MyUtils.h"
#include "core/PropSystem.h"
#include "engine/Actions.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/Stage.h"
#include "engine/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "level/GameScene.h"
#include "level/PreLevelSteps.h"
#include "meta/LevelScene.h"
#include <algorithm>

using namespace eng;

namespace {

constexpr const char* kWho = "PlayLayerCasting";

} // namespace

PlayLayerCasting* PlayLayerCasting::create() { return makeRef<PlayLayerCasting>(); }

bool PlayLayerCasting::init() {
    if (!initPopup("PlayLayerCasting", "casting/play_layer_casting.csb", Entrance::PopIn)) return false;
    busy = false;
    initUi();
    SDKUtil::getInstance()->addUserEvent("bonus", "play_casting_show");
    watchVideo(kVideoType);
    return true;
}

void PlayLayerCasting::onExit() {
    LevelScene::popLayer = false;
    PopupLayer::onExit();
}

void PlayLayerCasting::initUi() {
    panel = find<Sprite>("bg_1");
    playButton = onButton("Button_1", [this] { playPressed(); }, Feedback::ScreenLight);
    closeButton = onButton("Button_2", [this] { closePressed(); });
    videoButton = find<Button>("Button_1_0");
    if (playButton)
        playButton->runAction(RepeatForever::create(
            Sequence::create({ScaleTo::create(0.8f, 1.04f), ScaleTo::create(0.8f, 1)})));
    // Must come before the offer below is worked out: handing out a gift sets busy, and a popup
    // that is showing a gift offers no video.
    initTool();
    auto& store = Store::instance();
    bool offer = store.getInt("maxlevel", 1) >= kVideoLevel && store.getInt("life", 0) >= 1 && !busy;
    hasVideo(offer && SDKUtil::getInstance()->hasVideo() ? 1 : 0);
}

void PlayLayerCasting::initTool() {
    const PreLevelSteps::Row row = tools();
    for (int i = 0; i < 3; ++i) {
        toolCounts[i] = PreLevelSteps::stockOf(i);
        toolSelected[i] = false;
        // A booster whose set-up returns false keeps its count and its cleared choice but gets no
        // press handler.
        if (!PreLevelSteps::setUpTool(this, row, i, kWho)) continue;
        // Wide numbers are squeezed horizontally only: 7 stays as it is, 42 gets 0.94 and 120 gets
        // 0.83. Hundreds are tested first because they would also pass the test for tens.
        if (toolCounts[i] >= 100) toolNums[i]->setScale(0.83f, 1);
        else if (toolCounts[i] >= 10) toolNums[i]->setScale(0.94f, 1);
        PreLevelSteps::keepChoice(row, i);
        onButton(toolButtons[i], [this, i] { toolPressed(i); }, Feedback::PopupLight);
    }

    PreLevelSteps::handOutOne(kUnlockLevel, [this](int tool) {
        if (playButton) playButton->setTouchEnabled(false);
        if (closeButton) closeButton->setTouchEnabled(false);
        busy = true;
        unlockTool(tool);
    });
}

PreLevelSteps::Row PlayLayerCasting::tools() {
    return {toolButtons, toolBadges, toolNums, toolCounts, toolSelected};
}

void PlayLayerCasting::select(int tool, bool selected) {
    toolSelected[tool] = selected;
    PreLevelSteps::showChoice(tools(), tool, selected);
}

void PlayLayerCasting::unlockTool(int tool) {
    int& stock = PreLevelSteps::stockOf(tool);
    // A negative stock counts as none, so -1 becomes 3 and 2 becomes 5. The reference writes
    // straight into the stock, which is saved before the gift is shown, so the gift does not
    // depend on the animation reaching its end.
    stock = std::max(stock, 0) + 3;
    toolCounts[tool] = stock;
    PropSystem::getInstance()->SaveData();
    // Keeps the popup alive until the gift's callback has run; isRunning then skips the reveal if
    // the popup has left the scene meanwhile.
    RefPtr<PlayLayerCasting> self(this);
    PreLevelSteps::showGift(tool, {1, false, false}, [self, tool] {
        if (!self->isRunning()) return;
        PreLevelSteps::revealTool(self->tools(), tool);
        self->gradeTip(tool);
    });
}

void PlayLayerCasting::gradeTip(int tool) {
    Button* button = toolButtons[tool];
    if (!button || !panel || !getLayout()) return;
    PreLevelSteps::spotTool(this, getLayout(), panel, button, false, false, {});
}

void PlayLayerCasting::gradeTip2() {
    if (!playButton || !playButton->getParent()) return;
    Button* play = PreLevelSteps::playTour(this, playButton, false);
    onButton(play, [play] {
        play->setTouchEnabled(false);
        toLevel();
    }, Feedback::ScreenLight);
}

void PlayLayerCasting::toolPressed(int tool) {
    // When this press ends the pointer shown after a gift, the tour moves on to the play button;
    // the press still counts as an ordinary one below.
    if (PreLevelSteps::endSpot(this, panel, playButton, closeButton)) gradeTip2();
    if (toolCounts[tool] < 1) {
        log("tan kuang!!");
        RefPtr<PlayLayerCasting> self(this);
        PreLevelSteps::openShop(tool, [self](int bought) { self->buyToolCallback(bought); }, kWho);
        return;
    }
    select(tool, !toolSelected[tool]);
}

void PlayLayerCasting::buyToolCallback(int tool) {
    if (PreLevelSteps::toolBought(tools(), tool)) select(tool, true);
}

void PlayLayerCasting::hasVideo(int offered) {
    if (!videoButton) return;
    if (offered == 0) {
        PreLevelSteps::hideVideo(videoButton, playButton);
        return;
    }
    MyUtils::videoGuang(videoButton, "ui/play/video_play.png", 3, 1);
    onButton(videoButton, [this] {
        LevelScene::rewarding = false;
        // Blocks a second press once the video has been asked for.
        videoButton->setTouchEnabled(false);
        playVideo(kVideoType);
    }, Feedback::ScreenLight);
}

void PlayLayerCasting::videoWatched(VideoType type) {
    if (type != kVideoType) return;
    toLevel();
    // The flag the board reads is a count of owed boosters: 1.
    LevelScene::freeBoots = 1;
    SDKUtil::getInstance()->addUserEvent("bonus", "play_boots_video");
}

void PlayLayerCasting::playPressed() {
    LevelScene::rewarding = false;
    SDKUtil::getInstance()->addUserEvent("bonus", "play_casting");
    if (playButton) playButton->setTouchEnabled(false);
    GameScene::g_sceneType = GameScene::kTimed;
    toLevel();
}

void PlayLayerCasting::closePressed() {
    // The popup closes itself only when leaveLevel returns false.
    if (!PreLevelSteps::leaveLevel()) close();
}

void PlayLayerCasting::toLevel() {
    PreLevelSteps::startLevel();
}
