#pragma once
#include "EngineTest.h"
#include "bridge/NativeAnswers.h"
#include "engine/Files.h"
#include "host/Host.h"
#include "host/JavaHalf.h"
#include "host/NativeCallbacks.h"
#include <string>
#include <vector>

namespace test {

// A stage with the desktop Java half installed in this test's data folder and
// the game's receivers of its answers, as the program runs them.
class BridgeTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dataDir = eng::Files::instance().getWritablePath();
        install();
        NativeAnswers::install();
    }
    void TearDown() override {
        host::Host::instance().uninstall();
        host::NativeCallbacks::clear();
        host::JavaHalf::instance().clear();
        EngineTest::TearDown();
    }
    void install() { host::Host::instance().install(settings, dataDir); }

    host::JavaHalf& java() { return host::JavaHalf::instance(); }
    host::DesktopSdk& sdkHost() { return host::Host::instance().sdk(); }
    host::SocialPlugin& plugin() { return host::Host::instance().social(); }
    // The one call made to `method`, or a failure.
    host::JavaHalf::Call lastCall(const std::string& method) {
        auto calls = java().callsTo(method);
        EXPECT_FALSE(calls.empty()) << method << " was not called";
        return calls.empty() ? host::JavaHalf::Call{} : calls.back();
    }

    host::HostSettings settings;
    std::string dataDir;
};

} // namespace test
