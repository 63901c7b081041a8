/*
 * Builds stock animations, parses colon- and comma-separated values and maps goal codes to icon
 * paths, all in static methods without state of their own. Animation methods that take a node run
 * on it at once; those returning an IntervalAction leave running it to the caller. Popup scales
 * are absolute and multiplied by windowScale(), so popLayer() leaves a panel at that scale, not
 * necessarily at 1. The parsers share split() and toInt(), and write no more entries than the
 * caller's capacity.
 */
#include "core/MyUtils.h"
#include "core/AudioUtils.h"
#include "engine/Actions.h"
#include "engine/ClippingNode.h"
#include "engine/ui/Button.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Sprite.h"
#include "engine/Stage.h"
#include "engine/Store.h"
#include <climits>
#include <cstdio>
#include <cstdlib>

using namespace eng;

// ------------------------------------------------------------------ button feedback

void MyUtils::pressReleased(Node* node) {
    AudioUtils::playClickSound();
    // Stopped first, because a press squash still running would overwrite the scale set below.
    // This ends every action on the node, an endless pulse included.
    node->stopAllActions();
    node->setScale(1);
    node->setColor(Color3B::white());
}

void MyUtils::pressCancelled(Node* node) {
    node->stopAllActions();
    node->setScale(1);
    node->setColor(Color3B::white());
    node->runAction(Sequence::create({ScaleTo::create(0.1f, 0.85f), ScaleTo::create(0.1f, 1.f)}));
}

void MyUtils::TouchCallBack(Ref* sender, Widget::TouchEventType type) {
    auto* node = dynamic_cast<Node*>(sender);
    if (!node) return;
    switch (type) {
    case Widget::TouchEventType::Began:
        node->setColor(Color3B(250, 250, 255));
        // Ends at 0.85, so the button stays squashed while held, until the release or cancel
        // branch restores it.
        node->runAction(Sequence::create(
            {ScaleTo::create(0.1f, 0.85f), ScaleTo::create(0.1f, 0.92f), ScaleTo::create(0.1f, 0.85f)}));
        break;
    case Widget::TouchEventType::Ended:
        pressReleased(node);
        break;
    case Widget::TouchEventType::Cancelled:
        pressCancelled(node);
        break;
    case Widget::TouchEventType::Moved:
        break;
    }
}

// Scale and actions are left alone, so this suits a button that already runs an endless pulse such
// as videoGuang()'s. Each way out of the press must restore both opacity and tint.
void MyUtils::TouchCallBack2(Ref* sender, Widget::TouchEventType type) {
    auto* node = dynamic_cast<Node*>(sender);
    if (!node) return;
    switch (type) {
    case Widget::TouchEventType::Began:
        node->setOpacity(230);
        node->setColor(Color3B(240, 245, 255));
        break;
    case Widget::TouchEventType::Ended:
        AudioUtils::playClickSound();
        node->setOpacity(255);
        node->setColor(Color3B::white());
        break;
    case Widget::TouchEventType::Cancelled:
        node->setOpacity(255);
        node->setColor(Color3B::white());
        break;
    case Widget::TouchEventType::Moved:
        break;
    }
}

void MyUtils::videoGuang(Button* button, const std::string& image, float dy, int kind) {
    if (!button) return;
    button->setCascadeOpacityEnabled(true);
    // Started before the streak is built, so the pulse runs even when the returns below leave the
    // streak out.
    button->runAction(RepeatForever::create(
        Sequence::create({ScaleTo::create(0.8f, 1.06f), ScaleTo::create(0.8f, 1.f)})));

    Size size = button->getContentSize();
    Sprite* stencil = nullptr;
    if (kind == 1) stencil = Sprite::create(image);
    else if (kind == 0) stencil = Sprite::createWithSpriteFrameName(image);
    if (stencil) {
        stencil->setScale(0.96f);
        stencil->setPosition(size.width / 2, size.height / 2 + dy);
    }
    auto* clip = stencil ? ClippingNode::create(stencil) : ClippingNode::create();
    if (!clip) return;
    clip->setAlphaThreshold(0.5f);
    clip->setInverted(false);
    clip->setCascadeOpacityEnabled(true);
    button->addChild(clip);

    auto* streak = Sprite::create("ui/win/doubleguang.png");
    if (!streak) return;
    streak->setBlendFunc(BlendFunc::additive());
    // The streak starts 60 left of the button and travels width + 120, ending 60 beyond the right
    // edge: for a width of 200, from -60 to 260.
    Vec2 start(-60, size.height / 2 + dy);
    streak->setPosition(start);
    clip->addChild(streak, 1);
    float sweep = size.width + 120;
    // The zero-length move back takes off exactly what the sweep added; with relative moves, any
    // difference would make the streak drift further each round.
    streak->runAction(RepeatForever::create(Sequence::create({
        MoveBy::create(1.0f, Vec2(sweep, 0)),
        Delay::create(0.6f),
        MoveBy::create(0, Vec2(-sweep, 0)),
    })));
}

