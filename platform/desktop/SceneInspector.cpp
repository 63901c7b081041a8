/*
 * Answers what a player could see and touch in the running scene. The visible part of the node
 * tree is flattened into a list, top-most first, and the queries filter it by name, type and
 * touch, mostly after clipping each node to the window and to the clipping panels above it.
 * Nothing is cached: each call walks the tree again, so a returned node pointer is good only while
 * that node lives. The dump joins these results with the board into one JSON object.
 */
#include "SceneInspector.h"
#include "LevelPlay.h"
#include "board/GameKernel.h"
#include "engine/Input.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/Stage.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include <algorithm>
#include <cmath>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace desktop {

namespace {

// The nodes in drawing order (children below zero first, then the node, then
// the rest), leaving out hidden subtrees: the order the engine draws and hands
// out touches in.
void drawOrder(eng::Node* n, std::vector<eng::Node*>& out) {
    if (!n->isVisible()) return;
    const auto& kids = n->getChildren();
    // The first loop stops at the first child that is not below zero and the second goes on from
    // there, so the children must already be sorted by z order.
    size_t i = 0;
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) drawOrder(kids[i], out);
    out.push_back(n);
    for (; i < kids.size(); ++i) drawOrder(kids[i], out);
}

// Top-most first.
std::vector<eng::Node*> shownNodes() {
    std::vector<eng::Node*> out;
    if (eng::Node* scene = eng::Stage::instance().getRunningScene()) drawOrder(scene, out);
    std::reverse(out.begin(), out.end());
    return out;
}

// Starts from the node's own origin, so position and scale, its own and its parents', come in
// through the transform.
eng::Rect worldBox(const eng::Node* n) {
    eng::Size s = n->getContentSize();
    return n->getNodeToWorldTransform().applyRect(eng::Rect(0, 0, s.width, s.height));
}

// The overlap of `box` with `area`; false when they do not overlap (a box of
// no size overlaps where it lies inside).
bool clip(eng::Rect& box, const eng::Rect& area) {
    float x0 = std::max(box.getMinX(), area.getMinX()), x1 = std::min(box.getMaxX(), area.getMaxX());
    float y0 = std::max(box.getMinY(), area.getMinY()), y1 = std::min(box.getMaxY(), area.getMaxY());
    if (x1 < x0 || y1 < y0) return false;
    // A box that has a size but only touches the edge is out: with an area from 0 to 100 and a box
    // from 100 to 150, x0 and x1 are both 100. A box of width 0 at 100 passes this test.
    if ((box.size.width > 0 && x1 == x0) || (box.size.height > 0 && y1 == y0)) return false;
    // Written only on success; when the answer is false the caller's box is unchanged.
    box = eng::Rect(x0, y0, x1 - x0, y1 - y0);
    return true;
}

// An empty text comes back as an empty string, not as nothing, so the dump can write "" for an
// empty label and null for a node without text.
std::optional<std::string> textOf(const eng::Node* n) {
    if (auto* l = dynamic_cast<const eng::Label*>(n)) return l->getString();
    if (auto* t = dynamic_cast<const eng::Text*>(n)) return t->getString();
    if (auto* f = dynamic_cast<const eng::TextField*>(n)) return f->getString();
    if (auto* b = dynamic_cast<const eng::Button*>(n)) return b->getTitleText();
    return std::nullopt;
}

// The item of a node on screen; nothing when it is off screen.
std::optional<SceneInspector::Item> itemOf(eng::Node* n) {
    SceneInspector::Item item;
    item.node = n;
    item.box = item.shown = worldBox(n);
    eng::Size win = eng::Stage::instance().getWinSize();
    if (!clip(item.shown, eng::Rect(0, 0, win.width, win.height))) return std::nullopt;
    // Each clipping panel on the way up cuts the shown part further, so nested panels leave only
    // what all of them let through. item.box stays whole.
    for (const eng::Node* p = n->getParent(); p; p = p->getParent()) {
        auto* panel = dynamic_cast<const eng::Layout*>(p);
        if (panel && panel->isClippingEnabled() && !clip(item.shown, worldBox(panel))) return std::nullopt;
    }
    item.text = textOf(n);
    item.touch = SceneInspector::takesTouches(n);
    return item;
}

