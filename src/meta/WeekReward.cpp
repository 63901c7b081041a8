/*
 * Runs a two-tier weekly bonus popup with a countdown. initData turns the stored progress into
 * reached, claimed and ready flags for each tier; initUi draws them and gives one button the job
 * of claiming or playing on. A claim saves goods and flag first, then shows the prizes one after
 * another, and the last one calls setState or setState2 to update the view. Leaving stores the
 * remaining seconds, and closing waits for the layout's closing frames.
 */
#include "meta/WeekReward.h"
#include "bridge/SDKUtil.h"
#include "core/AudioUtils.h"
#include "core/MyUtils.h"
#include "core/PropSystem.h"
#include "core/TimeRecorder.h"
#include "engine/Actions.h"
#include "engine/Armature.h"
#include "engine/Format.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/Store.h"
#include "engine/TouchListener.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Text.h"
#include "engine/ui/Timeline.h"
#include "meta/LevelScene.h"
#include "meta/MapPopups.h"

using namespace eng;

namespace {

// The picture and image lists of a tier run in parallel: entry i of the images is set on the
// sprite named by entry i of the pictures. Keep their lengths and order equal. The image lists
// also supply the prizes shown after a claim.
const std::vector<std::string> kTier1Pictures = {"jiandao1_7", "zuanshi50_11"};
const std::vector<std::string> kTier2Pictures = {"jiandao1_7_0", "yanhua_8", "zuanshi2_12"};
const std::vector<std::string> kTier1Images = {"bonus/jiandao1.png", "bonus/zuanshi50.png"};
const std::vector<std::string> kTier2Images = {"bonus/jiandao1.png", "bonus/yanhua.png", "bonus/zuanshi2.png"};
const std::vector<std::string> kTier1Glows = {"guang1", "guang2"};
const std::vector<std::string> kTier2Glows = {"guang3", "guang4", "guang5"};

} // namespace

WeekReward* WeekReward::create() { return makeRef<WeekReward>(); }

bool WeekReward::init() {
    if (!initPopup("WeekReward", "csb/bonus.csb", Entrance::Still)) return false;
    initData();
    initUi();
    // The key "update" is what the tick later uses to unschedule itself.
    schedule([this](float dt) { update(dt); }, 1.0f, "update");
    SDKUtil::getInstance()->addUserEvent("bonus", "week_reward");
    return true;
}

void WeekReward::initData() {
    auto& store = Store::instance();
    bool fixedTargets = store.getBool("24-work", false);
    int weekLevel = store.getInt("week-level", 0);
    int maxLevel = store.getInt("maxlevel", 1);
    // Two ways to set the targets. With "24-work" the tiers need a maxlevel of 25 and 30.
    // Otherwise they count from "week-level": for 10, tier one needs more than 15 and tier two
    // more than 26, so 16 and 27.
    reached1 = fixedTargets ? maxLevel >= 25 : maxLevel > weekLevel + 5;
    reached2 = fixedTargets ? maxLevel >= 30 : maxLevel > weekLevel + 16;
    claimed1 = store.getBool("week-reward1", false);
    claimed2 = store.getBool("week-reward2", false);
    // A tier claimed once does not pay again.
    ready1 = reached1 && !claimed1;
    ready2 = reached2 && !claimed2;
}

// A find that logs a missing name, used while the view is built. Callers still have to test for
// null.
Node* WeekReward::widget(const std::string& name) {
    Node* n = find(name);
    if (!n) log("WeekReward: the layout has no %s", name.c_str());
    return n;
}

