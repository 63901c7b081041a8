/*
 * Feeds hand-made SDL events to an open window and checks what comes out: touches and keys at an
 * input sink, background and return at the app's lifecycle, and answers from the video panel. Most
 * tests read a recorder that stands in as the sink; one removes it to follow a touch through the
 * engine's own input to a listener. Events go straight to the window's handler, while pump moves
 * frames and the clock on. The host objects are shared by the whole process, so each test clears
 * them when it ends.
 */
#include "DesktopFixture.h"
#include "desktop/HeadlessRunner.h"
#include "desktop/TestScene.h"
#include "desktop/Window.h"
#include "engine/Files.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/Touch.h"
#include "host/AppLifecycle.h"
#include "host/Host.h"
#include "host/JavaHalf.h"
#include "host/NativeCallbacks.h"
#include <SDL_image.h>
#include <filesystem>

using desktop::Window;

namespace {

// Writes every call down as one line of text, so a test can compare a whole sequence, order
// included, in a single check.
struct Recorder : desktop::InputSink {
    std::vector<std::string> seen;
    void add(const char* what, float x, float y) {
        char buf[64];
        // Coordinates are rounded to whole points, which keeps float noise from the scaling out of
        // the comparison.
        std::snprintf(buf, sizeof buf, "%s %.0f %.0f", what, x, y);
        seen.push_back(buf);
    }
    void touchBegan(float x, float y) override { add("began", x, y); }
    void touchMoved(float x, float y) override { add("moved", x, y); }
    void touchEnded(float x, float y) override { add("ended", x, y); }
    void touchCancelled(float x, float y) override { add("cancelled", x, y); }
    void keyReleased(eng::KeyCode k) override {
        // Every key other than Back and Enter is written as backspace, so a new key code would
        // need a case of its own here.
        seen.push_back(k == eng::KeyCode::Back ? "back" : k == eng::KeyCode::Enter ? "enter" : "backspace");
    }
    void textInput(const std::string& t) override { seen.push_back("text " + t); }
};

class WindowTest : public test::DesktopTest {
protected:
    // The base set-up comes first because the writable path is read right after it. The sink is
    // set only once the window is open, and a failed open ends the test before its body runs.
    void SetUp() override {
        DesktopTest::SetUp();
        Window::Config c;
        c.screenshotDir = eng::Files::instance().getWritablePath() + "shots";
        std::string error;
        ASSERT_TRUE(window.open(c, error)) << error;
        window.setInputSink(&rec);
    }
    // The window closes before the shared host objects are emptied, and the base goes last.
    // Callbacks registered by a test hold references to its local variables, so none may stay
    // behind for the next one.
    void TearDown() override {
        window.close();
        host::Host::instance().uninstall();
        host::NativeCallbacks::clear();
        host::JavaHalf::instance().clear();
        host::AppLifecycle::instance().reset();
        DesktopTest::TearDown();
    }
    // Positions are window pixels with y running down. The members of SDL_Event share their
    // memory, so only the part that belongs to the event type is filled in.
    void mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = button;
        }
        window.handleEvent(e);
    }
    // Only the release is sent, as that is what the sink's keyReleased reports.
    void key(SDL_Keycode k) {
        SDL_Event e{};
        e.type = SDL_KEYUP;
        e.key.keysym.sym = k;
        window.handleEvent(e);
    }
    void windowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        window.handleEvent(e);
    }

    Window window;
    Recorder rec;
};

