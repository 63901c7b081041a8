#pragma once
#include <cstdint>
#include <string>

namespace host {

// How the desktop's Java half behaves. Defaults here; a player or a test
// changes them in "host.json" in the data folder, and the program's options
// override that.
struct HostSettings {
    static inline const char* kFileName = "host.json";

    enum class VideoAnswer { Success, Failure, None };

    // Rewarded videos: whether one is ready, how long it "plays", how it ends.
    bool videoAvailable = true;
    double videoSeconds = 2.0;
    VideoAnswer videoAnswer = VideoAnswer::Success;
    // Native ad panels: whether one is ready.
    bool nativeAvailable = false;
    // Seconds before the network date, the cloud copy and the social network answer.
    double answerDelay = 0.5;
    // Whether the network date can be had; when not the answer is the failure value.
    bool networkAvailable = true;

    // The social network: whether logins succeed, and the local player they log in.
    bool loginSucceeds = true;
    std::string playerId = "1000000000001";
    std::string playerName = "Player";
    // Sent with every share.
    std::string storePageLink = "https://play.google.com/store/apps/details?id=com.quorvantide.zaffrimoke";
    // Where a friend's picture is fetched; "{id}" stands for the friend's id.
    std::string profilePictureUrl = "https://graph.facebook.com/{id}/picture?type=square";

    std::string profilePictureFor(int64_t id) const;

    // Reads the values a JSON object gives; what it lacks stays. A text that is
    // not a JSON object, or a value of the wrong type, leaves the settings as
    // they were for that value and says why in `error` (the rest still apply).
    bool readJson(const std::string& text, std::string& error);
    // The settings file in `dataDir`, over the defaults; a bad file gives a log line.
    static HostSettings load(const std::string& dataDir);

    static bool parseVideoAnswer(const std::string& text, VideoAnswer& out);
    static const char* videoAnswerName(VideoAnswer a);
};

} // namespace host
