// The whole program, run in this process the way main runs it.
#include "DesktopFixture.h"
#include "desktop/HeadlessRunner.h"
#include "desktop/Program.h"
#include "engine/Files.h"
#include "engine/Store.h"
#include "engine/WallClock.h"
#include "host/Host.h"
#include "host/JavaHalf.h"
#include <SDL_image.h>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The program runs inside the test process, so its singletons can still be looked at after it
// returns, as the tests below do with the store, the host and the stage.
int run(std::vector<std::string> args) { return desktop::runProgram(args, "/nonexistent/zaffrimoke"); }

// Removes what an earlier run left and gives back a path that does not exist, so a folder found
// there later was made by the program.
std::string freshDir(const char* name) {
    std::string d = eng::Files::instance().getWritablePath() + name;
    fs::remove_all(d);
    return d;
}

// Unknown options, bad values, a missing resource folder and a clock without --headless all end
// with status 2 and a message on the error output. Help is no error: status 0, on the normal
// output.
TEST(ProgramTest, BadOptionsEndWithStatusTwo) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(run({"--headless", "--frobnicate"}), 2);
    EXPECT_EQ(run({"--headless", "--seconds", "x"}), 2);
    EXPECT_EQ(run({"--headless", "--res", "/no/such/folder"}), 2);
    EXPECT_EQ(run({"--clock", "2026-03-10"}), 2);  // the window keeps real time
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("zaffrimoke: unknown option '--frobnicate' (see --help)"), std::string::npos) << err;
    EXPECT_NE(err.find("--res: '/no/such/folder' is not a folder"), std::string::npos) << err;
    testing::internal::CaptureStdout();
    EXPECT_EQ(run({"--help"}), 0);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("--headless"), std::string::npos);
}

// Half a second of game time is 30 frames, 60 to the second. Afterwards the host must be
// uninstalled and no scene running, or the next run in this process would start on the remains of
// this one.
TEST(ProgramTest, AHeadlessRunUsesTheDataFolderAskedForAndPutsEverythingAway) {
    std::string dir = freshDir("player");
    testing::internal::CaptureStdout();
    EXPECT_EQ(run({"--headless", "--seconds", "0.5", "--seed", "7", "--data-dir", dir}), 0);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("ran 30 frames (0.50 s of game time)"),
              std::string::npos);
    EXPECT_TRUE(fs::is_directory(dir));
    EXPECT_EQ(eng::Store::instance().path(), dir + "/store.json");
    EXPECT_FALSE(host::Host::instance().installed());
    EXPECT_EQ(eng::Stage::instance().getRunningScene(), nullptr);
}

TEST(ProgramTest, AHeadlessRunWithoutADataFolderLeavesNoTrace) {
    // The variable could name a data folder from outside, and the run would then not make the
    // temporary one this test is about.
    unsetenv("ZAFFRIMOKE_DATA_DIR");
    testing::internal::CaptureStdout();
    EXPECT_EQ(run({"--headless", "--seconds", "0.1"}), 0);
    testing::internal::GetCapturedStdout();
    // The run had a folder of its own under the temporary folder, and it is gone.
    // (Other runs on the machine make folders of their own there meanwhile.)
    fs::path store = eng::Store::instance().path();
    EXPECT_NE(store.string().find("/zaffrimoke-run-"), std::string::npos);
    EXPECT_EQ(store.parent_path().parent_path(), fs::temp_directory_path());
    EXPECT_FALSE(fs::exists(store.parent_path()));
}

// Neither the data folder nor "out" inside it exists when the run starts, so the program has to
// create the way to the image itself.
TEST(ProgramTest, AHeadlessScreenshotIsDrawnWithoutADisplay) {
    unsetenv("DISPLAY");
    std::string dir = freshDir("shot");
    std::string png = dir + "/out/final.png";
    testing::internal::CaptureStdout();
    EXPECT_EQ(run({"--headless", "--test-scene", "--seconds", "0.2", "--size", "360x640", "--data-dir", dir,
                   "--screenshot", png}),
              0);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("screenshot saved as"), std::string::npos);
    SDL_Surface* s = IMG_Load(png.c_str());
    ASSERT_NE(s, nullptr) << IMG_GetError();
    EXPECT_EQ(s->w, 360);
    EXPECT_EQ(s->h, 640);
    // pixel() reads 32-bit ARGB8888 values, while a loaded PNG has whatever format the file gives,
    // so the image is converted first.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    auto at = [&](int x, int y) { return test::DesktopTest::pixel(argb, x, y); };
    EXPECT_EQ(at(2, 2), (test::DesktopTest::Rgb{24, 40, 72}));  // the test scene's background
    // Surfaces are freed before the libraries they came from are shut down.
    SDL_FreeSurface(argb);
    SDL_FreeSurface(s);
    IMG_Quit();
    SDL_Quit();
}

// The options are fine, but no folder can be made under /proc, so writing fails and the status is
// 1, not 2.
TEST(ProgramTest, AScreenshotThatCannotBeWrittenFailsTheRun) {
    std::string dir = freshDir("bad");
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(run({"--headless", "--seconds", "0", "--data-dir", dir, "--screenshot", "/proc/no/such.png"}), 1);
    testing::internal::GetCapturedStdout();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no screenshot"), std::string::npos);
}

class HeadlessRunnerTest : public test::EngineTest {};

// The wall clock moves in whole seconds only: frame 59 changes nothing, and frame 60 completes the
// first second.
TEST_F(HeadlessRunnerTest, TheWallClockFollowsGameTimeBySeconds) {
    setWallClock(2026, 12, 31, 23, 59, 59);
    time_t start = eng::WallClock::instance().now();
    for (int i = 0; i < 59; ++i) desktop::HeadlessRunner::frame();
    EXPECT_EQ(eng::WallClock::instance().now(), start);
    desktop::HeadlessRunner::frame();  // one second of game time
    EXPECT_EQ(eng::WallClock::instance().now(), start + 1);
    EXPECT_EQ(eng::WallClock::instance().local().tm_year, 127);  // into the new year
    // 60 + 150 frames make 210, or 3.5 s. The half second does not count yet, so the clock stands
    // 3 s after the start.
    for (int i = 0; i < 150; ++i) desktop::HeadlessRunner::frame();
    EXPECT_EQ(eng::WallClock::instance().now(), start + 3);
}

} // namespace
