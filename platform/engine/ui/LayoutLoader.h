#pragma once
#include "Timeline.h"
#include "engine/Node.h"
#include <string>

namespace eng {

// Builds node trees from our layout files (the format is described in
// LAYOUTS.md next to this file). Screens name layouts the way the UI editor
// did, "ui/play_layer.csb", and get res/ui/play_layer.layout.json.
class LayoutLoader {
public:
    // The file a layout name stands for.
    static std::string fileFor(const std::string& name);
    // The layout's root node, or null with a log line when the file is missing
    // or malformed.
    static Node* createNode(const std::string& name);
    static Node* createNodeFromText(const std::string& json, const std::string& what = "layout");
    // The layout's timeline (to run on the root node), or null with a log line
    // when the file is missing, malformed or has no timeline.
    static Timeline* createTimeline(const std::string& name);
    static Timeline* createTimelineFromText(const std::string& json, const std::string& what = "layout");

    // The first node named `name` below `root` (the root itself included),
    // searching each level before the next.
    static Node* seekByName(Node* root, const std::string& name);
    template <class T> static T* seek(Node* root, const std::string& name) {
        return dynamic_cast<T*>(seekByName(root, name));
    }
};

} // namespace eng