// The scale is 1280 / 800 = 1.6 points to a pixel, so 450 pixels give 720 points. The y axis is
// turned over: the window's bottom left corner (0, 800) is the design origin.
TEST_F(WindowTest, ThePortraitWindowShowsTheDesignSpaceAtItsHeight) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window.sdlWindow(), &w, &h);
    EXPECT_EQ(w, 450);
    EXPECT_EQ(h, 800);
    EXPECT_EQ(stage().getFrameSize(), eng::Size(450, 800));
    EXPECT_EQ(stage().getWinSize(), eng::Size(720, 1280));
    EXPECT_EQ(window.toDesign(0, 800), eng::Vec2(0, 0));
    EXPECT_EQ(window.toDesign(225, 400), eng::Vec2(360, 640));
    EXPECT_EQ(window.toDesign(450, 0), eng::Vec2(720, 1280));

    // A wider window: the height still holds 1280 points and the width follows.
    SDL_SetWindowSize(window.sdlWindow(), 800, 800);
    // The resize is announced by hand since no events are pumped here. At the same scale of 1.6, a
    // width of 800 pixels becomes 1280 points.
    windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
    EXPECT_EQ(stage().getWinSize(), eng::Size(1280, 1280));
}

TEST_F(WindowTest, TheMouseIsTheOneFingerAndEscapeTheBackKey) {
    mouse(SDL_MOUSEMOTION, 10, 10);            // no button: no touch
    mouse(SDL_MOUSEBUTTONDOWN, 225, 400);
    // The move to (230, 390) arrives as 230 * 1.6 = 368 and (800 - 390) * 1.6 = 656.
    mouse(SDL_MOUSEMOTION, 230, 390);
    mouse(SDL_MOUSEBUTTONUP, 235, 380);
    mouse(SDL_MOUSEBUTTONDOWN, 100, 100, SDL_BUTTON_RIGHT);  // only the left button touches
    key(SDLK_ESCAPE);
    key(SDLK_RETURN);
    SDL_Event t{};
    t.type = SDL_TEXTINPUT;
    // The text of an SDL event is a fixed array inside it, so the characters are copied in with a
    // limit and a closing zero.
    std::snprintf(t.text.text, sizeof t.text.text, "%s", "ab");
    window.handleEvent(t);
    EXPECT_EQ(rec.seen, (std::vector<std::string>{"began 360 640", "moved 368 656", "ended 376 672", "back",
                                                 "enter", "text ab"}));
}

// The cancel carries the touch's last place. The button's release then comes without a touch to
// end, so it must add no line of its own.
TEST_F(WindowTest, LosingTheWindowCancelsTheTouch) {
    mouse(SDL_MOUSEBUTTONDOWN, 225, 400);
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    mouse(SDL_MOUSEBUTTONUP, 225, 400);  // the touch is already over
    EXPECT_EQ(rec.seen, (std::vector<std::string>{"began 360 640", "cancelled 360 640"}));
    EXPECT_FALSE(window.touchDown());
}

TEST_F(WindowTest, MinimisingIsTheBackgroundAndRestoringTheReturn) {
    std::vector<std::string> seen;
    host::AppLifecycle::instance().onBackground([&] { seen.push_back("background"); });
    host::AppLifecycle::instance().onForeground([&] { seen.push_back("return"); });
    // The finger is down when the window is minimised, so this also shows that going to the
    // background cancels a touch.
    mouse(SDL_MOUSEBUTTONDOWN, 225, 400);
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_FALSE(stage().isLoopRunning());
    double before = stage().now();
    window.pump(5);
    EXPECT_EQ(stage().now(), before);  // the clock waits in the background
    windowEvent(SDL_WINDOWEVENT_RESTORED);
    EXPECT_TRUE(stage().isLoopRunning());
    window.pump(1);
    EXPECT_GT(stage().now(), before);
    EXPECT_EQ(seen, (std::vector<std::string>{"background", "return"}));
    EXPECT_EQ(rec.seen.back(), "cancelled 360 640");
}