// ------------------------------------------------------------------ actions

float MyUtils::windowScale() {
    float w = Stage::instance().getWinSize().width;
    // A 540-wide window gives 0.75; 720 and wider give 1, so nothing is enlarged.
    return w < 720 ? w / 720 : 1.f;
}

IntervalAction* MyUtils::showAction() {
    float s = windowScale();
    // Takes 1.25 seconds in all and ends at half size and faded out. The node is not removed, so a
    // caller that needs that appends it.
    return Sequence::create({
        Delay::create(0.3f),
        Show::create(),
        ScaleTo::create(0.15f, 1.2f * s, 0.95f * s),
        ScaleTo::create(0.15f, 0.9f * s, 1.2f * s),
        ScaleTo::create(0.15f, s),
        Delay::create(0.2f),
        ScaleTo::create(0.15f, 1.1f * s),
        Spawn::create({ScaleTo::create(0.15f, 0.5f * s), FadeOut::create(0.15f)}),
    });
}

void MyUtils::popLayer(Node* node) {
    if (!node) return;
    float s = windowScale();
    node->setOpacity(0);
    node->setScale(0);
    // The fade waits 0.083 s and lasts 0.167 s, so it ends together with the 0.25 s growth.
    // sineInOut() wraps the whole sequence, which eases growth and settling as one movement.
    auto* grow = Spawn::create({
        ScaleTo::create(0.25f, 1.05f * s),
        Sequence::create({Delay::create(0.083f), FadeIn::create(0.167f)}),
    });
    node->runAction(sineInOut(Sequence::create({grow, ScaleTo::create(0.167f, s)})));
}

IntervalAction* MyUtils::hideLayer(float delay) {
    float s = windowScale();
    return sineInOut(Sequence::create({
        ScaleTo::create(0.2f, 1.1f * s),
        Spawn::create({ScaleTo::create(0.1f, 0.5f * s), FadeOut::create(0.1f * s)}),
        Delay::create(delay),
    }));
}

void MyUtils::pingchangAction(Node* node) {
    if (!node) return;
    float s = windowScale();
    node->runAction(RepeatForever::create(
        Sequence::create({ScaleTo::create(0.8f, 1.06f * s), ScaleTo::create(0.8f, s)})));
}

void MyUtils::pingchangAction2(Node* node) {
    if (!node) return;
    float s = windowScale();
    node->runAction(RepeatForever::create(Sequence::create({
        ScaleTo::create(0.3f, 1.05f * s, 0.95f * s),
        ScaleTo::create(0.3f, 0.95f * s, 1.05f * s),
        ScaleTo::create(0.3f, 1.02f * s, 0.98f * s),
        ScaleTo::create(0.3f, 0.98f * s, 1.02f * s),
        ScaleTo::create(0.3f, s, s),
        Delay::create(1.0f),
    })));
}

void MyUtils::tantanAction(Node* node, float delay) { tantanAction2(node, delay, 1.f); }

// windowScale() is not applied here; a caller that wants it passes it in `scale`. The node is made
// transparent at once, so it does not show during the delay.
void MyUtils::tantanAction2(Node* node, float delay, float scale) {
    if (!node) return;
    node->setOpacity(0);
    node->setScale(0.5f);
    auto* bounce = Sequence::create({
        Spawn::create({ScaleTo::create(0.2f, 1.1f * scale), FadeIn::create(0.08f)}),
        ScaleTo::create(0.12f, scale),
    });
    node->runAction(Sequence::create({Delay::create(delay), easeIn(bounce, 1.3f)}));
}

