/*
 * Shows a gift popup whose two buttons lead to one payment, then closes itself. A press runs
 * getReward, which saves the coins at once and starts a short show; the show's last step calls
 * close. Closing goes through popOut, which keeps the completion callback until the layout's
 * timeline reports its "close" frame. LevelScene::rewarding is true while the show runs.
 */
#include "meta/UpdateGift.h"
#include "bridge/SDKUtil.h"
#include "core/AudioUtils.h"
#include "core/PropSystem.h"
#include "engine/Actions.h"
#include "engine/Armature.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Timeline.h"
#include "meta/LevelScene.h"

using namespace eng;

UpdateGift* UpdateGift::create() { return makeRef<UpdateGift>(); }

bool UpdateGift::init() {
    // No flow of the game opens this popup.
    if (!initPopup("UpdateGift", "csb/freegif.csb", Entrance::Still)) return false;
    initUi();
    SDKUtil::getInstance()->addUserEvent("bonus", "update_gift");
    return true;
}

void UpdateGift::initUi() {
    Node* root = getLayout();
    // Centres a layout 720 wide: on a screen 800 wide it starts at x = 40.
    root->setPosition((winSize.width - 720) / 2, 0);
    timeline = LayoutLoader::createTimeline("csb/freegif.csb");
    if (timeline) {
        timeline->setFrameEventCallback([this](const std::string& event, int) { frameEvent(event); });
        root->runAction(timeline);
        timeline->play(0, 40, false);
    }
    Node* bg = find("bg_1");
    // A missing button, or a missing "bg_1", is logged and skipped, so the popup still opens.
    for (const char* name : {"Button_1", "Button_2"}) {
        auto* button = bg ? LayoutLoader::seek<Widget>(bg, name) : nullptr;
        if (!button) {
            log("UpdateGift: no %s in bg_1", name);
            continue;
        }
        buttons_.push_back(button);
        onButton(button, [this] {
            // Both buttons give the same gift: the first release takes it.
            if (claimed_) return;
            claimed_ = true;
            for (Widget* b : buttons_) b->setTouchEnabled(false);
            getReward();
        });
    }
}

void UpdateGift::getReward() {
    LevelScene::rewarding = true;
    Vec2 mid(winSize.width / 2, winSize.height / 2);

    auto* shade = Layout::create();
    shade->setContentSize(winSize);
    shade->setBackGroundColorType(Layout::BackGroundColorType::Solid);
    shade->setBackGroundColor(Color3B(0, 0, 0));
    shade->setBackGroundColorOpacity(150);
    // A touch-enabled shade catches the touches meant for what lies beneath it while the prize is
    // shown.
    shade->setTouchEnabled(true);
    addChild(shade, 20);
    // The shade stays 1.4 + 0.2 + 0.2 = 1.8 s and then removes itself.
    shade->runAction(Sequence::create(
        {Delay::create(1.4f), FadeOut::create(0.2f), Delay::create(0.2f), RemoveSelf::create()}));

    AudioUtils::playSound("music/get_prop.mp3");

    auto* shine = Armature::create("jiangpingzhanshi02");
    shine->playByIndex(0, Armature::Loop::Forever);
    shine->setPosition(mid);
    shine->setScale(0.2f);
    shine->setOpacity(255);
    addChild(shine, 20);
    shine->runAction(Sequence::create(
        {ScaleTo::create(0.3f, 1), Delay::create(0.8f), FadeOut::create(0.3f), RemoveSelf::create()}));

    auto* gem = Sprite::create("free gif/zuanshi22.png");
    gem->setPosition(mid);
    gem->setScale(0.4f);
    addChild(gem, 21);
    // The callback comes after 0.2 + 0.2 + 0.9 = 1.3 s. It clears the rewarding flag before it
    // starts the close, and the gem fades while the closing frames play.
    gem->runAction(Sequence::create({
        ScaleTo::create(0.2f, 1.2f),
        ScaleTo::create(0.2f, 1),
        Delay::create(0.9f),
        Call::create([this] {
            LevelScene::rewarding = false;
            close();
        }),
        FadeOut::create(0.2f),
        RemoveSelf::create(),
    }));

    // The coins are added and saved right away, so the payment does not depend on the show
    // reaching its end.
    auto* stock = PropSystem::getInstance();
    stock->coin += kCoins;
    stock->SaveData();
}

void UpdateGift::popOut(std::function<void()> done) {
    LevelScene::popLayer = false;
    // Without a timeline no "close" event can come, so the callback has to run at once.
    if (!timeline) {
        done();
        return;
    }
    // Stored before the closing frames start, because frameEvent ignores "close" while no callback
    // is held.
    closeDone_ = std::move(done);
    timeline->play(55, 85, false);
}

void UpdateGift::frameEvent(const std::string& event) {
    if (event != "close" || !closeDone_) return;
    // Moved out and cleared before the call: a second "close" event then finds nothing to run, and
    // the callback may release the popup without destroying the function being run.
    auto done = std::move(closeDone_);
    closeDone_ = nullptr;
    done();
}
