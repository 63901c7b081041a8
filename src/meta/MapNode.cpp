/*
 * Builds one chapter of the map from its art, three buttons and one hidden marker, then lets the
 * caller open, star and mark single buttons. init reads the highest level reached, sizes the node
 * to the scaled art and adds the buttons locked. setLevelOpen then gives a button its look and its
 * click action, which leads to openLevel and the pre-level screen. A button index runs from 0 to 2
 * and stands for level firstLevel_ + index; other indexes are ignored.
 */
#include "meta/MapNode.h"
#include "core/AudioUtils.h"
#include "core/SpinAnimation.h"
#include "core/TargetUtils.h"
#include "engine/Actions.h"
#include "engine/Format.h"
#include "engine/Log.h"
#include "engine/SkeletonNode.h"
#include "engine/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "level/PlayLayer.h"
#include "meta/LevelScene.h"
#include "meta/MapPopups.h"

using namespace eng;

namespace {

// The three button points of each chapter type, in the chapter's own space.
constexpr float kPoints[MapNode::kTypes][3][2] = {
    {{449, 180}, {560, 313}, {641, 447}},  // 1
    {{671, 220}, {583, 336}, {496, 450}},  // 2
    {{449, 180}, {560, 313}, {641, 446}},  // 3
    {{620, 189}, {583, 336}, {496, 463}},  // 4
    {{369, 287}, {605, 272}, {641, 451}},  // 5
    {{674, 178}, {681, 317}, {620, 444}},  // 6
    {{531, 213}, {439, 339}, {461, 480}},  // 7
    {{613, 223}, {647, 367}, {776, 444}},  // 8
    {{449, 203}, {560, 333}, {641, 461}},  // 9
    {{671, 220}, {583, 336}, {490, 455}},  // 10
    {{449, 185}, {560, 313}, {641, 441}},  // 11
    {{671, 200}, {583, 316}, {476, 403}},  // 12
    {{671, 200}, {583, 316}, {496, 443}},  // 13
    {{449, 173}, {560, 313}, {641, 451}},  // 14
    {{449, 173}, {560, 313}, {641, 451}},  // 15
    {{671, 200}, {583, 316}, {496, 443}},  // 16
};

// kLocked is the starting picture from initLevel; setLevelOpen picks one of the other three.
constexpr const char* kLocked = "level/bt00.png";
constexpr const char* kOpen = "level/bt01.png";
constexpr const char* kHard = "level/bt02.png";
constexpr const char* kCurrent = "level/bt03.png";

} // namespace

MapNode* MapNode::create(int type, int firstLevel) { return makeRef<MapNode>(type, firstLevel); }

// Types count from 1 and indexes from 0: type 5, index 1 reads kPoints[4][1], which is (605, 272).
// Anything out of range gives a default Vec2 instead of reading past the table.
Vec2 MapNode::buttonPoint(int type, int index) {
    if (type < 1 || type > kTypes || index < 0 || index > 2) return {};
    return {kPoints[type - 1][index][0], kPoints[type - 1][index][1]};
}

std::string MapNode::buttonName(int level) { return format("level_%d", level); }

bool MapNode::init() {
    if (!Sprite::init()) return false;
    // Read once per chapter. A chapter that is already built keeps this value when the stored one
    // changes, and picks up the new one only when built again.
    maxLevel_ = Store::instance().getInt("maxlevel", 1);

    art_ = ImageView::create(format("level/%d.png", type_));
    art_->setScale(kArtScale);
    art_->setCascadeOpacityEnabled(true);
    Size art = art_->getContentSize();
    // Scaling the art does not resize this node, so the scaled size is set by hand: art 1024 wide
    // makes a node 1220 wide. The centring below relies on it.
    setContentSize(Size(art.width * kArtScale, art.height * kArtScale));
    art_->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    addChild(art_);

    initChapter(type_);

    marker_ = SkeletonNode::create(SpinAnimation::getInstance()->getSkeletonData("exp_guanqiabiao"));
    if (marker_) {
        marker_->setName("marker");
        marker_->setAnimation(0, "animation", true);
        marker_->setVisible(false);
        addChild(marker_, 10000);
    } else {
        // Integer division numbers the chapters from 0: first levels 1, 4 and 7 give 0, 1 and 2.
        log("map: the level marker exp_guanqiabiao is not loaded; chapter %d shows none", firstLevel_ / 3);
    }

    initLevel(type_);
    return true;
}

void MapNode::initChapter(int type) {
    if (type != 1) return;
    auto* ground = Sprite::create("level/0.png");
    ground->setPosition(610, 12);
    // Anchored at its top centre, the piece hangs down from y 12; x 610 is half of the 1220 shown
    // width.
    ground->setAnchorPoint({0.5f, 1});
    ground->setScale(kArtScale);
    addChild(ground, 10);
}