IntervalAction* MyUtils::throwFruit() {
    return Sequence::create({
        ScaleTo::create(0.2f, 1.45f, 0.9f),
        ScaleTo::create(0.2f, 0.9f, 1.3f),
        ScaleTo::create(0.2f, 1.f),
        Delay::create(0.3f),
        ScaleTo::create(0.2f, 1.15f),
        Spawn::create({ScaleTo::create(0.2f, 0.5f), FadeOut::create(0.2f)}),
    });
}

void MyUtils::leafAni(Node* node) {
    if (!node) return;
    for (int i = 0; i < 5; ++i) {
        auto* leaf = Sprite::create("tree/huanye.png");
        if (!leaf) continue;
        node->addChild(leaf, 10);
        leaf->setRotation(float(randomInt(0, 359)));
        Vec2 delta(float(randomInt(-150, 150)), float(randomInt(-220, -80)));
        float t = 0.8f + 0.1f * float(randomInt(0, 4));
        // Jump, spin and fade all last t: the fade waits for half of it and uses the other half,
        // so the leaf has vanished when RemoveSelf runs.
        leaf->runAction(Sequence::create({
            Spawn::create({JumpBy::create(t, delta, float(randomInt(60, 140)), 1),
                           RotateBy::create(t, float(randomInt(-360, 360))),
                           Sequence::create({Delay::create(t * 0.5f), FadeOut::create(t * 0.5f)})}),
            RemoveSelf::create(),
        }));
    }
}

void MyUtils::getCoin(Node* parent, const Vec2& from, const Vec2& to) {
    if (!parent) return;
    for (int i = 0; i < 6; ++i) {
        auto* coin = Sprite::create("daoju/jintiao.png");
        if (!coin) continue;
        parent->addChild(coin, 10);
        coin->setPosition(from);
        // Coins are added at once but hidden, so they do not pile up at the start point during
        // their wait.
        coin->setVisible(false);
        Vec2 mid = (from + to) * 0.5f;
        // The curve begins at the coin's position and bends towards two random control points, one
        // at half height and one at the target's height, so the coins spread out and still meet at
        // `to`.
        BezierPath path{Vec2(from.x + float(randomInt(-200, 200)), mid.y),
                        Vec2(mid.x + float(randomInt(-100, 100)), to.y), to};
        // Coins leave 0.1 s apart: the first at 2.2 s, the sixth at 2.7 s, landing at 3.5 s.
        coin->runAction(Sequence::create({
            Delay::create(2.2f + 0.1f * float(i)),
            Show::create(),
            BezierTo::create(0.8f, path),
            RemoveSelf::create(),
        }));
    }
}

// ------------------------------------------------------------------ parsing

namespace {
// Reads an int the way atoi does (blanks, sign, digits up to the first other
// character, 0 when there are none), but clamps instead of overflowing.
int toInt(const std::string& s) {
    // strtoll itself stops at the long long limits, so even longer digit strings reach the clamps:
    // "99999999999" gives INT_MAX.
    long long v = std::strtoll(s.c_str(), nullptr, 10);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return int(v);
}
} // namespace

std::vector<std::string> MyUtils::split(const std::string& text, const std::string& separator) {
    std::vector<std::string> out;
    // An empty separator would be found at every position and never move pos, so the loop would
    // not end.
    if (text.empty() || separator.empty()) return out;
    size_t pos = 0;
    while (true) {
        size_t at = text.find(separator, pos);
        if (at == std::string::npos) {
            out.push_back(text.substr(pos));
            break;
        }
        out.push_back(text.substr(pos, at - pos));
        pos = at + separator.size();
        // With "," as separator, "a,,b," gives "a", "" and "b": the loop ends here before an empty
        // last piece is added.
        if (pos >= text.size()) break;
    }
    return out;
}

int MyUtils::getTargetNum(const std::string& text) { return int(split(text, ",").size()); }

