/*
 * Starts the program on a freshly built screen, in most rows the map with one popup already open.
 * A single table maps each name to a function that builds its scene; the help text, the check of
 * the option's value and the final lookup read that table. The chosen name travels through
 * Options::extra to planFrom, and useAsFirstScene then installs a factory in GameApp that builds
 * the scene later, when it is called.
 */
#include "OpenScreen.h"
#include "Options.h"
#include "core/GameApp.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "meta/LevelScene.h"
#include "meta/LoadingScene.h"
#include "modes/dig/NewWorldLayer.h"
#include "modes/event/Carnival.h"
#include "modes/test/AutomaticData.h"
#include "modes/test/AutomaticLayer.h"
#include "modes/timed/CastingMainLayer.h"

namespace desktop {

namespace {

// Where the map's icons put their popups.
constexpr int kPopupZ = LevelScene::kPopupZ;
constexpr int kModeTag = LevelScene::kModeTag;

eng::Scene* mapWith(const std::function<eng::Node*()>& make, int z, int tag, bool onScene) {
    eng::Scene* scene = LevelScene::createScene();
    LevelScene* map = LevelScene::myLevelScene;
    // createScene hands back the scene, while the map layer is reached through a static pointer.
    // The parent test proves that the pointer belongs to the scene just built and not to an
    // earlier map.
    if (!scene || !map || map->getParent() != scene) {
        eng::log("--open: the map could not be built");
        return nullptr;
    }
    // The popup is made only once the map stands, so its code can already reach
    // LevelScene::myLevelScene.
    eng::Node* popup = make();
    if (!popup) {
        eng::log("--open: the popup could not be built");
        return nullptr;
    }
    (onScene ? static_cast<eng::Node*>(scene) : map)->addChild(popup, z, tag);
    return scene;
}

} // namespace

eng::Scene* OpenScreen::onMap(const std::function<eng::Node*()>& make, int z, int tag) {
    return mapWith(make, z, tag, false);
}

eng::Scene* OpenScreen::onMapScene(const std::function<eng::Node*()>& make, int z, int tag) {
    return mapWith(make, z, tag, true);
}

const std::vector<OpenScreen::Row>& OpenScreen::rows() {
    // The table is built on the first call, but its lambdas build no screen until a row's scene is
    // called.
    static const std::vector<Row> table = {
        // The map's test icon.
        {"AutomaticLayer", [] { return onMap([] { return AutomaticLayer::create(); }, kPopupZ, kModeTag); }},
        // The console's statistics button puts it on the running scene.
        {"AutomaticData",
         [] {
             return onMapScene([] { return AutomaticData::create(); }, AutomaticData::kZ, AutomaticData::kTag);
         }},
        // The map's dig icon.
        {"NewWorldLayer", [] { return onMap([] { return NewWorldLayer::create(); }, kPopupZ, kModeTag); }},
        // The map's timed-mode icon (from level 50).
        {"CastingMainLayer", [] { return onMap([] { return CastingMainLayer::create(); }, kPopupZ, kModeTag); }},
        // The daily event starts on its route scene.
        {"Carnival", [] { return Carnival::createScene(); }},
    };
    return table;
}

std::string OpenScreen::names() {
    std::string out;
    for (auto& r : rows()) out += (out.empty() ? "" : ", ") + r.name;
    return out;
}

void OpenScreen::registerOptions() {
    addOption({"--open", "NAME",
               "developer option: start on a freshly built map (or the scene NAME belongs to) with the popup NAME "
               "open where the game opens it: " +
                   names(),
               [](Options& o, const std::string& v, std::string& e) {
                   for (auto& r : rows()) {
                       if (r.name == v) {
                           o.extra["--open"] = v;
                           return true;
                       }
                   }
                   e = "--open needs one of " + names() + ", not '" + v + "'";
                   return false;
               }});
}

std::optional<std::string> OpenScreen::planFrom(const Options& o, std::string& error) {
    auto it = o.extra.find("--open");
    // An empty string means the option was not given, while nullopt is kept for errors.
    if (it == o.extra.end()) return std::string();
    for (const char* other : {"--level", "--level-file", "--autotest"}) {
        if (o.extra.count(other)) {
            error = std::string("--open starts on a screen of its own; it cannot be used with ") + other;
            return std::nullopt;
        }
    }
    // --test-scene sets a field of Options instead of an entry in extra, so the loop above cannot
    // see it.
    if (o.testScene) {
        error = "--open and --test-scene cannot be used together";
        return std::nullopt;
    }
    return it->second;
}

void OpenScreen::useAsFirstScene(const std::string& name) {
    std::function<eng::Scene*()> make;
    for (auto& r : rows())
        if (r.name == name) make = r.scene;
    // The lambda runs after this function has returned, so it holds copies of make and name. An
    // unknown name leaves make empty, and the factory then logs and returns null.
    GameApp::makeFirstScene = [make, name]() -> eng::Scene* {
        // The screens draw from what the loading screen would have filled.
        LoadingScene::loadAllNow();
        LoadingScene::finishLoading();
        eng::Scene* scene = make ? make() : nullptr;
        if (!scene) eng::log("--open: %s could not be opened", name.c_str());
        return scene;
    };
}

} // namespace desktop
