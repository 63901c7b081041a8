/*
 * Waits for the cloud's answer about a saved copy, merges the copy into the local progress and
 * uploads the result. init() registers as an observer and builds the screen before it asks,
 * because the answer changes both the animation and the close button. OnNotify() keeps a fixed
 * order: show the answer, restore the copy, give the first login's gift, upload. The gift's coins
 * are tracked by coinsOwed_, so either the animation or onExit() pays them, but not both.
 */
#include "meta/FBLoginLink.h"
#include "bridge/CloudSave.h"
#include "bridge/FacebookMgr.h"
#include "bridge/SDKUtil.h"
#include "core/PropSystem.h"
#include "core/SpinAnimation.h"
#include "engine/Actions.h"
#include "engine/Armature.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SkeletonNode.h"
#include "engine/Sprite.h"
#include "engine/Stage.h"
#include "engine/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include <cstring>

using namespace eng;

FBLoginLink* FBLoginLink::create() { return makeRef<FBLoginLink>(); }

FBLoginLink::~FBLoginLink() { FacebookMgr::GetInstance()->DelObserver(this); }

bool FBLoginLink::init() {
    if (!initPopup("FBLoginLink", "facebook/facebook_link.csb", Entrance::PopIn)) return false;
    // A plain dimming over the title, which still shows beneath.
    if (bgSprite) bgSprite->setVisible(false);
    addChild(ColorLayer::create(Color4B(0, 0, 0, 160)), 0);
    FacebookMgr::GetInstance()->AddObserver(this);
    initUi();
    SDKUtil::getInstance()->firebaseGetDate();
    return true;
}

void FBLoginLink::initUi() {
    Node* layout = getLayout();
    layout->setLocalZOrder(20);
    waiting = SkeletonNode::create(SpinAnimation::getInstance()->getSkeletonData("facebooklink"));
    if (waiting) {
        waiting->setPosition(0, 20);
        waiting->setAnimation(0, "1_jiantou", true);
        layout->addChild(waiting, 3);
    }
    closeButton = onButton("Button_1", [this] { close(); }, Feedback::ScreenLight);
    if (closeButton) {
        closeButton->setVisible(false);
        // Gives the player a way out when no answer comes; an answer before that shows the button
        // through answerShown().
        scheduleOnce([this](float) { closeButton->setVisible(true); }, kCloseAfter, "showClose");
    }
}

void FBLoginLink::answerShown() {
    if (waiting) waiting->setAnimation(0, "2_gou", false);
    if (closeButton) closeButton->setVisible(true);
    answered = true;
}

void FBLoginLink::OnNotify(int event, const char* param) {
    log("FBLoginLink: nEvent: %d , nParam: %s", event, FacebookMgr::answerSize(param).c_str());
    if (event == FacebookMgr::kNoCloudCopy) {
        answerShown();
    } else if (event == FacebookMgr::kCloudCopy) {
        answerShown();
        log("tongbuzhong....");
        synchronizeData(param);
    }
    // The first login's gift comes once, after a restored copy when there is one.
    reward();
    // Until the cloud has answered, an upload would overwrite the copy that is
    // about to be restored.
    if (!answered) {
        log("FBLoginLink: the cloud copy has not come yet; nothing is uploaded");
        return;
    }
    // After a restored copy this sends the merged progress, and after kNoCloudCopy the local one.
    SDKUtil::getInstance()->firebaseSaveDate();
}

void FBLoginLink::synchronizeData(const char* text) {
    std::optional<CloudSave::Copy> copy = CloudSave::parse(text);
    log("FBLoginLink!!!!!!");
    if (!copy) {
        log("FBLoginLink: the cloud copy cannot be used; the local progress stays");
        return;
    }
    auto& store = Store::instance();
    auto* stock = PropSystem::getInstance();
    const int level = copy->level;
    const std::string oldId = store.getString("old-user-id", "");
    const std::string id = store.getString("user-id", "");

    // The same player, or the first on this device, keeps a higher local level.
    if (level < store.getInt("maxlevel", 1) && (oldId.empty() || oldId == id)) {
        stock->SaveData();
        return;
    }
    store.setInt("maxlevel", level);
    stock->coin = copy->coin;
    // A copy without tools leaves the local tool counts as they are.
    if (copy->hasProps) {
        stock->outTool1 = copy->outProps[0];
        stock->outTool2 = copy->outProps[1];
        stock->outTool3 = copy->outProps[2];
        stock->tool1 = copy->props[0];
        stock->tool2 = copy->props[1];
        stock->tool3 = copy->props[2];
    }
    // Must follow the copying of the tools, since it lifts negative counts to 0, and come before
    // SaveData(), so that the lifted counts are saved.
    markTutorials(level);
    store.setInt("card-reward-index", cardIndexFor(level));
    stock->SaveData();
}

