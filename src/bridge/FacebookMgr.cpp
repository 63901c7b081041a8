/*
 * Sends the game's social requests through FacebookInterface and takes in the answers, which all
 * enter at OnGetResponse. That method first stores what the answer brings (the player or the
 * friends), then finishes a share that was waiting for a login, and last tells the observers.
 * DownloadImage works from the stored friends, so a friends answer must have come in before it has
 * anything to fetch.
 */
#include "bridge/FacebookMgr.h"
#include "bridge/FacebookInterface.h"
#include "engine/Files.h"
#include "engine/HttpClient.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "host/Host.h"
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Gives out the pointer by reference, so that GetInstance can fill it and Release can empty it.
FacebookMgr*& slot() {
    static FacebookMgr* instance = nullptr;
    return instance;
}

// The app's store page (sent with every share) and the picture endpoint are
// settings of the Java half.
host::HostSettings settings() {
    auto& h = host::Host::instance();
    // With no host installed, default settings stand in, so callers need no check of their own.
    return h.installed() ? h.settings() : host::HostSettings();
}

// Accepts a member written as a string or as a whole number: "42" and 42 both give the text 42. A
// missing member or one of another type gives def.
std::string text(const rapidjson::Value& object, const char* key, const char* def) {
    const rapidjson::Value* v = eng::Json::find(object, key);
    if (!v) return def;
    if (v->IsString()) return v->GetString();
    if (v->IsInt64()) return std::to_string(v->GetInt64());
    return def;
}

int64_t decimalId(const std::string& s) {
    // strtoll sets errno on overflow but does not clear it on success, so an old error would spoil
    // a good id. Text without leading digits and numbers too large for 64 bits give 0; "12ab"
    // gives 12.
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(s.c_str(), &end, 10);
    if (errno != 0 || end == s.c_str()) return 0;
    return v;
}

FB_USERINFO userOf(const rapidjson::Value& v) {
    FB_USERINFO u;
    u.id = decimalId(text(v, "id", "0"));
    u.name = text(v, "name", "");
    return u;
}

} // namespace

FacebookMgr* FacebookMgr::GetInstance() {
    if (!slot()) slot() = new FacebookMgr();
    return slot();
}

void FacebookMgr::Release() {
    if (FacebookMgr* m = slot()) {
        // The slot is emptied before the reference is dropped, so a GetInstance call made during
        // the release builds a new manager instead of handing out this one.
        slot() = nullptr;
        m->release();
    }
}

void FacebookMgr::Login() {
    eng::log("FacebookMgr::Login");
    FacebookInterface::login(kLogin, nullptr);
}

void FacebookMgr::Logout() {
    eng::log("FacebookMgr::Logout");
    FacebookInterface::logout(kLogout);
}

bool FacebookMgr::IsLogin() { return FacebookInterface::isLogin(); }

void FacebookMgr::TryShareScreenShot() {
    eng::log("TryShareScreenShot");
    char name[48];
    // The number is padded to two digits: 1 gives facebook/share01.png. The name is kept in
    // sharePicture because the post may have to wait for the login answer, long after this method
    // has returned.
    std::snprintf(name, sizeof name, "facebook/share%02d.png", eng::randomInt(1, 2));
    sharePicture = name;
    if (IsLogin()) ShareScreenShot();
    else FacebookInterface::login(kLoginToShare, nullptr);
}

void FacebookMgr::ShareScreenShot() {
    eng::log("FacebookMgr::ShareScreenShot %s", sharePicture.c_str());
    FacebookInterface::postStatus(kPostStatus, "Name", "Caption", "Desc", settings().storePageLink, sharePicture);
}

void FacebookMgr::RequestFriendInfo() { CommonRequest(kFriends); }
void FacebookMgr::RequestMyselfInfo() { CommonRequest(kMyselfInfo); }
// The answer to this request is not stored here; it reaches only the observers, as raw text.
void FacebookMgr::RequestFriendList() { CommonRequest(kFriendLists); }

void FacebookMgr::CommonRequest(int action) {
    switch (action) {
    case kMyselfInfo: FacebookInterface::request(action, "/me/", nullptr); break;
    case kFriends: FacebookInterface::request(action, "/me/friends", "user_friends"); break;
    case kFriendLists: FacebookInterface::request(action, "/me/friendlists", "user_friends"); break;
    default: FacebookInterface::request(action, nullptr, nullptr); break;
    }
}

