/*
 * Runs a prize wheel whose spins are paid for with a ticket, coins or a watched video. init reads
 * the stored tickets and the wait for the next video before initUi arranges the widgets by them.
 * Each way of paying ends in spin, which draws the prize first and then turns wheel and pointer to
 * match it. When the pointer stops, endSpin unlocks the buttons and passes the prize to a
 * RewardLayer. A tick each second keeps the coins and the countdown current.
 */
#include "meta/SpinLayer.h"
#include "bridge/SDKUtil.h"
#include "core/AudioUtils.h"
#include "core/GoodsType.h"
#include "core/PropSystem.h"
#include "core/RewardLayer.h"
#include "core/TimeRecorder.h"
#include "engine/Actions.h"
#include "engine/Format.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "meta/LevelScene.h"
#include "meta/MapPopups.h"
#include "meta/ShopLayer.h"

using namespace eng;

namespace {

const char* kTicketKey = "spin-ticket-num";
const char* kVideoDateKey = "Spin_Reward_Last_Date";
const char* kVideoTimeKey = "Spin_Reward_Last_Time";

constexpr int kSwayTag = 121;
const Vec2 kTicketLabelAt(130, 70);
// 20 below the resting height, so the ticket number sinks with the pressed button.
constexpr float kTicketLabelPressedY = 50;

} // namespace

// The weights add up to 100, to match the draw from 0 to 99 in doResult. The order is that of the
// 45-degree sectors on the wheel, so moving an entry also changes where the pointer stops for it.
const SpinLayer::Segment SpinLayer::kWheel[kSegments] = {
    {10, GoodsType::OutTool3, 1},
    {35, GoodsType::UnlimitedLifeMinutes, 30},
    {10, GoodsType::OutTool2, 1},
    {8, GoodsType::Tool1, 1},
    {15, GoodsType::OutTool1, 1},
    {7, GoodsType::Tool2, 1},
    {10, GoodsType::Coin, 30},
    {5, GoodsType::Coin, 50},
};

// Compares the position with the running totals 10, 45, 55, 63, 78, 85, 95 and 100. So 9 gives
// index 0, 10 and 44 give 1, and 45 gives 2. A position of 100 or more falls through to the last
// segment.
int SpinLayer::segmentAt(int position) {
    int end = 0;
    for (int i = 0; i < kSegments; ++i) {
        end += kWheel[i].weight;
        if (position < end) return i;
    }
    return kSegments - 1;
}

// Whole hours are dropped: 125 and 3725 both read 02:05.
std::string SpinLayer::countdownString(int seconds) {
    return format("%02d:%02d", (seconds % 3600) / 60, seconds % 60);
}

SpinLayer* SpinLayer::create() { return makeRef<SpinLayer>(); }

bool SpinLayer::init() {
    if (!initPopup("SpinLayer", "ui/spin_layer.csb", Entrance::Still)) return false;
    AudioUtils::playSound("music/spin_1.mp3");
    initData();
    initUi();
    SDKUtil::getInstance()->addUserEvent("bonus", "spin_show");
    watchVideo(kVideo);
    return true;
}

void SpinLayer::initData() {
    int since = TimeRecorder::getDiscrepantSeconds(kVideoDateKey, kVideoTimeKey);
    // Can be zero or negative once the wait is over; update takes anything below 1 as finished.
    countdown = kVideoEvery - since;
    freeReady = since == 0 || since >= kVideoEvery;
    tickets = Store::instance().getInt(kTicketKey, 1);
}

