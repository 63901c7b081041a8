/*
 * Takes one opening of the daily reward popup from the stored chain to the goods handed out.
 * init() settles the store first, because building the days reads serialDay, claimedToday and
 * videoLeft. An unclaimed day is claimed by a timed action that ends in getReward(), and the
 * reward layer's callback then moves serialDay on and may offer the video. A day claimed earlier
 * goes straight to that offer. Claim and repeat both pay through award(), and both mark the cell
 * that initUi() picked as today's.
 */
#include "meta/DailyLayer.h"
#include "bridge/SDKUtil.h"
#include "core/AudioUtils.h"
#include "core/GoodsType.h"
#include "core/MyUtils.h"
#include "core/RewardLayer.h"
#include "core/SpinAnimation.h"
#include "core/TimeRecorder.h"
#include "engine/Actions.h"
#include "engine/Format.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/SkeletonNode.h"
#include "engine/Sprite.h"
#include "engine/Store.h"
#include "engine/Touch.h"
#include "engine/TouchListener.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutLoader.h"
#include "meta/LevelScene.h"
#include "meta/MapPopups.h"

using namespace eng;

namespace {

const char* kSerialKey = "Daily_Reward_Serial_Day";
const char* kLastDateKey = "Daily_Reward_Last_Date";
const char* kVideoDateKey = "Daily_Video_Last_Date";
// Repeats left today, not videos watched: refilled to 3 on a new date, one less after each
// videoResult().
const char* kVideoNumKey = "Daily_Video_Num";

// A day's animation at rest takes taps; one raised above it plays or waits.
constexpr int kAnimZ = 10;
constexpr int kAnimRaisedZ = 15;

// The tick hangs from the mark but is centred by the cell's width, so without either of them
// nothing is drawn.
void addCheckMark(Widget* mark, const Widget* cell) {
    if (!mark || !cell) return;
    auto* gou = Sprite::create("game/gou.png");
    gou->setPosition(cell->getContentSize().width / 2, 40);
    mark->addChild(gou, 2);
}

} // namespace

const DailyLayer::Goods& DailyLayer::rewardOf(int day) {
    using G = GoodsType;
    static const Goods table[kDays] = {
        {{G::Coin, 5}},
        {{G::Coin, 10}},
        {{G::Tool1, 1}},
        {{G::OutTool1, 1}, {G::Tool1, 1}},
        {{G::OutTool2, 1}, {G::Tool1, 1}},
        {{G::Tool2, 1}, {G::Coin, 15}},
        {{G::Tool2, 1}, {G::Tool1, 1}, {G::Tool3, 1}},
    };
    static const Goods none;
    // Day 1 is table[0] and day 7 is table[6]. Any other day gets the empty list, for which
    // award() adds no goods. Both lists are static, so the returned reference stays valid.
    return day >= 1 && day <= kDays ? table[day - 1] : none;
}

DailyLayer* DailyLayer::create() { return makeRef<DailyLayer>(); }

bool DailyLayer::init() {
    if (!initPopup("DailyLayer", "ui/daily_layer.csb", Entrance::PopIn)) return false;
    panel = find("daily_bang_1");
    if (!panel) {
        log("DailyLayer: the layout has no daily_bang_1; it is not shown");
        return false;
    }
    initData();
    initUi();
    addListen();
    SDKUtil::getInstance()->addUserEvent("bonus", "daily_show");
    watchVideo(kVideo);
    return true;
}