void FacebookMgr::SendRequest() {
    eng::log("FacebookMgr::SendRequest");
    FacebookInterface::sendRequests(kGameRequests);
}

void FacebookMgr::TrySendRequest() { SendRequest(); }

void FacebookMgr::InviteFriends(const std::string& a, const std::string& b) { FacebookInterface::inviteFriends(a, b); }

void FacebookMgr::GameFriend() { FacebookInterface::gameFriend(kGameFriends); }

bool FacebookMgr::ScreenShot(const std::string& fileName) {
    eng::log("FacebookMgr::ScreenShot %s: this build cannot draw the scene into a picture", fileName.c_str());
    return false;
}

void FacebookMgr::DownloadImage() {
    // Pictures are stored under the friend's id, such as 42.jpg, and a file that already exists is
    // not fetched again.
    std::string folder = eng::Files::instance().getWritablePath();
    auto info = settings();
    for (const FB_USERINFO& f : friends) {
        // The longest 64-bit id takes 20 characters, so with ".jpg" and the final zero 25 are
        // needed.
        char name[40];
        std::snprintf(name, sizeof name, "%" PRId64 ".jpg", f.id);
        std::string path = folder + name;
        if (eng::Files::fileExists(path)) continue;
        eng::HttpRequest request;
        request.url = info.profilePictureFor(f.id);
        // The tag carries the target path to the callback, which therefore captures nothing and
        // does not depend on the friends list, which a new answer may replace meanwhile.
        request.tag = path;
        eng::HttpClient::instance().send(request, [](const eng::HttpResponse& r) {
            if (!r.succeeded) {
                eng::log("FacebookMgr::OnDownloadCallback Failed [%s]", r.error.c_str());
                return;
            }
            if (!eng::Files::writeAtomically(r.tag, r.body)) {
                eng::log("FacebookMgr::OnDownloadCallback could not write %s", r.tag.c_str());
                return;
            }
            eng::log("FacebookMgr::OnDownloadCallback %s: %zu bytes", r.tag.c_str(), r.body.size());
            // The manager is looked up afresh, since the one that sent the request may have been
            // released by now. Observers hear once for each picture written.
            GetInstance()->NotifyObserver(kPicturesStored, nullptr);
        });
    }
    // Sent on every call, even with no friends or nothing to fetch, so that observers can show the
    // pictures already on disk.
    NotifyObserver(kPicturesStored, nullptr);
}

// Expects kMyselfInfo or kFriends: whatever is not the first is read as a friends list. A null
// param is read as empty text.
void FacebookMgr::processJson(int event, const char* param) {
    eng::log("FacebookMgr::ProcessJsonResponse %d (%s)", event, FacebookMgr::answerSize(param).c_str());
    rapidjson::Document doc;
    std::string why;
    if (!eng::Json::read(param ? param : "", doc, why) || !doc.IsObject()) {
        eng::log("FacebookMgr: answer %d is not a JSON object; nothing is kept", event);
        return;
    }
    if (event == kMyselfInfo) {
        myself = userOf(doc);
        return;
    }
    // Cleared only after the answer proved to be a JSON object, so an unreadable answer keeps the
    // old friends, while an object without a "data" array leaves the list empty.
    friends.clear();
    const rapidjson::Value* data = eng::Json::find(doc, "data");
    if (!data || !data->IsArray()) return;
    for (const auto& entry : data->GetArray())
        if (entry.IsObject()) friends.push_back(userOf(entry));
}

void FacebookMgr::OnGetResponse(int event, const char* param) {
    eng::log("FacebookMgr::OnGetResponse %d (%s)", event, FacebookMgr::answerSize(param).c_str());
    // Storing comes before NotifyObserver, so that observers already find the new data in
    // GetFriendsInfo and GetMyselfInfo.
    if (event == kMyselfInfo || event == kFriends) processJson(event, param);
    // The event alone does not prove that the login worked, so the plugin is asked again before
    // anything is posted.
    if (event == kLoginToShare && IsLogin()) ShareScreenShot();
    NotifyObserver(event, param);
}

std::string FacebookMgr::answerSize(const char* text) {
    return text ? std::to_string(std::strlen(text)) + " bytes" : "no text";
}