// Two decimals are kept: 12.3456 becomes 1234.56, rounds to 1235 and gives 12.35.
double rounded(float v) { return std::round(double(v) * 100) / 100; }

} // namespace

// For a widget its own two flags decide alone; the listeners are asked only about other nodes.
bool SceneInspector::takesTouches(const eng::Node* node) {
    if (auto* w = dynamic_cast<const eng::Widget*>(node)) return w->isTouchEnabled() && w->isEnabled();
    return eng::Input::instance().hasTouchListener(node);
}

std::vector<SceneInspector::Item> SceneInspector::namedNodes() {
    std::vector<Item> out;
    for (eng::Node* n : shownNodes()) {
        if (n->getName().empty()) continue;
        if (auto item = itemOf(n)) out.push_back(*item);
    }
    return out;
}

// Only visibility counts here: a visible layer lying outside the window is listed, though
// namedNodes leaves it out.
std::vector<std::string> SceneInspector::layers() {
    std::vector<std::string> out;
    for (eng::Node* n : shownNodes())
        if (!n->getName().empty() && dynamic_cast<eng::Layer*>(n)) out.push_back(n->getName());
    return out;
}

// A node of that name that takes no touches or is off screen is passed over, so one further down
// with the same name can still be found.
std::optional<SceneInspector::Item> SceneInspector::touchTarget(const std::string& name) {
    for (eng::Node* n : shownNodes()) {
        if (n->getName() != name || !takesTouches(n)) continue;
        if (auto item = itemOf(n)) return item;
    }
    return std::nullopt;
}

eng::TextField* SceneInspector::textField(const std::string& name) {
    for (eng::Node* n : shownNodes()) {
        auto* f = dynamic_cast<eng::TextField*>(n);
        // itemOf serves only as the on-screen test here, and comes last because it is the
        // costliest.
        if (f && n->getName() == name && takesTouches(f) && itemOf(n)) return f;
    }
    return nullptr;
}

std::string SceneInspector::dump() {
    rapidjson::StringBuffer out;
    rapidjson::Writer<rapidjson::StringBuffer> w(out);
    auto& stage = eng::Stage::instance();
    w.StartObject();
    w.Key("event");
    w.String("dump");
    w.Key("time");
    w.Double(std::round(stage.now() * 1000) / 1000);
    w.Key("scene");
    eng::Scene* scene = stage.getRunningScene();
    // No scene and a scene without a name both give null.
    if (scene && !scene->getName().empty()) w.String(scene->getName().c_str());
    else w.Null();
    w.Key("layers");
    w.StartArray();
    for (auto& name : layers()) w.String(name.c_str());
    w.EndArray();
    w.Key("nodes");
    w.StartArray();
    for (auto& item : namedNodes()) {
        w.StartObject();
        w.Key("name");
        w.String(item.node->getName().c_str());
        w.Key("text");
        if (item.text) w.String(item.text->c_str());
        else w.Null();
        w.Key("x");
        // Position and size are those of the whole box, not the shown part, so x and y can be
        // negative for a node partly off screen.
        w.Double(rounded(item.box.getMinX()));
        w.Key("y");
        w.Double(rounded(item.box.getMinY()));
        w.Key("width");
        w.Double(rounded(item.box.size.width));
        w.Key("height");
        w.Double(rounded(item.box.size.height));
        w.Key("touch");
        w.Bool(item.touch);
        w.EndObject();
    }
    w.EndArray();
    w.Key("board");
    if (GameKernel* k = GameKernel::myGameKernel) {
        std::string board = LevelPlay::board(k);
        // RawValue copies the text in unchecked, so LevelPlay::board has to answer one complete
        // JSON object or the whole line is broken.
        w.RawValue(board.c_str(), board.size(), rapidjson::kObjectType);
    } else {
        w.Null();
    }
    w.EndObject();
    return out.GetString();
}

} // namespace desktop
