/*
 * Answers the game's social calls on the desktop without a network. install restores the kept
 * login and defines the plugin's methods as lambdas bound to this object; those that owe an answer
 * queue it through later. When the scheduler fires, answer wraps the text in a local JNI string
 * and passes it to the exported native callback, which hands it to the game's receiver. install
 * must come before any answer is queued, because settings_ is null until then.
 */
#include "SocialPlugin.h"
#include "host/JavaHalf.h"
#include "host/LocalJni.h"
#include "host/NativeCallbacks.h"
#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Stage.h"
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace host {

namespace {
const char* kClass = kSocialClass;
eng::Scheduler& scheduler() { return eng::Stage::instance().getScheduler(); }
} // namespace

// Cancels the answers still queued for this object. The methods on the Java half also hold its
// address and are removed only by uninstall, so that has to run first while calls can still come
// in.
SocialPlugin::~SocialPlugin() { scheduler().unscheduleAll(this); }

void SocialPlugin::answer(int event, const std::optional<std::string>& text) {
    JNIEnv* env = LocalJni::env();
    // No text gives a null jstring, while an empty text gives a real string of length 0.
    jstring param = text ? env->NewStringUTF(text->c_str()) : nullptr;
    Java_org_Plugin_Facebook_FacebookPlugin_nativeCallback(env, nullptr, event, param);
    // The callback runs to its end before returning, so the string is no longer needed here.
    if (param) env->DeleteLocalRef(param);
}

void SocialPlugin::install(JavaHalf& java, const HostSettings* settings, const std::string& dataDir) {
    // Only the pointer is kept: the settings must outlive the installed methods, which read them
    // anew on each call.
    settings_ = settings;
    dataDir_ = dataDir;
    // The file name is appended directly, so "data" has to become "data/". An empty directory
    // stays empty, which makes the path relative.
    if (!dataDir_.empty() && dataDir_.back() != '/') dataDir_ += '/';
    loggedIn_ = false;
    std::string path = dataDir_ + kStateFile;
    if (eng::Files::fileExists(path)) {
        auto text = eng::Files::readFile(path);
        rapidjson::Document doc;
        // The reason follows the stage reached: this text stands if the file gives no content,
        // Json::read receives it for a parse failure, and a parsed file replaces it.
        // {"loggedIn":1} parses but holds no boolean, so the player starts logged out.
        std::string why = "cannot read it";
        const rapidjson::Value* on = nullptr;
        if (text && eng::Json::read(*text, doc, why)) {
            on = eng::Json::find(doc, "loggedIn");
            why = "no \"loggedIn\" true or false";
        }
        if (on && on->IsBool()) loggedIn_ = on->GetBool();
        else eng::log("host: %s cannot be read (%s); the player starts logged out", path.c_str(), why.c_str());
    }
    defineAll(java);
}

void SocialPlugin::uninstall(JavaHalf& java) {
    // The methods go before the queued answers are cancelled, so no call can queue another one
    // behind the cancel.
    java.undefineClass(kClass);
    scheduler().unscheduleAll(this);
}

void SocialPlugin::setLoggedIn(bool on) {
    // The member is set before the write, so a failed write loses the login only for the next
    // start, not for this run.
    loggedIn_ = on;
    std::string text = std::string("{\"loggedIn\":") + (on ? "true" : "false") + "}\n";
    if (!eng::Files::writeAtomically(dataDir_ + kStateFile, text))
        eng::log("host: the login could not be kept for the next start");
}

void SocialPlugin::later(int event, std::optional<std::string> text) {
    // The counter gives each answer its own key, answer-1, then answer-2, so two pending answers
    // to the same event stay distinct.
    std::string key = "answer-" + std::to_string(++nextAnswer_);
    // The lambda owns its copy of the text, since the parameter is gone by the time it runs.
    scheduler().scheduleOnce(
        this, key, [event, text = std::move(text)](float) { answer(event, text); }, float(settings_->answerDelay));
}

// The writer escapes the strings, so a quote or backslash in the player's name still gives valid
// JSON.
std::string SocialPlugin::profileJson() const {
    rapidjson::StringBuffer buf;
    rapidjson::Writer<rapidjson::StringBuffer> w(buf);
    w.StartObject();
    w.Key("id");
    w.String(settings_->playerId.c_str());
    w.Key("name");
    w.String(settings_->playerName.c_str());
    w.EndObject();
    return std::string(buf.GetString(), buf.GetSize());
}

// The lambdas index their arguments without checking the count, so each signature here must match
// what its lambda reads. The action number passed in comes back as the event number of the answer.
void SocialPlugin::defineAll(JavaHalf& java) {
    java.define(kClass, "login", "(ILjava/lang/String;)V", [this](const std::vector<JavaValue>& a) {
        int action = a[0].asInt();
        eng::log("host: social login %d", action);
        if (settings_->loginSucceeds) {
            // Set before the answer is queued, so isLogin already says true when the game hears of
            // the success.
            setLoggedIn(true);
            // "success" followed by the player's id, as the game reads it.
            later(action, "success" + settings_->playerId);
        } else {
            later(action, std::string("failed"));
        }
        return JavaValue();
    });
    java.define(kClass, "logout", "(I)V", [this](const std::vector<JavaValue>& a) {
        eng::log("host: social logout");
        setLoggedIn(false);
        later(a[0].asInt(), std::string("logout"));
        return JavaValue();
    });
    java.define(kClass, "isLogin", "()Z", [this](const std::vector<JavaValue>&) { return JavaValue(loggedIn_); });
    java.define(kClass, "request", "(ILjava/lang/String;Ljava/lang/String;)V",
                [this](const std::vector<JavaValue>& a) {
                    int action = a[0].asInt();
                    const std::string& path = a[1].asString();
                    // Recorded before the login check, so a request refused for want of a login is
                    // listed as well.
                    outgoing_.push_back({"request", {path, a[2].asString()}, action});
                    eng::log("host: social request %d %s", action, path.c_str());
                    // The login check comes first: a profile request while logged out gets the
                    // error text, not the profile.
                    if (!loggedIn_) {
                        later(action, std::string("{\"error\":\"not logged in\"}"));
                    } else if (action == kProfile) {
                        later(action, profileJson());
                    } else if (action == kFriends || action == kFriendLists) {
                        later(action, std::string("{\"data\":[]}"));
                    } else {
                        // An action not handled above still gets an answer, with null text.
                        later(action, std::nullopt);
                    }
                    return JavaValue();
                });
    java.define(kClass, "postStatus",
                "(ILjava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                [this](const std::vector<JavaValue>& a) {
                    Outgoing o{"postStatus", {}, a[0].asInt()};
                    // The signature has five strings after the int, so texts gets indexes 0 to 4
                    // and both reads in the log line are in range.
                    for (size_t i = 1; i < a.size(); ++i) o.texts.push_back(a[i].asString());
                    eng::log("host: social share \"%s\" with %s", o.texts[0].c_str(), o.texts[4].c_str());
                    // Moved only after the log line has read it; the answer below takes the action
                    // from the arguments instead.
                    outgoing_.push_back(std::move(o));
                    later(a[0].asInt(), std::nullopt);
                    return JavaValue();
                });
    java.define(kClass, "gameRequests", "(I)V", [this](const std::vector<JavaValue>& a) {
        outgoing_.push_back({"gameRequests", {}, a[0].asInt()});
        eng::log("host: social game requests");
        later(a[0].asInt(), std::nullopt);
        return JavaValue();
    });
    java.define(kClass, "inviteFriends", "(Ljava/lang/String;Ljava/lang/String;)V",
                [this](const std::vector<JavaValue>& a) {
                    // This signature carries no action number, so 0 is recorded and no answer is
                    // queued.
                    outgoing_.push_back({"inviteFriends", {a[0].asString(), a[1].asString()}, 0});
                    eng::log("host: social invite \"%s\"", a[0].asString().c_str());
                    return JavaValue();
                });
    java.define(kClass, "gameFriend", "(I)V", [this](const std::vector<JavaValue>& a) {
        outgoing_.push_back({"gameFriend", {}, a[0].asInt()});
        eng::log("host: social game friends");
        later(a[0].asInt(), std::nullopt);
        return JavaValue();
    });
}

} // namespace host
