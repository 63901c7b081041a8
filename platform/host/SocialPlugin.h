#pragma once
#include "host/HostSettings.h"
#include <optional>
#include <string>
#include <vector>

namespace host {

class JavaHalf;

// The desktop's stand-in for the social network's plugin class: logins and
// logouts answer for the local player of the settings, profile and friend
// requests answer with that player and no friends, shares and requests are
// logged. Answers arrive a moment later, on the engine clock, through the
// plugin's exported native callback, as the real plugin's would.
class SocialPlugin {
public:
    static inline const char* kStateFile = "social.json";

    // Event numbers of the plugin's answers.
    static constexpr int kLogin = 0;
    static constexpr int kLoginToShare = 1;
    static constexpr int kLogout = 2;
    static constexpr int kPostStatus = 5;
    static constexpr int kGameRequests = 6;
    static constexpr int kProfile = 7;
    static constexpr int kFriends = 8;
    static constexpr int kFriendLists = 9;
    static constexpr int kGameFriends = 11;
    static constexpr int kCloudCopy = 10086;
    static constexpr int kNoCloudCopy = 10087;

    // What was shared, requested or sent, in order (for tests and the log).
    struct Outgoing {
        std::string method;
        std::vector<std::string> texts;
        int action = 0;
    };

    SocialPlugin() = default;
    ~SocialPlugin();
    SocialPlugin(const SocialPlugin&) = delete;
    SocialPlugin& operator=(const SocialPlugin&) = delete;

    // Defines every method of the plugin class; the login survives restarts in
    // a small file in `dataDir`.
    void install(JavaHalf& java, const HostSettings* settings, const std::string& dataDir);
    void uninstall(JavaHalf& java);

    bool loggedIn() const { return loggedIn_; }
    const std::vector<Outgoing>& outgoing() const { return outgoing_; }

    // Calls the plugin's native callback with an event and its text (none: null),
    // the way the Java plugin does.
    static void answer(int event, const std::optional<std::string>& text);

private:
    void defineAll(JavaHalf& java);
    void later(int event, std::optional<std::string> text);
    void setLoggedIn(bool on);
    std::string profileJson() const;

    const HostSettings* settings_ = nullptr;
    std::string dataDir_;
    bool loggedIn_ = false;
    std::vector<Outgoing> outgoing_;
    unsigned long nextAnswer_ = 0;
};

} // namespace host