void SpinLayer::initUi() {
    Node* root = getLayout();
    spinButton = find<Button>("Button_1");
    videoButton = find<Button>("Button_3");
    closeButton = find<Widget>("Button_2");
    wheel = find("zhuanpan_7");
    pointer = find("zhizhen_9");
    countdownText = find<Text>("Text_1");
    coinLabel = find<Label>("BitmapFontLabel_1");
    if (!spinButton || !videoButton || !closeButton || !wheel || !pointer || !countdownText || !coinLabel) {
        // Our own layout lacks a widget: the wheel shows, but nothing turns.
        log("SpinLayer: the layout misses one of its widgets; the wheel does not work");
        if (closeButton) onButton(closeButton, [this] { close(); });
        return;
    }
    showCoins();

    // Narrow windows: the wheel shrinks with the width and the top row stays at the top edge.
    float w = winSize.width;
    // At a width of 540, f is 0.75 and m is 320. The root goes 160 below the window's middle, and
    // the top row rises by 320 / 0.75, about 427, in the root's own units, which the scale turns
    // back into 320 on screen.
    if (w < 720) {
        float f = w / 720;
        float m = (1 - f) * 1280;
        root->setScale(f);
        root->setPositionY(winSize.height / 2 - m / 2);
        for (const char* name : {"SHOP11_2", "liangub_3_0", "liangub_3"})
            if (Node* n = find(name)) n->setPositionY(n->getPositionY() + m / f);
        closeButton->setPositionY(closeButton->getPositionY() + m / f);
    }

    // The wheel sways at rest.
    auto* sway = RepeatForever::create(Sequence::create({
        easeInOut(RotateBy::create(5, 18), 1.5f),
        easeInOut(RotateBy::create(10, -33), 1.5f),
        easeInOut(RotateBy::create(5, 15), 1.5f),
        Delay::create(1),
    }));
    // The three turns add up to 18 - 33 + 15 = 0, so the sway does not drift from round to round.
    // The tag lets spin stop this action by itself.
    sway->setTag(kSwayTag);
    wheel->runAction(sway);

    // A listener of its own rather than onButton, because the ticket label has to follow the
    // press, the drag and the cancel as well as the tap.
    spinButton->addTouchEventListener([this](Ref*, Widget::TouchEventType type) { onSpinTouch(type); });
    videoButton->addTouchEventListener([this](Ref*, Widget::TouchEventType type) {
        if (type == Widget::TouchEventType::Ended) playVideo(kVideo);
    });
    onButton(closeButton, [this] {
        closeButton->setTouchEnabled(false);
        close();
    });

    if (!freeReady) {
        videoButton->setEnabled(false);
        showCountdown();
    } else {
        countdownText->setVisible(false);
    }

    ticketLabel = Label::createWithBMFont("daoju/spin_font.png.fnt", "");
    ticketLabel->setName("ticketLabel");
    ticketLabel->setPosition(kTicketLabelAt);
    spinButton->addChild(ticketLabel);
    if (tickets > 0) {
        ticketLabel->setString(format("%d", tickets));
        spinButton->loadTextures("ui/spin/star_piao.png", "ui/spin/start_piao_1.png", "ui/spin/start_piao_2.png");
    }

    // The interval must stay one second, as update takes 1 off the countdown at each call.
    schedule([this](float dt) { update(dt); }, 1.0f, "update");
    // Comes after the choice by freeReady, so a free spin that is due still leaves the button off
    // when there is no video to play.
    if (!SDKUtil::getInstance()->hasVideo()) videoButton->setEnabled(false);
}

void SpinLayer::update(float) {
    if (!countdownText) return;
    if (countdown < 1) {
        // The visible text marks a wait not yet wrapped up, so the button is enabled once at its
        // end and not again at every tick, which would undo the lock of later spins. A countdown
        // of 1 shows 00:00 at this tick, and the next one hides it.
        if (countdownText->isVisible()) {
            countdownText->setVisible(false);
            videoButton->setEnabled(true);
        }
    } else {
        --countdown;
        showCountdown();
    }
    showCoins();
}

void SpinLayer::showCoins() { coinLabel->setString(format("%d", PropSystem::getInstance()->coin)); }

void SpinLayer::showCountdown() { countdownText->setString(countdownString(countdown)); }

void SpinLayer::doResult() {
    int position = randomInt(0, 99);
    resultIndex = segmentAt(position);
    log("num: %d, index: %d", position, resultIndex);
}

// The callers take the payment before this. The three buttons stay locked until endSpin, so a
// second spin cannot change resultIndex while the first is turning.
void SpinLayer::spin() {
    closeButton->setTouchEnabled(false);
    videoButton->setEnabled(false);
    spinButton->setEnabled(false);
    AudioUtils::playSound("music/spin_2.mp3");
    doResult();
    int b = randomInt(0, 359);
    // Both angles are read where the sway happens to stand. w0 travels on to endSpin, because the
    // rest angles are counted from it.
    float w0 = wheel->getRotation();
    float p0 = pointer->getRotation();
    wheel->stopActionByTag(kSwayTag);
    // Six turns backwards and b more; the pointer makes four turns forwards to its target.
    wheel->runAction(sineOut(RotateBy::create(3.0f, -(2160.f + b))));
    // With w0 = 10, p0 = 0, index 2 and b = 100 the pointer turns 10 + 90 + 1440 + 260 = 1800 and
    // stands at 0. The wheel ends at 10 - 2260 = -2250, which is the same as -90. The pointer is
    // then 90 ahead of the wheel, 45 for each index.
    float turn = w0 + (45.f * resultIndex + 1440) - p0 + (360 - b);
    // The pointer takes 3.6 s and the wheel 3, so the wheel has already stopped when endSpin sets
    // the final angles.
    pointer->runAction(Sequence::create({
        sineOut(RotateBy::create(3.6f, turn)),
        Call::create([this, w0, b] { endSpin(w0, b); }),
    }));
}

