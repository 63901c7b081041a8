/*
 * Draws the map's road from the position of an invisible scroll container. Setting up fixes the
 * open levels, the current chapter and the scroll range, builds the chapters around the player and
 * jumps to the start. From then on each container move recomputes place, size and touch for the
 * built chapters, and fills or empties slots as the window passes. The slot vector is shared by
 * all of this, and a null slot means the chapter is not built. It must be sized before any chapter
 * is made.
 */
#include "meta/LevelScroll.h"
#include "core/TargetUtils.h"
#include "engine/Log.h"
#include "engine/Stage.h"
#include "engine/Store.h"
#include "meta/LevelScene.h"
#include "meta/MapNode.h"
#include <algorithm>
#include <cmath>

using namespace eng;

int LevelScroll::MaxChaper = 0;

LevelScroll* LevelScroll::create() { return makeRef<LevelScroll>(); }

bool LevelScroll::init() {
    if (!Layer::init()) return false;
    maxLevel_ = Store::instance().getInt("maxlevel", 1);
    // With debug at 1 the buttons open up to Max_Levels, while the marker and the start position
    // still follow the stored progress.
    openLimit_ = TargetUtils::debug == 1 ? TargetUtils::Max_Levels : maxLevel_;
    initUi();
    return true;
}

bool LevelScroll::isOpen(int level) const { return level <= openLimit_ && level <= LevelScene::MAX_LEVEL; }

MapNode* LevelScroll::chapter(int i) const {
    return i >= 0 && i < int(chapters_.size()) ? chapters_[size_t(i)] : nullptr;
}

void LevelScroll::initUi() {
    win_ = Stage::instance().getVisibleSize();
    const float W = win_.width, H = win_.height;
    log("size : %f ,%f", W, H);
    // Rounds up, so a last chapter with fewer than three levels still counts: 10 levels give 9 / 3
    // + 1 = 4 chapters and a range of 4 * 120 - 100 = 380.
    MaxChaper = (LevelScene::MAX_LEVEL - 1) / 3 + 1;
    range_ = kChapterStep * float(MaxChaper) - 100;
    chapters_.assign(size_t(std::max(MaxChaper, 0)), nullptr);

    // The marker stands on the current level; once every level is passed (or
    // the stored progress runs past a smaller level set) on the last one.
    const int lastLevel = std::max(LevelScene::MAX_LEVEL, 1);
    // Zero-based from here on: level 50 becomes 49, which is chapter 49 / 3 = 16 and button 49 % 3
    // = 1.
    const int marked = std::clamp(maxLevel_, 1, lastLevel) - 1;
    current_ = std::min(marked / 3, chapterCount() - 1);

    scroll_ = ScrollView::create();
    scroll_->setDirection(ScrollView::Direction::Vertical);
    scroll_->setAnchorPoint({0.5f, 0});
    scroll_->setPosition(W / 2, 0);
    scroll_->setContentSize(Size(W / 0.8f, H));
    scroll_->setInnerContainerSize(Size(W / 0.8f, kChapterStep * float(MaxChaper) + 1180));
    // Taps go on to the level buttons under it.
    scroll_->setSwallowTouches(false);
    scroll_->setScrollBarOpacity(0);
    scroll_->setBounceEnabled(false);
    addChild(scroll_, 1000);
    // Lies inside the container and moves with it, so layoutRoad can measure the scroll by
    // converting a fixed screen point into its space.
    reference_ = Node::create();
    reference_->setPosition(W / 2, 0);
    scroll_->addChild(reference_);
    scroll_->addEventListener([this](Ref* sender, ScrollView::EventType type) { scrollViewMoveCallback(sender, type); });
    scroll_->scrollToBottom(0, false);

    for (int j = current_ - 5; j <= current_ + 20; ++j)
        if (j >= 0 && j < chapterCount()) buildChapter(j);

    // Every jump that moves the container lays the road out at once.
    scroll_->jumpToBottom();

    if (MapNode* c = chapter(current_)) c->setTip(marked % 3);

    if (maxLevel_ >= 5) {
        // Each level is worth 40 points, a third of a chapter, counted from level 3: level 50
        // gives (6000 - 360) / 3 = 1880. The percentage runs from the top, hence the subtraction;
        // with a range of 11900 it is about 84. Levels 1 to 4 stay at the bottom.
        const int above = (int(kChapterStep) * maxLevel_ - 360) / 3;
        scroll_->jumpToPercentVertical((range_ - float(above)) / range_ * 100);
    }
}

