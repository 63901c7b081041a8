#pragma once
#include "host/HostSettings.h"
#include "host/JavaValue.h"
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace host {

class JavaHalf;

// The desktop's stand-in for the SDK class of the Java half: ads are logged and
// counted, a rewarded video "plays" for a while on the engine clock and then
// answers, analytics go to a file of JSON lines in the data folder, the network
// date comes from the local clock, and the cloud copy of the progress is a file
// in the data folder. Answers come back through the exported native callbacks,
// on the engine's thread, as the Java half's would.
class DesktopSdk {
public:
    static inline const char* kAnalyticsFile = "analytics.jsonl";
    static inline const char* kCloudFile = "cloud.json";
    // The value the network date takes when it cannot be had.
    static constexpr long kNoNetworkDate = -200;

    struct AnalyticsEvent {
        std::string method;
        std::vector<JavaValue> args;
    };
    struct Video {
        int type = 0;
        double startedAt = 0;  // engine time
        double length = 0;
    };

    DesktopSdk() = default;
    ~DesktopSdk();
    DesktopSdk(const DesktopSdk&) = delete;
    DesktopSdk& operator=(const DesktopSdk&) = delete;

    // Defines every method of the SDK class; files go to `dataDir`.
    void install(JavaHalf& java, const HostSettings* settings, const std::string& dataDir);
    // Removes the methods and drops every pending answer.
    void uninstall(JavaHalf& java);

    // Ads: how often a method was called with an id (any id when -1).
    int count(const std::string& method, int id = -1) const;
    bool bannerShown() const { return bannerShown_; }

    // The rewarded video that is playing, if any.
    const std::optional<Video>& video() const { return video_; }
    double videoSecondsLeft() const;
    // The player skips the video: it ends at once as not watched (result 0).
    void skipVideo();

    // Analytics sent in this run, in order.
    const std::vector<AnalyticsEvent>& analytics() const { return analytics_; }
    std::string analyticsPath() const { return dataDir_ + kAnalyticsFile; }
    std::string cloudPath() const { return dataDir_ + kCloudFile; }

    // The JSON object the cloud copy answers with, built from what the game saved.
    static std::string cloudJson(int level, int coins, const std::string& boosters, const std::string& extra);

private:
    void defineAll(JavaHalf& java);
    void countAd(const std::string& method, int id);
    void analytics(const std::string& method, const std::vector<JavaValue>& args);
    void showVideo(int type);
    void endVideo(int result);
    void answerDate();
    void saveCloud(int level, int coins, const std::string& boosters, const std::string& extra);
    void answerCloud();
    void later(const std::string& what, float delay, std::function<void()> fn);

    const HostSettings* settings_ = nullptr;
    std::string dataDir_;
    std::map<std::string, std::map<int, int>> adCounts_;
    bool bannerShown_ = false;
    std::optional<Video> video_;
    std::vector<AnalyticsEvent> analytics_;
    bool analyticsFailed_ = false;
    unsigned long nextAnswer_ = 0;
};

} // namespace host
