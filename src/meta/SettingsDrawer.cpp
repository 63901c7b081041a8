/*
 * Slides three buttons between one resting point and a fan around the gear, and keeps the music
 * and sound switches in step with the store and AudioUtils. build must come first, as the other
 * methods use its widgets unchecked. opened decides what the next gear tap does, while moving
 * blocks the gear until the longest of the three button runs has ended and cleared it.
 */
#include "meta/SettingsDrawer.h"
#include "bridge/SDKUtil.h"
#include "core/AudioUtils.h"
#include "core/ButtonWiring.h"
#include "engine/Actions.h"
#include "engine/Stage.h"
#include "engine/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include <string>

using namespace eng;

namespace {

// A button whose normal and pressed look are the same picture.
Button* pictureButton(const std::string& image) { return Button::create(image, image); }

void setPicture(Button* button, const std::string& image) { button->loadTextures(image, image); }

void wire(Button* button, std::function<void()> fn) {
    ButtonWiring::wire(button, ButtonWiring::Feedback::Screen, std::move(fn));
}

} // namespace

// The listeners set here capture this, so the drawer must live as long as the host's widgets can
// call them. The stored switches are read before the buttons are made, because they choose the
// pictures.
void SettingsDrawer::build(Node* host, std::function<void()> quit, std::function<bool()> gearActs, bool closeHolds) {
    gearActs_ = std::move(gearActs);
    closeHolds_ = closeHolds;
    opened = false;
    moving = false;
    auto& store = Store::instance();
    musicOn = store.getBool("music", true);
    soundOn = store.getBool("sound", true);

    auto drawerButton = [host](const char* name, const std::string& image) {
        Button* b = pictureButton(image);
        b->setName(name);
        b->setPosition(kX, kY);
        b->setScale(0.6f);
        // The three rest at one point with the gear, so they take no touches until open turns them
        // on.
        b->setTouchEnabled(false);
        host->addChild(b, kZ);
        return b;
    };
    musicButton = drawerButton("musicButton", musicOn ? "ui/setting/btn_music.png" : "ui/setting/btn_music_x.png");
    soundButton = drawerButton("soundButton", soundOn ? "ui/setting/btn_sound.png" : "ui/setting/btn_sound_x.png");
    quitButton = drawerButton("quitButton", "ui/setting/btn_quit.png");
    wire(musicButton, [this] { toggleMusic(); });
    wire(soundButton, [this] { toggleSound(); });
    wire(quitButton, std::move(quit));

    settingButton = pictureButton("level/btn_setting.png");
    settingButton->setName("settingButton");
    settingButton->setPosition(kX, kY);
    host->addChild(settingButton, kZ);
    wire(settingButton, [this] { gearPressed(); });

    shade = Layout::create();
    shade->setName("drawerShade");
    shade->setContentSize(Stage::instance().getWinSize());
    shade->setBackGroundColorType(Layout::BackGroundColorType::Solid);
    shade->setBackGroundColor(Color3B(0, 0, 0));
    shade->setBackGroundColorOpacity(200);
    shade->setVisible(false);
    shade->setTouchEnabled(false);
    shade->addTouchEventListener([this](Ref*, Widget::TouchEventType type) {
        // The moving check keeps a tap on the shade from folding the drawer while it is still
        // unfolding.
        if (type == Widget::TouchEventType::Ended && opened && !moving) close();
    });
    host->addChild(shade, kZ - 1);
}

void SettingsDrawer::gearPressed() {
    // An empty gearActs_ sets no condition; a given one is asked at each tap, and only when
    // nothing moves.
    if (moving || (gearActs_ && !gearActs_())) return;
    if (opened) {
        moving = true;
        close();
    } else {
        open();
    }
}

// The shade switches together with the buttons, so it takes touches only while the drawer is open.
void SettingsDrawer::touches(bool on) {
    shade->setTouchEnabled(on);
    musicButton->setTouchEnabled(on);
    soundButton->setTouchEnabled(on);
    quitButton->setTouchEnabled(on);
}

