#pragma once
#include "engine/Geometry.h"
#include "engine/Sprite.h"
#include <array>

namespace eng {
class Button;
class ImageView;
class SkeletonNode;
} // namespace eng

// One chapter of the level road: its art and its three level buttons, three
// levels to a chapter. The road builds a chapter when the scroll window comes
// near it and drops it when the window has gone far enough away.
class MapNode : public eng::Sprite {
public:
    // The art is drawn for 1024 points across and shown 1220 across.
    static constexpr float kArtScale = 1220.f / 1024.f;
    static constexpr int kTypes = 16;

    // A chapter of art `type` (1 to 16) whose first level is `firstLevel`.
    static MapNode* create(int type, int firstLevel);
    MapNode(int type, int firstLevel) : type_(type), firstLevel_(firstLevel) {}
    bool init() override;

    // Where the buttons of a chapter type stand, in the chapter's own space.
    static eng::Vec2 buttonPoint(int type, int index);
    // The name of the button of level n: "level_<n>".
    static std::string buttonName(int level);

    // Only chapter type 1 has a ground piece under it.
    void initChapter(int type);
    // The three buttons, locked.
    void initLevel(int type);
    // Opens the button `index`: its picture, its number and its action. The
    // flag is not used.
    void setLevelOpen(int index, bool flag);
    // Three stars on the button `index` when `level` is passed.
    void setStar(int level, int index, bool animated);
    // The marker over the button `index`.
    void setTip(int index);
    void setBtnTouchabled(bool on);

    // ---- not reached: no flow of the game calls these
    void hideTip();
    void showTip();
    void shake(int index);
    void setQiqiu(int /*index*/) {}
    void rewardQiqiu() {}
    void guangxiao(int index);
    void setNewTip(int index);
    void newTipBg(int index);

    int getType() const { return type_; }
    int getFirstLevel() const { return firstLevel_; }
    int getMaxLevel() const { return maxLevel_; }
    eng::Button* getButton(int index) const;
    eng::SkeletonNode* getMarker() const { return marker_; }
    eng::ImageView* getArt() const { return art_; }

private:
    // Level button action: the current level and the pre-level screen on the map.
    void openLevel(int level);

    int type_;
    int firstLevel_;
    int maxLevel_ = 1;
    eng::ImageView* art_ = nullptr;
    eng::SkeletonNode* marker_ = nullptr;
    std::array<eng::Button*, 3> buttons_{};
};