int MyUtils::getTarget(const std::string& text, CollectTarget* targets, int capacity) {
    if (!targets || capacity <= 0) return 0;
    auto pieces = split(text, ",");
    if (int(pieces.size()) > capacity)
        eng::log("goals \"%s\": only the first %d are kept", text.c_str(), capacity);
    int n = 0;
    for (auto& piece : pieces) {
        if (n >= capacity) break;
        // An empty piece splits into no parts and becomes a record with code 0. "11:20" gives code
        // 11 and num 20; "11" or "11:" keeps the num a new CollectTarget has.
        auto parts = split(piece, ":");
        CollectTarget t;
        t.code = parts.empty() ? 0 : toInt(parts[0]);
        if (parts.size() >= 2) {
            t.num = toInt(parts[1]);
        } else {
            eng::log("goal entry \"%s\" has no count", piece.c_str());
        }
        targets[n++] = t;
    }
    return n;
}

namespace {
int readInts(const std::string& text, int* out, int capacity, const char* what) {
    if (!out || capacity <= 0) return 0;
    auto pieces = MyUtils::split(text, ":");
    if (int(pieces.size()) > capacity)
        eng::log("%s \"%s\": only the first %d values are kept", what, text.c_str(), capacity);
    int n = 0;
    for (auto& piece : pieces) {
        if (n >= capacity) break;
        // An empty piece reads as 0 and keeps its place: "5::7" gives 5, 0, 7. Elements from n on
        // are not touched, so callers must go by the returned count or preset the array.
        out[n++] = toInt(piece);
    }
    return n;
}
} // namespace

int MyUtils::getShow(const std::string& text, int* weights, int capacity) {
    return readInts(text, weights, capacity, "show");
}

int MyUtils::getStar(const std::string& text, int* stars, int capacity) {
    return readInts(text, stars, capacity, "star");
}

std::string MyUtils::getNameByTarget(int code) {
    char buf[64];
    // Several ranges below build the file name from this last digit: 13 gives box/box3.png, 45
    // gives box/obstacle_51.png.
    int u = code % 10;
    if (code >= 10 && code <= 19) {
        std::snprintf(buf, sizeof buf, "box/box%d.png", u);
        return buf;
    }
    if (code >= 20 && code <= 29) return "box/box101.png";
    if (code >= 30 && code <= 39) {
        // By the general pattern 33 would become box/floor_31.png.
        if (u == 3) return "box/floor_30.png";
        std::snprintf(buf, sizeof buf, "box/floor_%d1.png", u);
        return buf;
    }
    if (code >= 40 && code <= 49) {
        std::snprintf(buf, sizeof buf, "box/obstacle_%d1.png", u);
        return buf;
    }
    if (code >= 50 && code <= 59) {
        std::snprintf(buf, sizeof buf, "box/task_%d0.png", u);
        return buf;
    }
    if (code >= 60 && code <= 69) return u == 1 ? "box/kala.png" : "box/milk.png";
    switch (code) {
    case 70: return "box/sugar_target.png";
    case 81: return "box/popcorn.png";
    case 82: return "box/tiao.png";
    case 83: return "box/bigobs_0.png";
    case 84: return "box/jelly_1.png";
    case 86: return "box/box_coin.png";
    default: break;
    }
    if (code >= 90 && code <= 99) {
        std::snprintf(buf, sizeof buf, "box/cookie%d.png", u);
        return buf;
    }
    // Reached by codes between the ranges, such as 71 or 85, and by negative ones.
    return "";
}

// ------------------------------------------------------------------ labels

Label* MyUtils::gradeLabel(const std::string& text) {
    auto* label = Label::createWithTTF(text, "fonts/COOPBL.TTF", 30, Size(520, 0));
    if (!label) return nullptr;
    label->setTextColor(Color4B(125, 60, 22, 255));
    label->setScaleX(0.95f);
    return label;
}

Label* MyUtils::loadSystemFont(const std::string& text, float size) {
    return Label::createWithSystemFont(text, "/system/fonts/DroidSans.ttf", size);
}

// ------------------------------------------------------------------ misc

std::string MyUtils::intToStr(int value) { return std::to_string(value); }

int MyUtils::getAllStars() {
    auto& store = Store::instance();
    int maxLevel = store.getInt("maxlevel", 1);
    int sum = 0;
    char key[32];
    // Stops one short of maxlevel: with 4 stored, levels 1 to 3 are summed; with none stored the
    // sum is 0.
    for (int i = 1; i < maxLevel; ++i) {
        std::snprintf(key, sizeof key, "lv-star-%d", i);
        sum += store.getInt(key, 0);
    }
    return sum;
}