void DailyLayer::initData() {
    auto& store = Store::instance();
    claimedToday = false;
    serialDay = store.getInt(kSerialKey, 0);
    if (serialDay < 0 || serialDay > kDays) {
        // An edited or damaged store: there is no such day to go on from.
        log("DailyLayer: stored chain day %d is not 0 to %d; the chain starts again", serialDay, kDays);
        serialDay = 0;
        store.setInt(kSerialKey, 0);
    }
    // The same-date test comes first, so a day 7 claimed today stays 7 until the date changes. On
    // a later date a 7 or a broken record goes back to 0 and day 1 is next, while a 3 with an
    // unbroken record stays 3 and day 4 is next.
    if (TimeRecorder::isSameDate(kLastDateKey)) {
        claimedToday = true;
    } else if (!TimeRecorder::isContinuousRecord(kLastDateKey) || serialDay == kDays) {
        store.setInt(kSerialKey, 0);
        serialDay = 0;
    }
    if (TimeRecorder::isSameDate(kVideoDateKey)) {
        videoLeft = store.getInt(kVideoNumKey, kVideosPerDay);
    } else {
        // The date is recorded together with the refill, so another opening on this date reads the
        // stored count instead of refilling it.
        TimeRecorder::recordCurrentDate(kVideoDateKey);
        store.setInt(kVideoNumKey, kVideosPerDay);
        videoLeft = kVideosPerDay;
    }
    store.flush();
}

void DailyLayer::initUi() {
    closeButton = onButton<Widget>("Button_2", [this] {
        if (LevelScene::rewarding) return;
        // Disabled before closing, so a second press cannot call close() again.
        closeButton->setTouchEnabled(false);
        close();
    });

    SkeletonData* skeleton = SpinAnimation::getInstance()->getSkeletonData("daily_exp");
    if (!skeleton) log("DailyLayer: no skeleton daily_exp in the cache; the days show no animation");

    for (int d = 1; d <= kDays; ++d) {
        auto* cell = LayoutLoader::seek<Widget>(panel, format("di%d", d));
        auto* mark = LayoutLoader::seek<Widget>(panel, format("day%d_get", d));
        // A skipped day keeps a null slot in dayAnims. If it is today's, todayCell and todayMark
        // stay null too: the claim still pays, but no video is offered.
        if (!cell || !mark) {
            log("DailyLayer: the layout has no di%d or day%d_get", d, d);
            continue;
        }
        SkeletonNode* anim = skeleton ? SkeletonNode::create(skeleton) : nullptr;
        dayAnims[d - 1] = anim;
        if (anim) {
            panel->addChild(anim, kAnimZ, "daily_exp");
            anim->setAnimation(0, format("day%d_1", d), false);
            anim->setPosition(cell->getPosition());
            std::string opening = format("day%d_open", d);
            // Only the end of the opening brings an animation back to rest. The claim's
            // "day%d_get" does not, so today's animation stays raised afterwards and takes no
            // taps.
            anim->setCompleteListener([anim, opening](int, const std::string& name) {
                if (name == opening) anim->setLocalZOrder(kAnimZ);
            });
        }
        if (d > serialDay) {
            mark->setVisible(false);
        } else {
            addCheckMark(mark, cell);
            if (anim) anim->setVisible(false);
        }
        // With three days claimed and today's still open, serialDay is 3 and today is day 4.
        // Opened again after the claim, the store gives 4 and today is still day 4.
        if ((d == serialDay + 1 && !claimedToday) || (d == serialDay && claimedToday)) {
            todayCell = cell;
            todayMark = mark;
        }
    }

    if (claimedToday) {
        // One watched repeat leaves 2 of 3, which fails this test for the rest of the date.
        if (videoLeft >= kVideosPerDay) hasVideo(SDKUtil::getInstance()->hasVideo() ? 1 : 0);
        else log(" DailyLayer::hasVideo");
        return;
    }
    // The automatic claim: the player never presses a claim button.
    SkeletonNode* today = serialDay < kDays ? dayAnims[serialDay] : nullptr;
    // Raised before the wait starts, so a tap in the first 0.9 s cannot play the opening on it.
    if (today) today->setLocalZOrder(kAnimRaisedZ);
    // Off for the 2.1 s until getReward() has run, so a press cannot close the popup with the
    // claim still unmade.
    if (closeButton) closeButton->setTouchEnabled(false);
    std::string getting = format("day%d_get", serialDay + 1);
    runAction(Sequence::create({
        Delay::create(0.9f),
        Call::create([today, getting] {
            if (today) today->setAnimation(0, getting, false);
        }),
        Delay::create(1.2f),
        Call::create([this] {
            getReward();
            if (closeButton) closeButton->setTouchEnabled(true);
        }),
    }));
}

