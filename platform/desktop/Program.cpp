/*
 * Runs the program once, from argument list to exit status. Options, and the plans made from them,
 * are checked first, so bad input returns 2 before a data folder is made or the store is opened.
 * After that the shared engine objects are set up: data folder, resources, seed, clock, store,
 * host settings and game wiring. GameApp::makeFirstScene holds the chosen first scene, which is
 * launched headless or in an SDL window. Once the host is installed, every way out passes through
 * putAway, so that a second run in the same process starts from reset objects.
 */
#include "Program.h"
#include "AutoTest.h"
#include "HeadlessRunner.h"
#include "LevelPlay.h"
#include "OpenScreen.h"
#include "Options.h"
#include "ScriptRunner.h"
#include "ScriptSteps.h"
#include "SdlAudio.h"
#include "SdlSession.h"
#include "TestScene.h"
#include "Window.h"
#include "board/GameKernel.h"
#include "core/GameApp.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Stage.h"
#include "engine/Store.h"
#include "engine/WallClock.h"
#include "host/AppLifecycle.h"
#include "host/Host.h"
#include "level/GameScene.h"
#include "meta/LoadingScene.h"
#include "meta/GameWiring.h"
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <sys/stat.h>

namespace desktop {

namespace {

namespace fs = std::filesystem;

// stat follows symbolic links, so a link to a folder counts as one; a path that does not exist
// answers false.
bool isFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Removes the run's own temporary data folder when the run ends.
struct TempFolder {
    // Stays empty when the data folder was named by an option or belongs to the player, and then
    // nothing is deleted.
    std::string path;
    ~TempFolder() {
        if (path.empty()) return;
        // With an error code remove_all reports a file error instead of throwing it; an exception
        // leaving a destructor would end the program.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

int fail(const std::string& message) {
    std::fprintf(stderr, "zaffrimoke: %s\n", message.c_str());
    return 1;
}

// The game ends before the store is flushed, so a value changed while it ends is still in the
// flush. The stage is reset last.
void putAway() {
    GameApp::end();
    eng::Store::instance().flush();
    host::Host::instance().uninstall();
    host::AppLifecycle::instance().reset();
    eng::Stage::instance().reset();
}

} // namespace

// Answers a reference to one static function, so a maker assigned here stays in force for later
// runs in the process until it is replaced.
std::function<eng::Scene*()>& gameFirstScene() {
    static std::function<eng::Scene*()> maker = [] { return LoadingScene::createScene(); };
    return maker;
}

int runProgram(const std::vector<std::string>& args, const std::string& programPath) {
    std::string error;
    // The option table has to be complete before parseOptions reads it.
    LevelPlay::registerOptions();
    AutoTest::registerOptions();
    OpenScreen::registerOptions();
    auto parsed = parseOptions(args, error);
    if (!parsed) {
        std::fprintf(stderr, "zaffrimoke: %s (see --help)\n", error.c_str());
        return 2;
    }
    const Options& o = *parsed;
    if (o.help) {
        std::printf("%s", usage().c_str());
        return 0;
    }
    if (!o.resDir.empty() && !isFolder(o.resDir)) {
        std::fprintf(stderr, "zaffrimoke: --res: '%s' is not a folder\n", o.resDir.c_str());
        return 2;
    }
    if (o.clock && !o.headless) {
        std::fprintf(stderr, "zaffrimoke: --clock is for --headless runs; the window keeps the real time\n");
        return 2;
    }
    // The automatic level test reads --level and --level-file its own way.
    auto autotest = AutoTest::planFrom(o, error);
    if (!autotest) {
        std::fprintf(stderr, "zaffrimoke: %s (see --help)\n", error.c_str());
        return 2;
    }
    // When the automatic test is wanted it gets an empty plan and LevelPlay::planFrom is not
    // called, so the two never read the level options differently.
    auto plan = autotest->wanted() ? std::optional<LevelPlay::Plan>(LevelPlay::Plan{}) : LevelPlay::planFrom(o, error);
    if (!plan) {
        std::fprintf(stderr, "zaffrimoke: %s (see --help)\n", error.c_str());
        return 2;
    }
    auto open = OpenScreen::planFrom(o, error);
    if (!open) {
        std::fprintf(stderr, "zaffrimoke: %s (see --help)\n", error.c_str());
        return 2;
    }
    // Every step of a script is read before anything runs.
    std::optional<ScriptSteps> script;
    // Used in messages only; the script itself is loaded from o.script, where "-" is still
    // meaningful.
    std::string scriptName = o.script == "-" ? "standard input" : o.script;
    if (!o.script.empty()) {
        if (!o.headless) {
            std::fprintf(stderr, "zaffrimoke: --script is for --headless runs\n");
            return 2;
        }
        script = ScriptSteps::load(o.script, error);
        if (!script) {
            std::fprintf(stderr, "zaffrimoke: --script %s: %s\n", scriptName.c_str(), error.c_str());
            return 2;
        }
    }
    // The game starts at its loading screen (core cannot name it, so the front
    // end hands it over); --level opens the level in its place, for this run only.
    struct FirstScene {
        // Copied when firstScene is constructed, so the object must exist before makeFirstScene is
        // assigned below. Its destructor then undoes the choice on every return, which keeps one
        // run's level, seed rule or test out of the next.
        std::function<eng::Scene*()> saved = GameApp::makeFirstScene;
        ~FirstScene() {
            GameApp::makeFirstScene = saved;
            GameKernel::levelFile.clear();
            GameScene::keepSeed = false;
            AutoTest::restore();
        }
    } firstScene;
    // A seed given for the run is kept by every level, so the run replays whole.
    GameScene::keepSeed = o.seed.has_value();
    // The first match wins: automatic test, level, --open, then the ordinary first scene.
    if (autotest->wanted()) AutoTest::useAsFirstScene(*autotest);
    else if (plan->wanted()) LevelPlay::useAsFirstScene(*plan);
    else if (!open->empty()) OpenScreen::useAsFirstScene(*open);
    else GameApp::makeFirstScene = gameFirstScene();
    // Called only after a launch has failed. A plan level above 0 means a numbered level was asked
    // for; otherwise the plan's level file is named.
    auto sceneFailed = [&] {
        if (!open->empty()) return fail("--open " + *open + ": the screen could not be built");
        if (!plan->wanted() || autotest->wanted()) return fail("the first scene could not be built");
        if (plan->level > 0) return fail("level " + std::to_string(plan->level) + " could not be loaded");
        return fail("the level file " + plan->levelFile + " could not be loaded");
    };

    // The data folder: asked for, else a fresh one for a headless run, else the player's own.
    TempFolder temp;
    auto& files = eng::Files::instance();
    std::string dataDir = o.dataDir;
    if (dataDir.empty() && o.headless) {
        // mkdtemp writes the real name over the six X characters in place, so pattern holds the
        // finished path afterwards. temp.path is set only on success, and from then on the folder
        // is deleted at the end of the run.
        std::string pattern = (fs::temp_directory_path() / "zaffrimoke-run-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return fail("cannot make a temporary data folder");
        dataDir = temp.path = pattern;
    }
    if (!dataDir.empty()) files.setWritablePath(dataDir);
    // Read back because the window case has set no path of its own. File names are appended to it
    // directly below, so it has to end in a separator.
    dataDir = files.getWritablePath();
    if (!eng::Files::makeDirs(dataDir)) return fail("cannot make the data folder " + dataDir);

    files.initDefaults(programPath, o.resDir);
    // The optional is tested and not its value, so a given seed of 0 is used as it is.
    eng::Random::instance().seed(o.seed ? *o.seed : (unsigned long long)std::time(nullptr));
    auto& clock = eng::WallClock::instance();
    if (o.headless) {
        if (o.clock) {
            // mktime normalises the struct it is given, and the options are const, so it works on
            // a copy.
            std::tm t = *o.clock;
            clock.set(std::mktime(&t));
        } else {
            clock.set(std::time(nullptr));
        }
    } else {
        clock.useSystem();
    }
    eng::Store::instance().open(dataDir + eng::Store::kFileName);
    // A test of several jobs only starts, waits for and merges its workers.
    if (autotest->wanted() && autotest->jobs > 1) {
        // This returns before the host and the game are installed, so the store is all there is to
        // put away.
        int rc = AutoTest::runWorkers(*autotest, programPath);
        eng::Store::instance().flush();
        return rc;
    }

    host::HostSettings settings = host::HostSettings::load(dataDir);
    // Answers from the command line win over those loaded from the data folder; an option not
    // given leaves the loaded one alone.
    if (o.video) settings.videoAnswer = *o.video;
    if (o.loginSucceeds) settings.loginSucceeds = *o.loginSucceeds;
    if (!o.playerId.empty()) settings.playerId = o.playerId;
    host::Host::instance().install(settings, dataDir);

    auto& stage = eng::Stage::instance();
    // The game starts through its application object, which sets the design
    // size and frame interval and runs the first scene; the front end's own
    // test picture uses the same sizes.
    GameWiring::install();
    // A null app stands for the test scene from here on and selects the other launch path in both
    // modes.
    GameApp* app = o.testScene ? nullptr : GameApp::start();
    auto launchTestScene = [&] {
        stage.setDesignSize(GameApp::kDesignWidth, GameApp::kDesignHeight);
        stage.setFrameInterval(GameApp::kFrameInterval);
        eng::Scene* test = TestScene::create();
        if (test) stage.runWithScene(test);
        return test != nullptr;
    };

    if (o.headless) {
        HeadlessRunner::Config c;
        c.seconds = o.seconds.value_or(3);
        // Only the width is tested, so a height must come together with it.
        if (o.width > 0) {
            c.width = o.width;
            c.height = o.height;
        }
        c.screenshot = o.screenshot;
        // Set before the launch, so the first scene is built for this frame size.
        stage.setFrameSize(float(c.width), float(c.height));
        if (!(app ? app->launch() : launchTestScene())) {
            putAway();
            return sceneFailed();
        }
        int rc = 0;
        if (autotest->wanted()) {
            rc = AutoTest::play(*autotest);
        } else if (!script) {
            // Moves or a JSON dump are driven by LevelPlay; only the plain run uses c.seconds.
            rc = plan->scripted || plan->dumpJson ? LevelPlay::play(*plan) : HeadlessRunner::run(c);
        } else {
            // The moves first, then the script, then the last picture.
            LevelPlay::Plan moves = *plan;
            // Cleared in the copy so that LevelPlay takes no picture before the script has run;
            // the picture is taken below instead.
            moves.screenshot.clear();
            if (plan->scripted || plan->dumpJson) rc = LevelPlay::play(moves);
            ScriptRunner runner(std::cout, {c.width, c.height});
            if (rc == 0) rc = runner.run(*script);
            // If the moves failed, the runner never ran and its error is empty, so the script is
            // not blamed for them.
            if (rc != 0 && !runner.error().empty())
                std::fprintf(stderr, "zaffrimoke: --script %s, %s\n", scriptName.c_str(), runner.error().c_str());
            std::cout.flush();
            if (rc == 0 && !c.screenshot.empty()) {
                if (HeadlessRunner::screenshot(c.screenshot, c.width, c.height, error)) {
                    std::printf("screenshot saved as %s\n", c.screenshot.c_str());
                } else {
                    std::fprintf(stderr, "zaffrimoke: no screenshot: %s\n", error.c_str());
                    rc = 1;
                }
            }
        }
        // Runs while the temporary folder still exists, since temp is destroyed only on return and
        // the flush writes into it.
        putAway();
        return rc;
    }

    // Declared outside the window's block, so SDL outlives the window.
    SdlSession sdl;
    if (!sdl.start(false, error)) {
        putAway();
        return fail(error + "\n(no display? run with --headless, or under xvfb-run)");
    }
    Window::Config wc;
    if (o.width > 0) {
        wc.width = o.width;
        wc.height = o.height;
    }
    wc.seconds = o.seconds.value_or(0);
    wc.finalScreenshot = o.screenshot;
    wc.screenshotDir = dataDir + "screenshots";
    int rc = 0;
    {
        Window window;
        // The application names the window when it makes it at launch.
        bool windowFailed = false;
        // Passed to the application, which calls it during launch with the window's title.
        // windowFailed lets the code below tell a missing display from a scene that could not be
        // built.
        auto openWindow = [&](const std::string& name) {
            wc.title = name;
            windowFailed = !window.open(wc, error);
            return !windowFailed;
        };
        // Sound in the window only; headless runs keep the silent recorder.
        SdlAudio::install();
        bool launched;
        if (app) {
            app->setViewMaker(openWindow);
            launched = app->launch();
        } else {
            // Without an application nobody else opens the window, so it is opened here first; the
            // scene is created only if that worked.
            launched = openWindow(wc.title) && launchTestScene();
        }
        if (!launched) {
            window.close();
            putAway();
            SdlAudio::uninstall();
            if (windowFailed) return fail(error + "\n(no display? run with --headless, or under xvfb-run)");
            return sceneFailed();
        }
        rc = window.run();
        // The scene goes before the window: its nodes may still hold fonts' measurements.
        putAway();
        SdlAudio::uninstall();
    }
    return rc;
}

} // namespace desktop
