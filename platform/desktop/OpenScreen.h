#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace eng {
class Node;
class Scene;
} // namespace eng

namespace desktop {

struct Options;

// --open NAME, a developer option: the program starts on the scene a popup
// belongs to, freshly built (the map, quiet or not as the store says), with
// the popup added where the game adds it, so that a popup deep in a flow can
// be looked at and driven straight away. The caches the loading screen fills
// are filled first.
class OpenScreen {
public:
    // One name --open takes, and the first scene it builds (null when it
    // cannot be built). A new popup adds a row in OpenScreen.cpp.
    struct Row {
        std::string name;
        std::function<eng::Scene*()> scene;
    };
    static const std::vector<Row>& rows();
    // The names, "A, B, C".
    static std::string names();

    // Adds the option to the program's table (once).
    static void registerOptions();
    // The name --open asks for ("" when not given); nothing and `error` for an
    // unknown name or a combination that starts elsewhere.
    static std::optional<std::string> planFrom(const Options& o, std::string& error);
    // Makes the row's scene the program's first scene (call before launch).
    static void useAsFirstScene(const std::string& name);

    // For rows: a new map with the popup `make` builds added to the map layer
    // (onMap) or to the map's scene (onMapScene) at `z` with `tag`.
    static eng::Scene* onMap(const std::function<eng::Node*()>& make, int z, int tag);
    static eng::Scene* onMapScene(const std::function<eng::Node*()>& make, int z, int tag);
};

} // namespace desktop