void SpinLayer::endSpin(float w0, int b) {
    spinButton->setEnabled(true);
    closeButton->setTouchEnabled(true);
    // Exact rest angles, so that the pointer stands on the prize: 45 x index from the wheel's zero.
    pointer->setRotation(w0 + 45.f * resultIndex + (360 - b));
    // The same place as after the full run, less the six whole turns, so the angle does not grow
    // from spin to spin.
    wheel->setRotation(w0 - b);
    // The Ended case leaves the label at its pressed height, so it is put back here.
    ticketLabel->setPosition(kTicketLabelAt);
    // After a ticket or coin spin a free spin that is still due comes back; after a video spin
    // freeReady is false and the button stays off.
    if (freeReady && SDKUtil::getInstance()->hasVideo()) videoButton->setEnabled(true);

    const Segment& prize = kWheel[resultIndex];
    auto* reward = RewardLayer::create();
    reward->addGoods(prize.goods, prize.amount);
    reward->initReward();
    addChild(reward, 500);
}

void SpinLayer::onSpinTouch(Widget::TouchEventType type) {
    switch (type) {
    case Widget::TouchEventType::Began:
        ticketLabel->setPosition(kTicketLabelAt.x, kTicketLabelPressedY);
        break;
    case Widget::TouchEventType::Moved:
        // Dragging off the button ends its highlight and lifts the label; dragging back lowers it
        // again.
        ticketLabel->setPosition(kTicketLabelAt.x, spinButton->isHighlighted() ? kTicketLabelPressedY : kTicketLabelAt.y);
        break;
    case Widget::TouchEventType::Cancelled:
        ticketLabel->setPosition(kTicketLabelAt);
        break;
    case Widget::TouchEventType::Ended:
        spinPressed();
        break;
    }
}

// Tickets are used up before coins. Coins are taken only when no ticket is left, and with too few
// of them nothing is spent and no spin starts.
void SpinLayer::spinPressed() {
    auto* stock = PropSystem::getInstance();
    if (tickets < 1 && stock->coin < kSpinCost) {
        // Not enough to spin: the coin shop opens over the wheel.
        Node* host = LevelScene::myLevelScene ? static_cast<Node*>(LevelScene::myLevelScene) : getParent();
        if (auto* shop = ShopLayer::create(); shop && host) host->addChild(shop, 501, 10001);
        return;
    }
    if (tickets < 1) {
        stock->coin -= kSpinCost;
        // Saved before the wheel turns, as the ticket count is further down.
        stock->SaveData();
        showCoins();
        spin();
        return;
    }
    // Spent and flushed before the spin, so leaving the game while the wheel turns does not bring
    // the ticket back.
    --tickets;
    auto& store = Store::instance();
    store.setInt(kTicketKey, tickets);
    store.flush();
    // A free spin that is due counts as one more: two tickets left and a free spin show 3 on the
    // map.
    showSpinsOnMap(tickets + (freeReady ? 1 : 0));
    if (tickets < 1) {
        ticketLabel->setString("");
        spinButton->loadTextures("ui/spin/btn_start30_1.png", "ui/spin/btn_start30.png", "ui/spin/btn_start30_2.png");
    } else {
        ticketLabel->setString(format("%d", tickets));
    }
    spin();
}

void SpinLayer::videoWatched(VideoType type) {
    if (type == kVideo) videoResult();
}

void SpinLayer::videoResult() {
    // initUi may have found no spin button in the layout, and then there is nothing to turn.
    if (!spinButton) return;
    SDKUtil::getInstance()->addUserEvent("bonus", "video_spin");
    spinButton->setEnabled(false);
    // Cleared before spin, since endSpin decides by it whether the video button returns.
    freeReady = false;
    // Date and time go together: initData measures the wait from this pair the next time the popup
    // opens.
    TimeRecorder::recordCurrentDate(kVideoDateKey);
    TimeRecorder::recordCurrentTime(kVideoTimeKey);
    auto& store = Store::instance();
    store.setBool("first-spin", true);
    store.flush();
    // The free spin has just been used, so only the tickets count.
    showSpinsOnMap(tickets);
    countdown = kVideoEvery;
    countdownText->setVisible(true);
    showCountdown();
    spin();
}

void SpinLayer::showSpinsOnMap(int count) {
    if (LevelScene* map = LevelScene::myLevelScene) map->setSpinCount(count);
}

void SpinLayer::onExit() {
    PopupLayer::onExit();
    // After the map's automatic popup, the pre-level screen follows; not while
    // the map itself is going away.
    MapPopups::followAutomaticPopup();
}