// Chapter 16 starts at level 3 * 16 + 1 = 49. When creation fails the slot stays null, and a later
// layout tries again while the chapter is in the window.
MapNode* LevelScroll::buildChapter(int j) {
    auto* c = MapNode::create(j % MapNode::kTypes + 1, 3 * j + 1);
    if (!c) return nullptr;
    c->setAnchorPoint({0.5f, 0});
    c->setPosition(win_.width / 2, 0);
    addChild(c, 100 - j);
    chapters_[size_t(j)] = c;
    for (int k = 0; k < 3; ++k) {
        int level = 3 * j + 1 + k;
        if (!isOpen(level)) continue;
        c->setLevelOpen(k, true);
        c->setStar(level, k, false);
    }
    return c;
}

void LevelScroll::scrollViewMoveCallback(Ref*, ScrollView::EventType type) {
    if (type != ScrollView::EventType::ContainerMoved) return;
    layoutRoad();
}

void LevelScroll::layoutRoad() {
    if (!scroll_ || !reference_) return;
    const float H = win_.height;
    // How far the road is scrolled: the bottom of the screen seen from the container.
    const float D = reference_->convertToNodeSpace(Vec2(win_.width / 2, 0)).y;
    const float T = scroll_->getInnerContainerPosition().y;
    // The chapters scrolled past: a container at -600 gives N = 5.
    const int N = int(T / -kChapterStep);
    const int divisor = int(2 * H * 100);

    for (int i = 0; i < chapterCount(); ++i) {
        MapNode* c = chapters_[size_t(i)];
        if (!c) {
            // The same window, N - 11 to N + 9, is used for dropping below, so a chapter built
            // here is not removed in the same pass. At T = 0 nothing is built or dropped.
            if (!(T < 0 && i >= N - 11 && i <= N + 9)) continue;
            c = buildChapter(i);
            if (!c) continue;
        }
        // m shrinks by 120 for each chapter further up. A quarter of the screen height in m turns
        // the angle by 45 degrees, so the road crests at m = H / 2 and sinks on either side of it.
        const float m = D - kChapterStep * float(i) + 18 * H / 21;
        const double angle = double(m) / (double(H) * 0.25) * M_PI / 4;
        c->setPosition(win_.width / 2, float(20 * H / 15 * std::sin(angle) - H / 2));
        const int hundredths = int(m * 100);
        // The size repeats every 2 * H of m, but chapters past 1.5 * H are hidden below, so the
        // jump is not seen. The test avoids an integer remainder by zero when the height is 0.
        const int r = divisor != 0 ? hundredths % divisor : hundredths;
        c->setScale(0.5f + 0.8f * (float(r) * 0.01f) / H);
        c->setVisible(m / (H * 0.25f) <= 6);
        c->setBtnTouchabled(i >= N - 1 && i <= N + 3);
        if (T < 0 && (i < N - 11 || i >= N + 10) && i != current_) {
            c->removeFromParent();
            chapters_[size_t(i)] = nullptr;
        }
    }
}

// Not reached: no flow of the game calls this. It opens the current level's
// button and moves the marker there, without the burst.
void LevelScroll::openNextlevel() {
    int level = std::min(maxLevel_, LevelScene::MAX_LEVEL);
    int j = (level - 1) / 3;
    MapNode* c = chapter(j);
    if (!c) return;
    for (MapNode* other : chapters_)
        if (other) other->hideTip();
    c->setLevelOpen((level - 1) % 3, true);
    c->shake((level - 1) % 3);
    c->setTip((level - 1) % 3);
}
