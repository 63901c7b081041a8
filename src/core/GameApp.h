#pragma once
#include <functional>
#include <string>

namespace eng {
class Node;
class Scene;
} // namespace eng
class GameKernel;

// The application object: the engine's way into the game. The start hook makes
// it; the front end asks it for the drawing surface, tells it when launching
// has finished, and (through host::AppLifecycle) when the app goes to the
// background and comes back. It names the window, fixes the design size and
// the frame interval, runs the first scene, pauses and resumes the music,
// catches the lives clock up after every absence and, back in a level in play,
// opens the settings panel or the remove-ads offer.
class GameApp {
public:
    static constexpr const char* kWindowName = "Zaffrimoke";
    static constexpr float kDesignWidth = 720;
    static constexpr float kDesignHeight = 1280;
    static constexpr double kFrameInterval = 1.0 / 60;

    struct SurfaceAttributes {
        int red = 8, green = 8, blue = 8, alpha = 8;
        int depth = 24, stencil = 8;
        bool multisampling = false;
    };

    // The start hook: makes the application object, replacing (and deleting)
    // one made before, and installs the receivers of the Java half's answers
    // and the background and return handlers.
    static GameApp* start();
    // The application object, or null before start.
    static GameApp* get();
    // Deletes the application object (the caches it let the game fill go too).
    static void end();

    SurfaceAttributes surfaceAttributes() const { return {}; }

    // How the front end makes the window the game draws in, given its name.
    // Headless there is none, and nothing is made.
    using ViewMaker = std::function<bool(const std::string& windowName)>;
    void setViewMaker(ViewMaker maker) { viewMaker_ = std::move(maker); }
    bool hasView() const { return viewMade_; }

    // Launching has finished: the window, the frame interval, the design size,
    // the lives clock and the first scene. False when the window cannot be made
    // or the first scene cannot be built.
    bool launch();
    void enterBackground();
    void returnFromBackground();

    // ---- screens that later parts of the game provide. Until one is set, the
    // step that needs it does nothing (with a log line).
    // The first scene (the loading screen); plainFirstScene by default.
    static std::function<eng::Scene*()> makeFirstScene;
    // A plain coloured scene, the first scene until the loading screen is set.
    static eng::Scene* plainFirstScene();
    // Opens the in-level settings panel of the running board (GameKernel::initSetting).
    static std::function<void(GameKernel*)> openSettingsPanel;
    // A new remove-ads offer popup (RemoveAdLayer::create).
    static std::function<eng::Node*()> makeRemoveAdOffer;

    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

private:
    GameApp() = default;
    // The remove-ads offer on `host` at z 500; false when there is none to show.
    static bool showRemoveAdOffer(eng::Node* host, const std::string& name);

    ViewMaker viewMaker_;
    bool viewMade_ = false;
};
