#pragma once
#include "core/CollectTarget.h"
#include "engine/Geometry.h"
#include "engine/ui/Widget.h"
#include <cstddef>
#include <string>
#include <vector>

namespace eng {
class Node;
class IntervalAction;
class Label;
class Button;
class Ref;
} // namespace eng

// Shared helpers of every screen: stock animations of popups and banners, the
// string splitter, the parsers of the level file's values and the goal icons.
class MyUtils {
public:
    // Room the board keeps for goals, spawn weights and star thresholds.
    static constexpr int kMaxTargets = 4;
    static constexpr int kMaxWeights = 10;
    static constexpr int kMaxStars = 3;

    // ---- button feedback (install as a button's touch handler; moves are ignored)
    // Press: a tint and a squash; release: the click sound and back to normal.
    static void TouchCallBack(eng::Ref* sender, eng::Widget::TouchEventType type);
    // A lighter press that leaves running actions alone.
    static void TouchCallBack2(eng::Ref* sender, eng::Widget::TouchEventType type);
    // The ends of the scaling press feedback, shared with the popups' own:
    // released (click sound, back to scale 1 and white) and cancelled (the same
    // without the sound, then a small bounce).
    static void pressReleased(eng::Node* node);
    static void pressCancelled(eng::Node* node);
    // Decorates a rewarded-video button: a pulse and a light streak clipped to
    // `image` (kind 1 an image file, 0 an atlas frame) raised by `dy`.
    static void videoGuang(eng::Button* button, const std::string& image, float dy, int kind);

    // ---- actions
    // Popups and banners scale relative to this: window width / 720 on narrow windows, else 1.
    static float windowScale();
    // The turn and combo banner; run it on an invisible node.
    static eng::IntervalAction* showAction();
    // Pops a popup panel in (runs at once).
    static void popLayer(eng::Node* node);
    // The pop-out of a popup panel followed by `delay`; the caller appends its removal.
    static eng::IntervalAction* hideLayer(float delay);
    // Endless slow pulse.
    static void pingchangAction(eng::Node* node);
    // Endless wobble with a pause.
    static void pingchangAction2(eng::Node* node);
    // Bounce-in after `delay`.
    static void tantanAction(eng::Node* node, float delay);
    // Bounce-in towards the scale `scale`.
    static void tantanAction2(eng::Node* node, float delay, float scale);
    // A squash, hold and vanish.
    static eng::IntervalAction* throwFruit();
    // Five leaves thrown from the node in random arcs.
    static void leafAni(eng::Node* node);
    // Six coin bars flying from `from` to `to` on `parent`, from 2.2 s on.
    static void getCoin(eng::Node* parent, const eng::Vec2& from, const eng::Vec2& to);

    // ---- parsing
    // Splits at every separator; empty pieces count except one after a final separator.
    static std::vector<std::string> split(const std::string& text, const std::string& separator);
    // Number of comma-separated goal entries.
    static int getTargetNum(const std::string& text);
    // Fills goal records from "code:count,code:count..."; writes at most `capacity`
    // records and returns how many it wrote.
    static int getTarget(const std::string& text, CollectTarget* targets, int capacity);
    template <size_t N> static int getTarget(const std::string& text, CollectTarget (&targets)[N]) {
        return getTarget(text, targets, int(N));
    }
    // The level file's "show" value (spawn weights), colon-separated; at most `capacity` values.
    static int getShow(const std::string& text, int* weights, int capacity);
    template <size_t N> static int getShow(const std::string& text, int (&weights)[N]) {
        return getShow(text, weights, int(N));
    }
    // The level file's "star" value (score thresholds), colon-separated; at most `capacity` values.
    static int getStar(const std::string& text, int* stars, int capacity);
    template <size_t N> static int getStar(const std::string& text, int (&stars)[N]) {
        return getStar(text, stars, int(N));
    }
    // The icon of a goal code, or "" when the code names no goal.
    static std::string getNameByTarget(int code);

    // ---- labels
    // The tutorial text label.
    static eng::Label* gradeLabel(const std::string& text);
    // A label in the device's system font.
    static eng::Label* loadSystemFont(const std::string& text, float size);

    // ---- misc
    static std::string intToStr(int value);
    // Sum of "lv-star-1" .. "lv-star-(maxlevel - 1)".
    static int getAllStars();
};