void DailyLayer::addListen() {
    auto* listener = TouchListener::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* touch) {
        // The animations are the panel's children and their bounding boxes are in its space, so
        // the touch is converted to that space.
        Vec2 at = panel->convertToNodeSpace(touch->getLocation());
        for (int d = 1; d <= kDays; ++d) {
            SkeletonNode* anim = dayAnims[d - 1];
            if (!anim || anim->getLocalZOrder() != kAnimZ || !anim->getBoundingBox().containsPoint(at)) continue;
            anim->setAnimation(0, format("day%d_open", d), false);
            anim->setLocalZOrder(kAnimRaisedZ);
        }
        return true;
    };
    Input::instance().addTouchListener(listener, panel);
}

void DailyLayer::getReward() {
    int day = serialDay + 1;
    auto* sdk = SDKUtil::getInstance();
    sdk->addUserEvent("bonus", "daily_get");
    sdk->addUserEvent("bonus", format("daily_get_%d", day));
    claimedToday = true;
    AudioUtils::playSound("music/get_coin.mp3");
    auto& store = Store::instance();
    // Stored and flushed before the reward is shown, so leaving during the reward does not open
    // the same day for a second claim.
    store.setInt(kSerialKey, day);
    TimeRecorder::recordCurrentDate(kLastDateKey);
    store.flush();
    markToday();

    RewardLayer* reward = award(day);
    // Until this runs, serialDay still holds the day before. It must be raised before a repeat:
    // from 3 it becomes 4, and videoResult() then awards day 4 again.
    reward->setCallBack([this] {
        SDKUtil::getInstance()->addInterstitialEvent(1);
        ++serialDay;
        if (videoLeft >= kVideosPerDay) hasVideo(SDKUtil::getInstance()->hasVideo() ? 1 : 0);
    });
}

void DailyLayer::hasVideo(int available) {
    log(" DailyLayer::hasVideo");
    if (available != 1 || !todayCell || !todayMark) return;
    // The tick makes room for the button; markToday() adds a new one after the video, so the two
    // do not pile up.
    todayMark->removeAllChildren();
    const std::string image = "ui/daily/day_claim.png";
    videoButton = Button::create(image, image);
    videoButton->setName("videoButton");
    panel->addChild(videoButton, 20);
    MyUtils::videoGuang(videoButton, image, 4, 1);
    videoButton->setPosition(todayCell->getPosition() + Vec2(5, -40));
    onButton(videoButton, [this] {
        // Hidden at the press, so one offer starts one video. The allowance falls only in
        // videoResult(), once the video was watched.
        videoButton->setVisible(false);
        playVideo(kVideo);
    }, Feedback::ScreenLight);
}

void DailyLayer::videoWatched(VideoType type) {
    if (type == kVideo) videoResult();
}

void DailyLayer::videoResult() {
    AudioUtils::playSound("music/get_coin.mp3");
    --videoLeft;
    auto& store = Store::instance();
    store.setInt(kVideoNumKey, videoLeft);
    store.flush();
    markToday();
    award(serialDay);
    SDKUtil::getInstance()->addUserEvent("bonus", "daily_video_success");
}

void DailyLayer::markToday() {
    if (!todayMark) return;
    todayMark->setVisible(true);
    addCheckMark(todayMark, todayCell);
}

// The layer is returned so that getReward() can attach its callback; the repeat attaches none.
RewardLayer* DailyLayer::award(int day) {
    auto* reward = RewardLayer::create();
    for (auto [id, amount] : rewardOf(day)) reward->addGoods(id, amount);
    reward->initReward();
    addChild(reward, 500);
    return reward;
}

void DailyLayer::closed() { MapPopups::followAutomaticPopup(); }
