/*
 * Drives AppLifecycle into the background and back by hand and checks that the stage's clock
 * stands still in between. The callbacks record the loop's state as they run, which fixes the
 * order: the loop stops before the background callback and starts before the foreground one.
 */
#include "EngineTest.h"
#include "host/AppLifecycle.h"

using host::AppLifecycle;

namespace {

class AppLifecycleTest : public test::EngineTest {
protected:
    void TearDown() override {
        // The instance is shared by the tests, and the callbacks they give it refer to their own
        // locals, so it is reset after each one.
        AppLifecycle::instance().reset();
        EngineTest::TearDown();
    }
};

TEST_F(AppLifecycleTest, TheBackgroundStopsTheClockUntilTheAppReturns) {
    std::vector<std::string> seen;
    auto& app = AppLifecycle::instance();
    app.onBackground([&] { seen.push_back(stage().isLoopRunning() ? "background, loop on" : "background"); });
    app.onForeground([&] { seen.push_back(stage().isLoopRunning() ? "return" : "return, loop off"); });

    frames(3);
    double before = stage().now();
    app.enterBackground();
    app.enterBackground();  // told twice: once is enough
    EXPECT_TRUE(app.inBackground());
    frames(60);
    EXPECT_EQ(stage().now(), before);

    app.enterForeground();
    app.enterForeground();
    EXPECT_FALSE(app.inBackground());
    frames(1);
    EXPECT_GT(stage().now(), before);
    EXPECT_EQ(seen, (std::vector<std::string>{"background", "return"}));
}

TEST_F(AppLifecycleTest, AReturnWithoutABackgroundDoesNothing) {
    int returns = 0;
    AppLifecycle::instance().onForeground([&] { ++returns; });
    AppLifecycle::instance().enterForeground();
    EXPECT_EQ(returns, 0);
}

} // namespace