void WeekReward::initUi() {
    Node* root = getLayout();
    root->setPosition((winSize.width - 720) / 2, 50);
    timeline = LayoutLoader::createTimeline("csb/bonus.csb");
    if (timeline) {
        root->runAction(timeline);
        timeline->play(0, 40, false);
    }
    // Glows and check marks start hidden; showTier below reveals those that its tier needs.
    for (const auto& name : {"guang1", "guang2", "guang3", "guang4", "guang5", "gou1_10_0_0", "gou1_10_0"})
        if (Node* n = widget(name)) n->setVisible(false);

    showTime();
    auto& store = Store::instance();
    bool fixedTargets = store.getBool("24-work", false);
    int weekLevel = store.getInt("week-level", 0);
    // The labels show the last level to finish, one below the maxlevel that reaches the tier: 24
    // for 25, or 15 for 16 when "week-level" is 10.
    if (auto* t = dynamic_cast<Text*>(widget("Text_1_0"))) t->setString(fixedTargets ? "24" : format("%d", weekLevel + 5));
    if (auto* t = dynamic_cast<Text*>(widget("Text_1_1"))) t->setString(fixedTargets ? "29" : format("%d", weekLevel + 16));

    actionButton = dynamic_cast<Button*>(widget("Button_2"));
    // Draws one tier by its flags. Not reached, it keeps the layout's own look; reached, it gets
    // its new pictures; claimed, also its check mark; ready, turning glows and moving pictures
    // instead of the mark.
    auto showTier = [this](bool reached, bool claimed, bool ready, const std::vector<std::string>& pictures,
                           const std::vector<std::string>& images, const std::vector<std::string>& glows,
                           const char* mark) {
        if (!reached) return;
        for (size_t i = 0; i < pictures.size(); ++i)
            if (auto* s = dynamic_cast<Sprite*>(widget(pictures[i]))) s->setImage(images[i]);
        if (claimed) {
            if (Node* m = widget(mark)) m->setVisible(true);
        }
        if (!ready) return;
        for (const auto& g : glows) {
            if (Node* n = widget(g)) {
                n->setVisible(true);
                // One full turn takes 6 s, without end. The glow is hidden, not stopped, when the
                // tier has been paid.
                n->runAction(RepeatForever::create(RotateBy::create(6, 360)));
            }
        }
        for (const auto& p : pictures)
            if (Node* n = widget(p)) MyUtils::pingchangAction(n);
        // One ready tier is enough for the claim picture; no call puts the other picture back
        // here.
        if (actionButton) actionButton->loadTextures("bonus/btnget.png", "bonus/btnget.png");
    };
    showTier(reached1, claimed1, ready1, kTier1Pictures, kTier1Images, kTier1Glows, "gou1_10_0_0");
    showTier(reached2, claimed2, ready2, kTier2Pictures, kTier2Images, kTier2Glows, "gou1_10_0");

    if (actionButton) {
        onButton(actionButton, [this] {
            // Tier one is paid first. With both ready, the first press pays tier one, setState
            // enables the button again, and a second press pays tier two. Touch stays off during
            // the show so that presses cannot overlap.
            if (ready1 || ready2) {
                actionButton->setTouchEnabled(false);
                if (ready1) getReward();
                else getReward2();
                return;
            }
            // With nothing to claim the button means play: the flag makes closed() open the play
            // popup.
            playAfterClose_ = true;
            close();
        });
    }
    if (auto* closer = dynamic_cast<Widget*>(widget("Button_close"))) {
        onButton(closer, [this, closer] {
            closer->setTouchEnabled(false);
            close();
        });
    }
}

void WeekReward::showTime() {
    if (auto* t = dynamic_cast<Text*>(find("Text_1"))) {
        int s = secondsLeft < 0 ? 0 : secondsLeft;
        // Hours, minutes, seconds: 3725 gives 1, then 125 / 60 = 2, then 5, so "01:02:05". Values
        // below zero count as 0.
        t->setString(format("%02d:%02d:%02d", s / 3600, s % 3600 / 60, s % 60));
    }
}

void WeekReward::update(float) {
    // `before` holds the value ahead of the decrement. Starting from 0, the field drops to -1
    // before the tick stops, which is why showTime and onExit clamp it.
    int before = secondsLeft--;
    if (before < 2) {
        unschedule("update");
        return;
    }
    showTime();
}

// Darkens the popup and takes the touches for hold + 0.4 s, fade included. The listener is
// registered on the shade and claims each touch by returning true.
void WeekReward::blackout(float hold) {
    auto* shade = ColorLayer::create(Color4B(0, 0, 0, 150));
    auto* swallow = TouchListener::create();
    swallow->setSwallowTouches(true);
    swallow->onTouchBegan = [](Touch*) { return true; };
    Input::instance().addTouchListener(swallow, shade);
    addChild(shade, 20);
    shade->runAction(Sequence::create({Delay::create(hold), FadeOut::create(0.2f), Delay::create(0.2f), RemoveSelf::create()}));
}

// Shows one prize after `delay` and calls `after` 0.2 + 0.2 + 0.9 = 1.3 s later, as the picture
// starts to fade. Several prizes are lined up by giving each call a larger delay. Image and
// callback are captured by value because the caller has returned by then.
void WeekReward::present(const std::string& image, float delay, std::function<void()> after) {
    runAction(Sequence::create({Delay::create(delay), Call::create([this, image, after] {
        AudioUtils::playSound("music/get_prop.mp3");
        Vec2 centre(winSize.width / 2, winSize.height / 2);
        auto* shine = Armature::create("jiangpingzhanshi02");
        shine->setPosition(centre);
        shine->playByIndex(0, Armature::Loop::Forever);
        addChild(shine, 20);
        shine->runAction(Sequence::create({Delay::create(1.3f), FadeOut::create(0.2f), RemoveSelf::create()}));
        auto* picture = Sprite::create(image);
        picture->setPosition(centre);
        picture->setScale(0.4f);
        addChild(picture, 21);
        picture->runAction(Sequence::create({
            ScaleTo::create(0.2f, 1.2f), ScaleTo::create(0.2f, 1), Delay::create(0.9f),
            Call::create(after), FadeOut::create(0.2f), RemoveSelf::create(),
        }));
    })}));
}

