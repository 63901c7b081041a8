/*
 * Decides when the game may call the Java half and whether a late answer still counts. A request
 * leaves an invisible marker node on the asking screen or its scene, and the answer is matched
 * against that marker before a reward is announced or a stored method is called. Videos go from
 * playVideo through getVideoResult to a notification, with videoType telling observers whose
 * reward it is. Ads are gated by the stored maximum level, and leaveForAd is raised before the
 * calls that take the player out of the game.
 */
#include "bridge/SDKUtil.h"
#include "bridge/CloudSave.h"
#include "bridge/SDKInterface.h"
#include "bridge/VideoLoadingLayer.h"
#include "core/PropSystem.h"
#include "engine/Log.h"
#include "engine/Notifications.h"
#include "engine/Scene.h"
#include "engine/Stage.h"
#include "engine/Store.h"

namespace {

// The analytics methods of the Java class take strings only, so levels and amounts are sent as
// text.
std::string decimal(int n) { return std::to_string(n); }

} // namespace

SDKUtil* SDKUtil::getInstance() {
    // Made at the first call and never deleted, so native callbacks can reach it at any time.
    static SDKUtil* instance = new SDKUtil();
    return instance;
}

// Read from the store on each call, so the gates follow progress at once. A new player counts as
// level 1, below every gate here.
int SDKUtil::maxLevel() { return eng::Store::instance().getInt("maxlevel", 1); }

// ---------------------------------------------------------------- whose request

eng::RefPtr<eng::Node> SDKUtil::markRequester(eng::Ref* target, const char* name, bool onScene) {
    // A null target, or one that is not a node, gives null here, and the running scene takes its
    // place below.
    eng::Node* host = dynamic_cast<eng::Node*>(target);
    if (host && onScene)
        while (host->getParent()) host = host->getParent();
    if (!host) host = eng::Stage::instance().getRunningScene();
    // The empty mark returned here counts as alive in requesterAlive.
    if (!host) return {};
    eng::RefPtr<eng::Node> mark = eng::Node::create();
    mark->setName(name);
    mark->setVisible(false);
    host->addChild(mark.get());
    return mark;
}

bool SDKUtil::requesterAlive(const eng::RefPtr<eng::Node>& mark) {
    // No screen to tell by (no scene ran): take the answer.
    if (!mark) return true;
    // Both tests are needed: a screen that was taken down but is still referenced keeps its
    // children, so the mark would still have a parent.
    return mark->getParent() != nullptr && mark->isRunning();
}

void SDKUtil::dropMark(eng::RefPtr<eng::Node>& mark) {
    // Accepts an empty mark or one already detached, so callers can drop without checking.
    if (mark && mark->getParent()) mark->removeFromParent();
    mark.reset();
}

// ---------------------------------------------------------------- rewarded videos

void SDKUtil::playVideo(eng::Ref* target, std::function<void()>, VideoType type) {
    // Stored before the video is asked for, because observers compare it with their own value when
    // the notification comes.
    videoType = type;
    // One overlay at a time: a new request replaces the one that is up.
    removeOverlay();
    // With no running scene there is no overlay: loadingLayer stays null and the video is asked
    // for all the same.
    if (eng::Scene* scene = eng::Stage::instance().getRunningScene()) {
        loadingLayer = VideoLoadingLayer::create();
        scene->addChild(loadingLayer, 100);
    }
    // Clears the mark of an earlier request that was never answered, so only the newest request is
    // judged.
    dropMark(videoMark_);
    // The video's answer goes to whoever observes it; only a change of scene voids it.
    videoMark_ = markRequester(target, "video_request", true);
    // Set before showVideo, so that an answer arriving during that very call is still accepted.
    videoPending_ = true;
    leaveForAd = true;
    SDKInterface::showVideo(type);
}

void SDKUtil::removeOverlay() {
    if (!loadingLayer) return;
    VideoLoadingLayer* overlay = loadingLayer;
    // The member is cleared before the node is removed, so it never points to an overlay that the
    // removal has destroyed.
    loadingLayer = nullptr;
    overlay->removeFromParent();
}

void SDKUtil::getVideoResult(int result) {
    // The overlay goes first, whatever the answer, so that a failed or unexpected one cannot leave
    // the screen covered.
    removeOverlay();
    if (!videoPending_) {
        eng::log("video: an answer (%d) with no video asked for; nothing is granted", result);
        return;
    }
    // Cleared at the first answer, so a second one for the same video grants nothing.
    videoPending_ = false;
    // Must be asked before dropMark: an emptied mark would count as alive, and the answer would
    // always be taken.
    bool alive = requesterAlive(videoMark_);
    dropMark(videoMark_);
    if (result != 1) {
        eng::log("fail");
        return;
    }
    if (!alive) {
        eng::log("video: the scene that asked for video %d has gone; nothing is granted", videoType);
        return;
    }
    eng::Notifications::instance().post(kVideoCallback);
}

bool SDKUtil::hasVideo() { return SDKInterface::hasVideo(1); }

// Leaves videoPending_ alone, so unless a playVideo request is also waiting, the answer ends in
// getVideoResult's log line.
void SDKUtil::addVideoEvent(VideoType type) {
    leaveForAd = true;
    SDKInterface::showVideo(type);
}

