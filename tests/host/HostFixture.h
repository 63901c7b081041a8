/*
 * Shared base for the host tests: it installs the desktop Java half over a running engine stage
 * and collects the callbacks in plain vectors. A test makes a call with sdkCall() or socialCall(),
 * moves the clock, then reads videos, dates or social.
 */
#pragma once
#include "EngineTest.h"
#include "engine/Files.h"
#include "host/Host.h"
#include "host/JavaHalf.h"
#include "host/NativeCallbacks.h"
#include <optional>
#include <string>
#include <vector>

namespace test {

// A stage on the engine clock with the desktop Java half installed in this
// test's own data folder, and receivers that write down every answer.
class HostTest : public EngineTest {
protected:
    // param is empty when the callback passed a null pointer, which differs from an empty text.
    struct SocialAnswer {
        int event;
        std::optional<std::string> param;
        bool operator==(const SocialAnswer&) const = default;
    };

    void SetUp() override {
        EngineTest::SetUp();
        dataDir = eng::Files::instance().getWritablePath();
        // The receivers capture this, so TearDown has to clear them before the fixture is
        // destroyed.
        host::NativeCallbacks::onVideo([this](int r, int extra) { videos.push_back({r, extra}); });
        host::NativeCallbacks::onDate([this](int64_t t) { dates.push_back(t); });
        host::NativeCallbacks::onSocial([this](int e, const char* p) {
            // Copies the text, as the callback's pointer need not outlive the call.
            social.push_back({e, p ? std::optional<std::string>(p) : std::nullopt});
        });
        install();
    }
    void TearDown() override {
        host::Host::instance().uninstall();
        host::NativeCallbacks::clear();
        host::JavaHalf::instance().clear();
        EngineTest::TearDown();
    }
    // Tests call this again after changing settings. The folder stays the same, so saved files are
    // found by the next install.
    void install() { host::Host::instance().install(settings, dataDir); }

    host::JavaHalf& java() { return host::JavaHalf::instance(); }
    host::DesktopSdk& sdk() { return host::Host::instance().sdk(); }
    host::SocialPlugin& plugin() { return host::Host::instance().social(); }

    void sdkCall(const char* method, const char* sig, std::vector<host::JavaValue> args = {}) {
        java().callVoid(host::kSdkClass, method, sig, args);
    }
    void socialCall(const char* method, const char* sig, std::vector<host::JavaValue> args = {}) {
        java().callVoid(host::kSocialClass, method, sig, args);
    }

    host::HostSettings settings;
    std::string dataDir;
    std::vector<std::pair<int, int>> videos;
    std::vector<int64_t> dates;
    std::vector<SocialAnswer> social;
};

} // namespace test