void SettingsDrawer::open() {
    moving = true;
    opened = true;
    SDKUtil::getInstance()->addNativeEvent(kPanel);
    shade->setVisible(true);
    touches(true);
    // A closing still under way gives way, so the buttons end where they belong.
    for (Node* b : {musicButton, soundButton, quitButton}) b->stopAllActions();
    // From rest at (80, 75) the overshoot and the step back leave music at (240, 75), sound at
    // (195, 190) and quit at (80, 235). The runs start 0.1 s apart.
    musicButton->runAction(Sequence::create({
        Spawn::create({MoveBy::create(0.2f, {180, 0}), ScaleTo::create(0.2f, 1)}),
        MoveBy::create(0.1f, {-20, 0}),
    }));
    soundButton->runAction(Sequence::create({
        Delay::create(0.1f),
        Spawn::create({MoveBy::create(0.2f, {130, 130}), ScaleTo::create(0.2f, 1)}),
        MoveBy::create(0.1f, {-15, -15}),
    }));
    // Starts last and ends last, at 0.5 s, so this is the run that clears moving. If it gets
    // shortened, the call must go to whichever run then ends last.
    quitButton->runAction(Sequence::create({
        Delay::create(0.2f),
        Spawn::create({MoveBy::create(0.2f, {0, 180}), ScaleTo::create(0.2f, 1)}),
        MoveBy::create(0.1f, {0, -20}),
        Call::create([this] { moving = false; }),
    }));
}

void SettingsDrawer::close() {
    // gearPressed has already set moving before it calls close, so this line matters for the other
    // ways in, such as a tap on the shade.
    if (closeHolds_) moving = true;
    opened = false;
    SDKUtil::getInstance()->hideNative(kPanel);
    shade->setVisible(false);
    touches(false);
    const Vec2 rest(kX, kY);
    // An opening still under way gives way, so the buttons end where they rest.
    for (Node* b : {musicButton, soundButton, quitButton}) b->stopAllActions();
    // The longest closing run, 0.5 s against 0.4 for sound and 0.3 for quit, so it clears moving.
    // That also covers an opening whose own final call was stopped just above. MoveTo brings each
    // button home from wherever it was stopped, which a MoveBy would not.
    musicButton->runAction(Sequence::create({
        Delay::create(0.2f),
        MoveBy::create(0.1f, {20, 0}),
        Spawn::create({MoveTo::create(0.2f, rest), ScaleTo::create(0.2f, 0.6f)}),
        Call::create([this] { moving = false; }),
    }));
    soundButton->runAction(Sequence::create({
        Delay::create(0.1f),
        MoveBy::create(0.1f, {15, 15}),
        Spawn::create({MoveTo::create(0.2f, rest), ScaleTo::create(0.2f, 0.6f)}),
    }));
    quitButton->runAction(Sequence::create({
        MoveBy::create(0.1f, {0, 20}),
        Spawn::create({MoveTo::create(0.2f, rest), ScaleTo::create(0.2f, 0.6f)}),
    }));
}

void SettingsDrawer::toggleMusic() {
    AudioUtils::playClickSound();
    // musicOn still holds the old value here, so a switch that was on gets the crossed picture.
    setPicture(musicButton, musicOn ? "ui/setting/btn_music_x.png" : "ui/setting/btn_music.png");
    musicOn = !musicOn;
    // Set before playLevelMusic, so that the call runs under the new setting.
    AudioUtils::music = musicOn;
    AudioUtils::playLevelMusic();
    Store::instance().setBool("music", musicOn);
}

void SettingsDrawer::toggleSound() {
    // The click is asked for before the switch changes, as in toggleMusic.
    AudioUtils::playClickSound();
    setPicture(soundButton, soundOn ? "ui/setting/btn_sound_x.png" : "ui/setting/btn_sound.png");
    soundOn = !soundOn;
    AudioUtils::sound = soundOn;
    Store::instance().setBool("sound", soundOn);
}