void WeekReward::getReward() {
    SDKUtil::getInstance()->addUserEvent("bonus", "week_get_1");
    // Cleared at once, so the next press passes on to tier two.
    ready1 = false;
    LevelScene::rewarding = true;
    blackout(3.0f);
    auto* stock = PropSystem::getInstance();
    stock->coin += 5;
    stock->addTool1(1);
    stock->SaveData();
    // Stored with the goods, so that a popup that goes early cannot pay again.
    Store::instance().setBool("week-reward1", true);
    Store::instance().flush();
    present(kTier1Images[0], 0, [] {});
    // The second prize starts at 1.5 s, after the first one's callback at 1.3 s. It alone carries
    // the finishing step, which therefore runs at 1.5 + 1.3 = 2.8 s.
    present(kTier1Images[1], 1.5f, [this] {
        LevelScene::rewarding = false;
        setState();
    });
}

// Pays the second tier in the same order: goods, stored flag, then the show. Its three prizes
// start at 0, 1.5 and 3 s, and the last one ends the show through setState2 at 4.3 s.
void WeekReward::getReward2() {
    SDKUtil::getInstance()->addUserEvent("bonus", "week_get_2");
    ready2 = false;
    LevelScene::rewarding = true;
    blackout(1.4f);
    auto* stock = PropSystem::getInstance();
    stock->coin += 20;
    stock->addTool1(1);
    stock->addTool2(1);
    stock->SaveData();
    Store::instance().setBool("week-reward2", true);
    Store::instance().flush();
    // Hides the map's "libao" node as soon as the second tier is paid, if the map exists and has
    // one.
    if (LevelScene* map = LevelScene::myLevelScene)
        if (Node* gift = map->getChildByName("libao")) gift->setVisible(false);
    present(kTier2Images[0], 0, [] {});
    present(kTier2Images[1], 1.5f, [] {});
    present(kTier2Images[2], 3.0f, [this] {
        LevelScene::rewarding = false;
        setState2();
    });
}

// Turns tier one from ready to claimed on the screen. The popup stays open, so the button works
// again; it keeps the claim picture while tier two is still ready.
void WeekReward::setState() {
    if (actionButton) {
        if (!ready2) actionButton->loadTextures("bonus/btngo.png", "bonus/btngo.png");
        actionButton->setTouchEnabled(true);
    }
    for (const auto& g : kTier1Glows)
        if (Node* n = find(g)) n->setVisible(false);
    for (const auto& p : kTier1Pictures) {
        if (Node* n = find(p)) {
            // The running motion is stopped first, so that it does not pull against the scale to
            // 0.6.
            n->stopAllActions();
            n->runAction(ScaleTo::create(0.2f, 0.6f));
        }
    }
    if (Node* mark = find("gou1_10_0_0")) {
        mark->setVisible(true);
        // Made visible but fully transparent, so the mark can wait 0.5 s and then fade in.
        mark->setOpacity(0);
        mark->runAction(Sequence::create({Delay::create(0.5f), FadeIn::create(0.2f)}));
    }
    claimed1 = true;
    Store::instance().setBool("week-reward1", true);
    Store::instance().flush();
}

// Finishes tier two. The button's touch is not turned back on, because the popup closes at the end
// of this method.
void WeekReward::setState2() {
    if (actionButton) actionButton->loadTextures("bonus/btngo.png", "bonus/btngo.png");
    for (const auto& g : kTier2Glows)
        if (Node* n = find(g)) n->setVisible(false);
    for (const auto& p : kTier2Pictures)
        if (Node* n = find(p)) n->stopAllActions();
    if (Node* mark = find("gou1_10_0")) {
        mark->setVisible(true);
        mark->setOpacity(0);
        mark->runAction(Sequence::create({Delay::create(0.5f), FadeIn::create(0.2f)}));
    }
    claimed2 = true;
    Store::instance().setBool("week-reward2", true);
    Store::instance().flush();
    close();
}

void WeekReward::popOut(std::function<void()> done) {
    LevelScene::popLayer = false;
    // Without a timeline there is no "close" event to wait for, so `done` runs directly.
    if (!timeline) {
        done();
        return;
    }
    // The callback holds its own copy of `done` and is set before the closing frames start, so
    // their "close" event finds it.
    timeline->setFrameEventCallback([done](const std::string& event, int) {
        if (event == "close") done();
    });
    timeline->play(55, 85, false);
}

void WeekReward::closed() {
    if (playAfterClose_) MapPopups::openPlayLayer();
}

void WeekReward::onExit() {
    PopupLayer::onExit();
    auto& store = Store::instance();
    // Stores the rest of the countdown together with the date and time of leaving. The flush comes
    // last, after the three records.
    store.setInt("week-time", secondsLeft < 0 ? 0 : secondsLeft);
    TimeRecorder::recordCurrentDate("WeekRecordDate");
    TimeRecorder::recordCurrentTime("WeekRecordTime");
    store.flush();
}
