#pragma once
#include "engine/Scene.h"
#include "engine/ui/ScrollView.h"
#include <vector>

class MapNode;

// The level road of the world map: the chapters of three levels on a road
// that bends away toward the top, nearer chapters larger and in front. An
// invisible scroll view over it takes the drags (and lets taps through to the
// level buttons); every move of its container lays the chapters out again,
// builds those that come near the window and drops those far from it.
class LevelScroll : public eng::Layer {
public:
    // Chapters the road needs for the level count; set when a road is built.
    static int MaxChaper;
    // One chapter is 120 points of scrolling.
    static constexpr float kChapterStep = 120;

    static LevelScroll* create();
    bool init() override;
    // The scroll view, the chapters around the current level and the start position.
    void initUi();
    // The scroll view's events; only a move of its container counts.
    void scrollViewMoveCallback(eng::Ref* sender, eng::ScrollView::EventType type);

    // ---- not reached: no flow of the game calls these
    // An animated opening of the level after the current one.
    void openNextlevel();
    // There are no balloons on the road.
    int hasQiqiu() const { return -1; }

    // ---- what the road stands at
    int getMaxLevel() const { return maxLevel_; }
    int getOpenLimit() const { return openLimit_; }
    // The chapter that holds the current level (the marker's), never dropped.
    int currentChapter() const { return current_; }
    float scrollRange() const { return range_; }
    int chapterCount() const { return int(chapters_.size()); }
    // Chapter i, or null while it is not built.
    MapNode* chapter(int i) const;
    eng::ScrollView* getScrollView() const { return scroll_; }
    // Whether level n is open: up to the open limit, and never above the level set.
    bool isOpen(int level) const;

private:
    // Builds chapter j with its open levels and stars.
    MapNode* buildChapter(int j);
    // Lays every chapter out for where the container stands.
    void layoutRoad();

    int maxLevel_ = 1;
    int openLimit_ = 1;
    int current_ = 0;
    float range_ = 0;
    eng::Size win_;
    std::vector<MapNode*> chapters_;  // children of the road, null while not built
    eng::ScrollView* scroll_ = nullptr;
    eng::Node* reference_ = nullptr;
};