void SDKUtil::hasVideo2(eng::Ref* target, std::function<void(int)> method, VideoType type) {
    // One query is held at a time: a new one replaces the mark and method of the last. Here the
    // mark sits on the target itself, not its scene, so the method is not called once that node
    // has gone. The value returned by SDKInterface::hasVideo is ignored.
    dropMark(hasMark_);
    hasMark_ = markRequester(target, "has_video_request");
    hasMethod_ = std::move(method);
    SDKInterface::hasVideo(type);
}

void SDKUtil::OnGetHasResponse(int result) {
    // The method is moved out before it runs, so it may call hasVideo2 again without its new
    // request being wiped. A moved-from std::function has no guaranteed state, hence the explicit
    // null.
    auto method = std::move(hasMethod_);
    hasMethod_ = nullptr;
    bool alive = requesterAlive(hasMark_);
    dropMark(hasMark_);
    if (method && alive) method(result);
    else getHasResult(result);
}

void SDKUtil::getHasResult(int result) { eng::log("getHasResult : %d", result); }

// ---------------------------------------------------------------- ads

void SDKUtil::addInterstitialEvent(InterstitialType id) {
    // At level 9 nothing happens at all: neither leaveForAd nor intersCount changes.
    if (maxLevel() < 10) return;
    leaveForAd = true;
    ++intersCount;
    SDKInterface::showInters(id);
}

void SDKUtil::loadInterstitial(InterstitialType id) {
    // Loading opens at level 6, before showing does at level 10.
    if (maxLevel() >= 6) SDKInterface::loadInters(id);
}

void SDKUtil::addNativeEvent(NativeADType id) {
    // The title's exit panel shows at any level.
    if (id == 5 || maxLevel() >= 5) SDKInterface::showNative(id);
}

void SDKUtil::hideNative(NativeADType id) {
    // The same condition as in addNativeEvent; keep the two alike, so that whatever could be shown
    // can also be hidden.
    if (id == 5 || maxLevel() >= 5) SDKInterface::hideNative(id);
}

bool SDKUtil::hasNative(NativeADType id) { return SDKInterface::hasNative(id); }

void SDKUtil::addBannerEvent(BannerType id) {
    // Only showing is gated, from level 15; hideBanner passes through at any level.
    if (maxLevel() >= 15) SDKInterface::showBanner(id);
}

void SDKUtil::hideBanner(BannerType id) { SDKInterface::hideBanner(id); }

// ---------------------------------------------------------------- analytics

void SDKUtil::startLevel(int level) { SDKInterface::UMStartLevel(decimal(level)); }
void SDKUtil::finishLevel(int level) { SDKInterface::UMFinishLevel(decimal(level)); }
void SDKUtil::failLevel(int level) { SDKInterface::UMFailLevel(decimal(level)); }

void SDKUtil::addUserEvent(const std::string& eventId, const std::string& value) {
    SDKInterface::UMUserAgent(eventId, value);
}

void SDKUtil::gotoRate() {
    // Raised before the call, so the flag already holds if the app is left at once.
    leaveForAd = true;
    addUserEvent("rate", "rate");
}

void SDKUtil::gotaNewGame() { addUserEvent("newgame", "newgame"); }

void SDKUtil::FirebaselogEvent(const std::string& name, const std::string& a, const std::string& b,
                               const std::string& c) {
    SDKInterface::FirebaselogEvent(name, a, b, c);
}

// Values fill the slots from the left and the rest are sent empty: level "12" with n 3 sends
// "level_up", "12", "3", "".
void SDKUtil::FireLevelUp(const std::string& level, int n) { FirebaselogEvent("level_up", level, decimal(n), ""); }

void SDKUtil::FireEarnCurrency(const std::string& currency, int n) {
    FirebaselogEvent("earn_virtual_currency", currency, decimal(n), "");
}

void SDKUtil::FireSpendCurrency(const std::string& item, const std::string& currency, int n) {
    FirebaselogEvent("spend_virtual_currency", item, currency, decimal(n));
}

void SDKUtil::FireTutorialBegan(int n) { FirebaselogEvent("tutorial_begin", decimal(n), "", ""); }
void SDKUtil::FireTutorialComplete(int n) { FirebaselogEvent("tutorial_complete", decimal(n), "", ""); }

void SDKUtil::FireSelectContent(const std::string& contentType, const std::string& item) {
    FirebaselogEvent("select_content", contentType, item, "");
}

void SDKUtil::FirePostScore(const std::string& text, int a, int b) {
    FirebaselogEvent("post_score", text, decimal(a), decimal(b));
}

// ---------------------------------------------------------------- cloud save and date

void SDKUtil::firebaseSaveDate() {
    // The level comes from the store, the coins and boosters from PropSystem, all read now, so
    // changes must be written there before this call.
    SDKInterface::firebaseSaveDate(maxLevel(), PropSystem::getInstance()->coin, CloudSave::boosterTextOfStock(), "");
}

void SDKUtil::firebaseGetDate() { SDKInterface::firebaseGetDate(); }

void SDKUtil::getNetworkTime() { SDKInterface::getDate(); }

void SDKUtil::getDateResult(int64_t time) {
    // The casts keep the sign of the low 32 bits: -200 stays -200, and 4294967301 becomes 5. The
    // value is stored before the post because observers read it from networkTime.
    networkTime = int(int32_t(uint32_t(uint64_t(time))));
    eng::Notifications::instance().post(kGetDateResult);
}