// The node's children own the buttons; buttons_ only points to them. With firstLevel_ 4 the names
// are level_4, level_5 and level_6. No click action is attached yet.
void MapNode::initLevel(int type) {
    for (int k = 0; k < 3; ++k) {
        auto* b = Button::create(kLocked);
        b->setName(buttonName(firstLevel_ + k));
        b->setPosition(buttonPoint(type, k));
        addChild(b, 1000);
        buttons_[k] = b;
    }
}

Button* MapNode::getButton(int index) const { return index >= 0 && index < 3 ? buttons_[index] : nullptr; }

void MapNode::setLevelOpen(int index, bool) {
    Button* b = getButton(index);
    if (!b) return;
    int level = firstLevel_ + index;
    // Hard is tested first, so a hard level keeps that picture even when it is the current one.
    // Nothing here checks that the level has been reached; the caller decides that.
    const char* picture = TargetUtils::getInstance()->getHard(level) ? kHard
                          : level == maxLevel_                      ? kCurrent
                                                                    : kOpen;
    b->loadTextures(picture, picture);
    b->setTitleText(format("%d", level));
    b->setTitleFontName("fonts/PoetsenOne-Regular.ttf");
    b->setTitleFontSize(40);
    b->setTitleOutline(Color4B(126, 37, 122, 255), 3);
    b->addClickEventListener([this, level](Ref*) { openLevel(level); });
}

// curLevel is set before PlayLayer is created, and it stays changed even if there is no map to
// show the screen on.
void MapNode::openLevel(int level) {
    AudioUtils::playClickSound();
    LevelScene::curLevel = level;
    LevelScene* map = LevelScene::myLevelScene;
    if (!map) {
        log("map: level %d was tapped with no map to show its pre-level screen on", level);
        return;
    }
    if (auto* play = PlayLayer::create()) map->addChild(play, MapPopups::kPlayLayerZ, PlayLayer::kTag);
}

void MapNode::setStar(int level, int index, bool animated) {
    Button* b = getButton(index);
    // With maxLevel_ 5, level 4 gets stars and level 5 none. The caller must pass a level and
    // index that belong together, and each call adds three more sprites.
    if (!b || level >= maxLevel_) return;
    const struct {
        const char* image;
        float x, y;
    } stars[] = {{"level/star_l.png", 20, 100}, {"level/star.png", 60, 110}, {"level/star_r.png", 100, 100}};
    // When animated, the stars start at 0, 0.15 and 0.3 s.
    float delay = 0;
    for (auto& s : stars) {
        auto* star = Sprite::create(s.image);
        star->setPosition(s.x, s.y);
        b->addChild(star);
        // Not reached: no flow asks for the stars to pop in.
        if (animated) {
            star->setScale(0);
            star->runAction(Sequence::create({Delay::create(delay), backOut(ScaleTo::create(0.2f, 1))}));
            delay += 0.15f;
        }
    }
}

void MapNode::setTip(int index) {
    Button* b = getButton(index);
    if (!b || !marker_) return;
    // Marker and buttons are children of this node, so their positions share one space.
    marker_->setPosition(b->getPosition() + Vec2(0, 40));
    marker_->setVisible(true);
}

void MapNode::setBtnTouchabled(bool on) {
    for (Button* b : buttons_)
        if (b) b->setTouchEnabled(on);
}

// ---- not reached: kept small, as no flow of the game calls them

void MapNode::hideTip() {
    if (marker_) marker_->setVisible(false);
}

void MapNode::showTip() {
    if (marker_) marker_->setVisible(true);
}

// Ends at rotation 0 after 0.2 s.
void MapNode::shake(int index) {
    if (Button* b = getButton(index))
        b->runAction(Sequence::create({RotateTo::create(0.05f, 8), RotateTo::create(0.1f, -8),
                                       RotateTo::create(0.05f, 0)}));
}

// Returns to an absolute scale of 1, not to the scale the button had before.
void MapNode::guangxiao(int index) {
    if (Button* b = getButton(index))
        b->runAction(Sequence::create({ScaleTo::create(0.15f, 1.15f), ScaleTo::create(0.15f, 1)}));
}

void MapNode::setNewTip(int index) { newTipBg(index); }

void MapNode::newTipBg(int index) {
    Button* b = getButton(index);
    // The name check keeps it to one bubble per button.
    if (!b || b->getChildByName("newTip")) return;
    auto* bubble = Sprite::create("level/new_tip.png");
    bubble->setName("newTip");
    bubble->setPosition(b->getContentSize().width / 2, b->getContentSize().height + 40);
    b->addChild(bubble, 5);
}
