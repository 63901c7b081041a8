// Test entry point: every run gets its own data folder and a fixed time zone,
// so no test touches a player's progress or depends on where it runs.
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

int main(int argc, char** argv) {
    setenv("TZ", "UTC", 1);
    tzset();
    char dir[] = "/tmp/zaffrimoke-test-XXXXXX";
    if (mkdtemp(dir)) setenv("ZAFFRIMOKE_DATA_DIR", dir, 1);
    ::testing::InitGoogleTest(&argc, argv);
    int rc = RUN_ALL_TESTS();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return rc;
}
