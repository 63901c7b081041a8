// What the map opens by itself: the daily reward or the wheel a second after
// it is built, the event guide once in the game's life, and the popups other
// screens ask for (the offer after the coin shop, the event invitation after a
// level lost out of lives), with the icons whose gates they share.
#include "bridge/SDKUtil.h"
#include "core/AudioUtils.h"
#include "core/MyLabel.h"
#include "core/MyUtils.h"
#include "core/PropSystem.h"
#include "core/TimeRecorder.h"
#include "engine/Actions.h"
#include "engine/Format.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/SkeletonNode.h"
#include "engine/Sprite.h"
#include "engine/Stage.h"
#include "engine/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "level/JumpScene.h"
#include "meta/DailyLayer.h"
#include "meta/LevelScene.h"
#include "meta/SpinLayer.h"
#include "meta/SuperLayer.h"
#include "meta/WatchVideo.h"
#include "modes/event/Carnival.h"

using namespace eng;

namespace {

constexpr const char* kGuideText = "The carnival is coming. More free gifts can be got here!";

} // namespace

// Reserves the visit's automatic popup and opens it later. popLayer goes up at once, not when the
// popup appears, so a later check of the flag in the same build finds the place taken and
// schedules no second one. make runs inside the timer, so the layer is created only when the delay
// has passed.
void LevelScene::openAutomatically(const std::string& key, std::function<Node*()> make) {
    popLayer = true;
    // Nothing on the map can be tapped in the second before it opens.
    touchBlocker->setTouchEnabled(true);
    scheduleOnce(
        [this, make](float) {
            // The event guide keeps the map blocked once it stands.
            if (!guideShade) touchBlocker->setTouchEnabled(false);
            addPopup(make(), kPopupTag);
        },
        kAutomaticDelay, key);
}

// ---- the daily reward

void LevelScene::showDaily() {
    // The icon and its handlers are built at any level and only the node is hidden up to level 6,
    // so the code below may touch the dot and button without testing the level again.
    Node* node = iconNode(80, 880);
    dailyButton = iconButton(node, "dailyButton", "icon_daily", "level/icon_text_daily.png");
    dailyAnim = dynamic_cast<SkeletonNode*>(dailyButton->getChildByName("dailyButtonAnim"));
    Label* one = nullptr;
    dailyDot = redDot(node, "dailyDot", 50, 48, &one);
    one->setString("1");
    dailyDot->setVisible(false);
    node->setVisible(maxLevel > 6);

    auto showDot = [this] {
        dailyDot->setVisible(true);
        if (dailyAnim) dailyAnim->setAnimation(0, "animation", true);
    };
    // A reward not yet taken today opens only if nothing else has claimed popLayer. When the flag
    // is already up, control falls to the video test, and the dot then depends on that count
    // alone. A missing count reads as the full day's number, so it lights the dot too.
    if (maxLevel >= 7 && !popLayer && !TimeRecorder::isSameDate("Daily_Reward_Last_Date")) {
        showDot();
        openAutomatically("showDaily", [] { return DailyLayer::create(); });
    } else if (Store::instance().getInt("Daily_Video_Num", DailyLayer::kVideosPerDay) == DailyLayer::kVideosPerDay) {
        // The day's repeat by video is all still there.
        showDot();
    }

    onButton(dailyButton, [this] {
        if (dailyAnim) dailyAnim->setAnimation(0, "animation", false);
        addPopup(DailyLayer::create(), kPopupTag);
    });
}

// ---- the wheel

int LevelScene::spinCount() const {
    // The stored tickets, 1 if none were ever stored, plus one free turn when the recorded moment
    // is at least kVideoEvery seconds back or the difference is exactly 0. With 2 tickets and a
    // difference of 0 the result is 3; with 2 tickets and a shorter wait still running it stays 2.
    int count = Store::instance().getInt("spin-ticket-num", 1);
    int since = TimeRecorder::getDiscrepantSeconds("Spin_Reward_Last_Date", "Spin_Reward_Last_Time");
    if (since == 0 || since >= SpinLayer::kVideoEvery) ++count;
    return count;
}

