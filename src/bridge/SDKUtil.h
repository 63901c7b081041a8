#pragma once
#include "engine/Ref.h"
#include <cstdint>
#include <functional>
#include <string>

namespace eng {
class Node;
class Scene;
} // namespace eng
class VideoLoadingLayer;

// The purpose of a rewarded video: the place that asked for it (0 to 18).
// Every observer of "VideoCallback" grants its reward only when
// SDKUtil::videoType is its own value.
using VideoType = int;
// Ad placements, passed to the Java half as they are.
using InterstitialType = int;
using NativeADType = int;
using BannerType = int;

// The game's front of the app's Java half: ads gated by the player's progress,
// the rewarded-video protocol with its loading overlay, analytics, the network
// date, the cloud save, and the counters and flags of the run that the screens
// share. Answers from the Java half arrive through NativeAnswers and come out
// as the notifications "VideoCallback" and "GetDateResult".
class SDKUtil : public eng::Ref {
public:
    static inline const char* kVideoCallback = "VideoCallback";
    static inline const char* kGetDateResult = "GetDateResult";
    // Seconds the video overlay stays at most.
    static constexpr float kOverlaySeconds = 4.0f;
    // networkTime when the Java half could not get the date.
    static constexpr int kNoNetworkTime = -200;

    static SDKUtil* getInstance();

    // ---- rewarded videos
    // Stores the type, covers the running scene for at most 4 s, and asks the
    // Java half for the video. The target and callback are not called: a video
    // watched to the end comes back as "VideoCallback". The target tells where
    // the request came from: an answer after the scene it was in has been
    // replaced grants nothing, while one whose node alone has gone (a bubble
    // that removes itself when tapped) is still announced.
    void playVideo(eng::Ref* target, std::function<void()> callback, VideoType type);
    // Whether a rewarded video can be shown (asked with type 1 whatever the place).
    bool hasVideo();
    // The end of a video: 1 watched to the end, anything else not.
    void getVideoResult(int result);
    // Shows a video with neither overlay nor stored type.
    void addVideoEvent(VideoType type);
    // A has-video query answered later through the Java half's callback.
    void hasVideo2(eng::Ref* target, std::function<void(int result)> method, VideoType type);
    // The answer to hasVideo2: the stored method once, else only a log line.
    void OnGetHasResponse(int result);
    void getHasResult(int result);

    // ---- ads
    void addInterstitialEvent(InterstitialType id);
    void loadInterstitial(InterstitialType id);
    void addNativeEvent(NativeADType id);
    void hideNative(NativeADType id);
    bool hasNative(NativeADType id);
    void addBannerEvent(BannerType id);
    void hideBanner(BannerType id);

    // ---- analytics
    void startLevel(int level);
    void finishLevel(int level);
    void failLevel(int level);
    void addUserEvent(const std::string& eventId, const std::string& value);
    void gotoRate();
    void gotaNewGame();
    void FirebaselogEvent(const std::string& name, const std::string& a, const std::string& b, const std::string& c);
    void FireLevelUp(const std::string& level, int n);
    void FireEarnCurrency(const std::string& currency, int n);
    void FireSpendCurrency(const std::string& item, const std::string& currency, int n);
    void FireTutorialBegan(int n);
    void FireTutorialComplete(int n);
    void FireSelectContent(const std::string& contentType, const std::string& item);
    void FirePostScore(const std::string& text, int a, int b);
    void dataPoint(const std::string&, int, int) {}
    void dataPointVideo(const std::string&, const std::string&) {}
    void globalUpdate(float) {}

    // ---- cloud save and network date
    // Uploads "maxlevel", the coins and the booster text as the new cloud copy.
    void firebaseSaveDate();
    // Asks for the cloud copy; it arrives as social event 10086 or 10087.
    void firebaseGetDate();
    // Asks for the network date; it arrives through getDateResult.
    void getNetworkTime();
    // Keeps the low 32 bits in networkTime and posts "GetDateResult".
    void getDateResult(int64_t time);

    int getFireIntersWin() const { return 2; }
    int getFireInterLose() const { return 2; }
    int getFireAdOpen() const { return 1; }
    int getFireIntersTime() const { return 10; }

    // ---- the run's counters and flags
    // The video loading overlay on the running scene, or null.
    VideoLoadingLayer* loadingLayer = nullptr;
    int loseCount = 0;
    int winCount = 0;
    int gameCount = 0;
    // Returns from the background that found a level in play.
    int backGameCount = 0;
    // The continue by video was used in this level.
    bool videoFuhuoUsed = false;
    // The map opens the event invitation (set when a level is lost or quit).
    bool popJnhRequest = false;
    // The map opens a queued offer (set when the coin shop closes).
    bool popGiftRequest = false;
    // The app is about to leave for an ad, a video or a page of its own.
    bool leaveForAd = false;
    bool inBackground = false;
    // The remove-ads offer was shown after an ad in this run.
    bool adOfferShown = false;
    int intersCount = 0;
    // The type of the last video asked for.
    VideoType videoType = 0;
    // 0 until a date arrives, -200 when the Java half failed, else a date code.
    int networkTime = 0;

    // A video was asked for and has not answered yet.
    bool videoPending() const { return videoPending_; }

private:
    SDKUtil() = default;
    static int maxLevel();
    void removeOverlay();

    // Whether the screen behind a request is still up: a small node left on the
    // asking screen (or on the running scene), which loses its parent when
    // that screen goes. It keeps nothing of the screen alive. With `onScene`
    // the mark goes on the scene the asking node is in.
    static eng::RefPtr<eng::Node> markRequester(eng::Ref* target, const char* name, bool onScene = false);
    static bool requesterAlive(const eng::RefPtr<eng::Node>& mark);
    static void dropMark(eng::RefPtr<eng::Node>& mark);

    bool videoPending_ = false;
    eng::RefPtr<eng::Node> videoMark_;
    eng::RefPtr<eng::Node> hasMark_;
    std::function<void(int)> hasMethod_;
};
