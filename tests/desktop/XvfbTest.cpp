// The real program in a real window on a virtual display, when the machine has one.
#include <SDL.h>
#include <SDL_image.h>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string program() {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    fs::path p = self.parent_path().parent_path() / "platform" / "desktop" / "zaffrimoke";
    return fs::exists(p) ? p.string() : std::string();
}

TEST(XvfbTest, TheWindowOpensAndShowsTheTestScene) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    std::string exe = program();
    ASSERT_FALSE(exe.empty()) << "the program was not built";
    char dir[] = "/tmp/zaffrimoke-xvfb-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::string png = std::string(dir) + "/window.png";
    // -a finds a free display; the software renderer needs nothing of the machine's graphics.
    std::string cmd = "cd " + std::string(dir) + " && SDL_RENDER_DRIVER=software ASAN_OPTIONS=detect_leaks=0 " +
                      "timeout 60 xvfb-run -a -s '-screen 0 640x960x24' " + exe +
                      " --test-scene --seconds 0.5 --data-dir " + dir + "/data --screenshot " + png +
                      " >" + dir + "/out.txt 2>&1";
    // A virtual display taken by another run at the same moment is tried once more.
    int rc = std::system(cmd.c_str());
    if (rc != 0) rc = std::system(cmd.c_str());
    ASSERT_EQ(rc, 0) << "see " << dir << "/out.txt";
    SDL_Surface* s = IMG_Load(png.c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 450);
    EXPECT_EQ(s->h, 800);
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    uint32_t corner = static_cast<uint32_t*>(argb->pixels)[2 * argb->pitch / 4 + 2];
    EXPECT_EQ(corner & 0xffffff, 0x182848u);  // the test scene's background (24, 40, 72)
    SDL_FreeSurface(argb);
    SDL_FreeSurface(s);
    std::error_code ec;
    fs::remove_all(dir, ec);
}

} // namespace