// Flags are only set here, so a lower restored level takes none back. Level 22 sets all three
// "out_tool_grade" flags and unlocks tool1, but not tool2, which needs 25.
void FBLoginLink::markTutorials(int level) {
    auto& store = Store::instance();
    auto* stock = PropSystem::getInstance();
    if (level >= 9) store.setBool("out_tool_grade_1", true);
    if (level >= 18) store.setBool("out_tool_grade_2", true);
    if (level >= 22) store.setBool("out_tool_grade_3", true);
    // A tool whose tutorial has passed is unlocked, with none of it yet.
    if (level >= 20) {
        store.setBool("grade_tool_0", true);
        store.setBool("grade_19", true);
        if (stock->tool1 < 0) stock->tool1 = 0;
    }
    if (level >= 25) {
        store.setBool("grade_tool_1", true);
        store.setBool("grade_24", true);
        if (stock->tool2 < 0) stock->tool2 = 0;
    }
    if (level >= 37) {
        store.setBool("grade_tool_2", true);
        store.setBool("grade_36", true);
        if (stock->tool3 < 0) stock->tool3 = 0;
    }
}

// Levels below 5 give 0, levels 5 to 15 give 1 and 16 to 25 give 2. Level 5 works because -1 / 10
// is rounded towards zero.
int FBLoginLink::cardIndexFor(int level) { return level < 5 ? 0 : (level - 6) / 10 + 1; }

void FBLoginLink::reward() {
    auto& store = Store::instance();
    if (!store.getBool("FacebookFirstLogin", true)) return;
    log("get 20 coin!");
    // The flag is used up and flushed before any coin arrives; from here coinsOwed_ carries the
    // debt until creditCoins() pays it.
    store.setBool("FacebookFirstLogin", false);
    store.flush();
    coinsOwed_ = true;
    // The icon is this screen's child: its step runs only while the screen lives.
    playReward(this, 20, "facebook/icon1.png", [this] { creditCoins(); });
}

void FBLoginLink::creditCoins() {
    if (!coinsOwed_) return;
    // Cleared before paying, so when onExit() comes after the animation's step it adds nothing
    // more.
    coinsOwed_ = false;
    auto* stock = PropSystem::getInstance();
    stock->coin += kFirstLoginCoins;
    stock->SaveData();
}

void FBLoginLink::onExit() {
    // Closed before the gift's icon got to its adding step: the coins the
    // player was shown are still theirs.
    creditCoins();
    PopupLayer::onExit();
}

// Plays the gift over `host` and calls `credit` near its end. The steps run on children of the
// host, so a host that goes earlier takes the call with it, and a caller that must pay regardless
// needs its own fallback, as onExit() is here. With a null host nothing is shown and `credit` is
// not called.
void FBLoginLink::playReward(Node* host, int z, const std::string& icon, std::function<void()> credit) {
    if (!host) return;
    const Size win = Stage::instance().getWinSize();
    const Vec2 centre(win.width / 2, win.height / 2);

    auto* panel = Layout::create();
    panel->setContentSize(win);
    panel->setBackGroundColorType(Layout::BackGroundColorType::Solid);
    panel->setBackGroundColor(Color3B(0, 0, 0));
    panel->setOpacity(100);
    // Takes the touches meant for the screen beneath while the panel is up.
    panel->setTouchEnabled(true);
    host->addChild(panel, z);
    panel->runAction(Sequence::create({Delay::create(2.1f), FadeOut::create(0.2f), RemoveSelf::create()}));

    // Only decoration: without the armature the gift still plays and pays.
    if (auto* shine = Armature::create("jiangpingzhanshi02")) {
        shine->setPosition(centre);
        shine->playByIndex(0, Armature::Loop::Forever);
        shine->setScale(0.2f);
        host->addChild(shine, z + 1);
        shine->runAction(Sequence::create(
            {ScaleTo::create(0.3f, 1), Delay::create(2), FadeOut::create(0.3f), RemoveSelf::create()}));
    }

    auto* gift = Sprite::create(icon);
    gift->setPosition(centre);
    gift->setScale(0.4f);
    host->addChild(gift, z + 1);
    // The credit comes at 0.2 + 0.1 + 2.3 = 2.6 s, and the icon is removed at 3.8 s. The panel has
    // already gone at 2.1 + 0.2 = 2.3 s, so the screen beneath can be touched again shortly before
    // the coins are in.
    gift->runAction(Sequence::create({
        ScaleTo::create(0.2f, 1.45f),
        ScaleTo::create(0.1f, 1.25f),
        Delay::create(2.3f),
        Call::create(std::move(credit)),
        FadeOut::create(0.2f),
        Delay::create(1),
        RemoveSelf::create(),
    }));
}