void LevelScene::initSpin() {
    Node* node = iconNode(winSize.width - 80, 880);
    spinButton = iconButton(node, "spinButton", "icon_spin", "level/icon_text_spin.png");
    spinAnim = dynamic_cast<SkeletonNode*>(spinButton->getChildByName("spinButtonAnim"));
    spinDot = redDot(node, "spinDot", 50, 48, &spinCountLabel, "spinCountLabel");
    spinDot->setVisible(false);
    node->setVisible(maxLevel > 10);

    const int count = spinCount();
    if (count != 0) {
        spinDot->setVisible(true);
        spinCountLabel->setString(format("%d", count));
        // A number of two digits, from 10 up, is drawn smaller to fit the dot.
        if (count > 9) spinCountLabel->setScale(0.8f);
        if (spinAnim) spinAnim->setAnimation(0, "animation", true);
    }

    auto& store = Store::instance();
    // The wheel opens by itself once, from level 11, and only with a turn to spend. If popLayer is
    // already up, "first-spin" stays true and the chance passes to a later build of the map. The
    // flag is cleared when the opening is scheduled, before the wheel stands.
    if (maxLevel > 10 && store.getBool("first-spin", true) && count > 0 && !popLayer) {
        store.setBool("first-spin", false);
        openAutomatically("initSpin", [] { return SpinLayer::create(); });
    }

    onButton(spinButton, [this] {
        if (spinAnim) spinAnim->setAnimation(0, "animation", false);
        addPopup(SpinLayer::create(), kPopupTag);
    });
}

// ---- the event icon and its guide

void LevelScene::initJnh() {
    const float w = winSize.width;
    const float s = MyUtils::windowScale();
    eventNode = Node::create();
    eventNode->setPosition(w < 720 ? w - 120 * s : w - 120, 110);
    if (w < 720) eventNode->setScale(s);
    addChild(eventNode, kIconZ);
    eventButton = Button::create("jiannianhua/icon1.png", "jiannianhua/icon1.png");
    eventButton->setName("eventButton");
    eventNode->addChild(eventButton, 2);

    auto& store = Store::instance();
    // Below level 60 the icon has its other picture and no ticket count, and the day's tickets are
    // not touched. A tap then leads to the invitation in tapEvent.
    if (maxLevel < 60) {
        eventButton->loadTextures("jiannianhua/icon2.png", "jiannianhua/icon2.png");
    } else {
        // Three tickets a new day.
        if (!TimeRecorder::isSameDate("JiaNianHua_Last_Date")) {
            // The date is recorded together with the refill, so building the map again the same
            // day keeps what is left. The count is set to 3, not raised by 3: one ticket left from
            // yesterday gives 3 today, not 4.
            TimeRecorder::recordCurrentDate("JiaNianHua_Last_Date");
            store.setInt("carnival-ticket", 3);
            store.flush();
        }
        eventTickets = store.getInt("carnival-ticket", 3);
        // The remainder keeps a count of zero or more within the pictures 0 to 3: 3 tickets show
        // tickets3.png, none show tickets0.png.
        auto* tickets = Sprite::create(format("jiannianhua/tickets%d.png", eventTickets % 4));
        tickets->setName("eventTickets");
        tickets->setPosition(150, 160);
        eventButton->addChild(tickets, 1);
    }
    onButton(eventButton, [this] { tapEvent(); });

    // Once in the game's life, whatever else this visit opens.
    if (maxLevel >= 60 && store.getBool("first-jiannianhua", true)) {
        popLayer = true;
        store.setBool("first-jiannianhua", false);
        touchBlocker->setTouchEnabled(true);
        scheduleOnce([this](float) { startGuide(); }, kAutomaticDelay, "initJnh");
    }
}

// From level 60 a tap enters the event if eventTickets, read when the map was built, is at least
// 1. No ticket is taken here. Below 60 the tap only asks for the invitation, with 1 as its last
// argument where popJnhLayer passes 2.
void LevelScene::tapEvent() {
    AudioUtils::playClickSound();
    if (maxLevel < 60) {
        if (!showEventInvitation) {
            log("map: the event's unlock popup is not built yet; nothing opens");
            return;
        }
        showEventInvitation(this, kPopupZ, 1);
        return;
    }
    if (eventTickets < 1) {
        showNotice("Not enough tickets!");
        // The guide leaves nothing else to tap: it goes, so the map is not stuck.
        if (guideShade) removeGuide();
        return;
    }
    JumpScene::leaveUi([] { Stage::instance().replaceScene(Carnival::createScene()); });
}

