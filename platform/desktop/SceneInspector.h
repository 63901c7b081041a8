#pragma once
#include "engine/Geometry.h"
#include <optional>
#include <string>
#include <vector>

namespace eng {
class Node;
class TextField;
} // namespace eng

namespace desktop {

// What the running scene shows, for the headless driver: its named nodes and
// layers as the player would see them, and where a tap on one of them lands.
//
// A node counts when it and all its parents are visible and its box, in design
// points, overlaps the screen (and every clipping panel above it). "Top-most"
// follows the drawing order: the node drawn last is on top.
class SceneInspector {
public:
    struct Item {
        eng::Node* node = nullptr;
        eng::Rect box;    // the node's box in design points
        eng::Rect shown;  // the part of it on screen
        std::optional<std::string> text;  // labels, texts, buttons, text fields
        bool touch = false;               // takes touches
    };

    // Every visible named node on screen, top-most first.
    static std::vector<Item> namedNodes();
    // The names of the visible named layers (screens and popups are layers), top-most first.
    static std::vector<std::string> layers();
    // The top-most node called `name` on screen that takes touches.
    static std::optional<Item> touchTarget(const std::string& name);
    // The top-most text field called `name` on screen that can be typed into.
    static eng::TextField* textField(const std::string& name);
    // Whether a touch can reach the node: an enabled, touch-enabled widget, or
    // a node with an enabled touch listener.
    static bool takesTouches(const eng::Node* node);
    // The dump line: {"event":"dump","time":T,"scene":...,"layers":[...],"nodes":[...],"board":...}.
    static std::string dump();
};

} // namespace desktop