TEST_F(WindowTest, ThePlayersTouchReachesTheEnginesListenersInTheNextFrame) {
    // With no sink set, touches go to the engine's Input, which holds them until the next frame.
    window.setInputSink(nullptr);  // the engine's Input
    std::vector<eng::Vec2> at;
    auto* l = eng::TouchListener::create();
    l->onTouchBegan = [&](eng::Touch* t) {
        at.push_back(t->getLocation());
        // Returning true claims the touch, so its end is sent to this listener as well.
        return true;
    };
    l->onTouchEnded = [&](eng::Touch* t) { at.push_back(t->getLocation()); };
    eng::Input::instance().addTouchListener(l, scene());
    mouse(SDL_MOUSEBUTTONDOWN, 45, 700);
    mouse(SDL_MOUSEBUTTONUP, 45, 700);
    EXPECT_TRUE(at.empty());
    // Press and release fall in the same frame, yet both are delivered and in order. The place is
    // 45 * 1.6 = 72 and (800 - 700) * 1.6 = 160.
    window.pump(1);
    EXPECT_EQ(at, (std::vector<eng::Vec2>{{72, 160}, {72, 160}}));
}

// An answer is a pair: 1 for a video that ran to its end or 0 for one that was skipped, then the
// number given to showVideo.
TEST_F(WindowTest, AVideoCoversTheGameUntilItEndsOrIsSkipped) {
    std::vector<std::pair<int, int>> answers;
    host::NativeCallbacks::onVideo([&](int r, int t) { answers.push_back({r, t}); });
    host::Host::instance().install(host::HostSettings(), eng::Files::instance().getWritablePath());
    // The signature (I)V is the JNI form for a method taking one int and returning nothing.
    host::JavaHalf::instance().callVoid(host::kSdkClass, "showVideo", "(I)V", {12});

    mouse(SDL_MOUSEBUTTONDOWN, 225, 400);  // the panel takes the touch
    key(SDLK_ESCAPE);                      // skips the video, not the back key
    EXPECT_TRUE(rec.seen.empty());
    EXPECT_EQ(answers, (std::vector<std::pair<int, int>>{{0, 12}}));

    host::JavaHalf::instance().callVoid(host::kSdkClass, "showVideo", "(I)V", {3});
    // The video is still running after this pump, so the picture shows the panel; the second pump
    // of 60 takes it to its end.
    window.pump(60);
    std::string error;
    std::string path = eng::Files::instance().getWritablePath() + "video.png";
    ASSERT_TRUE(window.saveScreenshot(path, error)) << error;
    SDL_Surface* shot = IMG_Load(path.c_str());
    ASSERT_NE(shot, nullptr);
    // A loaded PNG can have one of several pixel layouts, so it is converted to a known one before
    // a pixel is read.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_ARGB8888, 0);
    EXPECT_TRUE(near(pixel(argb, 5, 5), {8, 10, 20}));  // the panel over the game
    SDL_FreeSurface(argb);
    SDL_FreeSurface(shot);
    window.pump(60);
    EXPECT_EQ(answers.back(), std::make_pair(1, 3));
}

TEST_F(WindowTest, F12SavesAPictureOfWhatIsShown) {
    stage().replaceScene(desktop::TestScene::create());
    // Frames have to run before the key is sent, so that the new scene is what the window shows.
    window.pump(2);
    key(SDLK_F12);
    std::string dir = eng::Files::instance().getWritablePath() + "shots";
    std::vector<std::string> files;
    for (auto& f : std::filesystem::directory_iterator(dir)) files.push_back(f.path().string());
    ASSERT_EQ(files.size(), 1u);
    // The file name carries the time of the picture, so this check depends on the tests' clock
    // standing at a fixed moment.
    EXPECT_NE(files[0].find("zaffrimoke-20260310-120000.png"), std::string::npos);
    EXPECT_TRUE(logged("picture saved as"));
}

TEST_F(WindowTest, APictureOfTheSceneCanBeTakenWhileTheWindowRuns) {
    std::string path = eng::Files::instance().getWritablePath() + "scene.png";
    std::string error;
    // 72 by 128 is a tenth of the design size, so the picture keeps the scene's proportions.
    ASSERT_TRUE(desktop::HeadlessRunner::screenshot(path, 72, 128, error)) << error;
    EXPECT_TRUE(eng::Files::fileExists(path));
    EXPECT_NE(SDL_WasInit(SDL_INIT_VIDEO), 0u);  // the window's SDL is still there
    window.pump(1);
    EXPECT_TRUE(window.isOpen());
}

} // namespace