// Dims the map and leaves the event icon as the thing to tap. The icon's node changes its order
// for the guide, and removeGuide must put it back.
void LevelScene::startGuide() {
    const float w = winSize.width;
    eventNode->setLocalZOrder(kGuidedIconZ);
    // Blocked again although initJnh did so already: the timer of another automatic popup may have
    // run just before this one and, finding no shade yet, lifted the block.
    touchBlocker->setTouchEnabled(true);

    guideShade = Layout::create();
    guideShade->setName("guideShade");
    guideShade->setContentSize(winSize);
    guideShade->setBackGroundColorType(Layout::BackGroundColorType::Solid);
    guideShade->setBackGroundColor(Color3B(0, 0, 0));
    guideShade->setOpacity(0);
    guideShade->setScale(2);
    guideShade->setTouchEnabled(true);
    addChild(guideShade, kGuideShadeZ);
    guideShade->runAction(FadeTo::create(0.1f, 150));

    guideHand = Sprite::create();
    guideHand->setName("grade_hand");
    guideHand->setPosition(160, 50);
    // As a child of the button the hand follows the icon's place and scale, and order 100 draws it
    // over the ticket picture at order 1.
    eventButton->addChild(guideHand, 100);
    guideHand->runAction(RepeatForever::create(Sequence::create({
        Delay::create(0.2f),
        FrameAnimation::create({"ani/hand/hand001.png", "ani/hand/hand002.png", "ani/hand/hand003.png"}, 0.1f),
    })));

    guideBubble = Sprite::create("grade/grade_bg2.png");
    guideBubble->setName("guideBubble");
    guideBubble->setOpacity(0);
    if (w < 720) guideBubble->setScale(w / 720);
    MyLabel* text = noticeBubble(guideBubble, kGuideText, 80);
    // The text is hidden until the bubble has faded in, 0.1 + 0.2 = 0.3 seconds after the start;
    // only then does it appear and type itself out.
    text->setVisible(false);
    guideBubble->runAction(Sequence::create({
        Delay::create(0.1f),
        FadeIn::create(0.2f),
        Call::create([text] {
            text->setVisible(true);
            text->typeType();
        }),
        Delay::create(2.5f),
    }));
}

// Undoes startGuide. The pointers must become null, because removed nodes may be gone and both
// tapEvent and the timer of openAutomatically read guideShade as the sign that the guide stands.
void LevelScene::removeGuide() {
    for (Node* n : {static_cast<Node*>(guideShade), static_cast<Node*>(guideHand), static_cast<Node*>(guideBubble)})
        if (n) n->removeFromParent();
    guideShade = nullptr;
    guideHand = nullptr;
    guideBubble = nullptr;
    eventNode->setLocalZOrder(kIconZ);
    touchBlocker->setTouchEnabled(false);
}

// ---- the requests of other screens

void LevelScene::popGiftLayer() {
    auto* sdk = SDKUtil::getInstance();
    const int reached = Store::instance().getInt("maxlevel", 1);
    if (PropSystem::getInstance()->coin <= 100) {
        // Few coins: five for a video, whatever opened before.
        if (sdk->hasVideo()) {
            if (auto* offer = WatchVideo::create()) {
                addPopup(offer, kRequestTag);
                popLayer = true;
            }
        }
    } else if (reached > 10 && !popLayer) {
        if (auto* offer = SuperLayer::create()) {
            addPopup(offer, kRequestTag);
            popLayer = true;
        }
    }
    // Cleared whether or not an offer opened, so each request gets a single try, unlike the event
    // invitation, which waits.
    sdk->popGiftRequest = false;
}

void LevelScene::popJnhLayer() {
    auto& store = Store::instance();
    // The conditions are no lives, no popup so far, at least one ticket and level 46 or more. A
    // failed one leaves popJnhRequest as it is, so the invitation can still come when they hold.
    if (store.getInt("life", 0) != 0 || popLayer || store.getInt("carnival-ticket", 0) < 1 || maxLevel < 46) return;
    if (!showEventInvitation) {
        // The request stays set, so this point can be reached again; the flag keeps the log to one
        // line for this scene.
        if (!invitationMissingLogged_) log("map: the event invitation is not built yet; it stays queued");
        invitationMissingLogged_ = true;
        return;
    }
    // The request stays until an invitation is actually shown.
    if (!showEventInvitation(this, kPopupZ, 2)) return;
    popLayer = true;
    SDKUtil::getInstance()->popJnhRequest = false;
}
