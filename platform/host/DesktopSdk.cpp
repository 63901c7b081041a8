/*
 * Registers a handler in the call layer for each SDK method and keeps what the calls change: ad
 * counts, the banner flag, the playing video and the analytics list. Date, cloud and video answers
 * wait on the engine's scheduler under this object, then reach the game through the exported
 * callbacks or SocialPlugin::answer. install() has to come first, since the handlers read the
 * settings through a pointer. uninstall() removes the methods and unschedules what still waits,
 * but the counts and the analytics list stay.
 */
#include "DesktopSdk.h"
#include "host/JavaHalf.h"
#include "host/LocalJni.h"
#include "host/NativeCallbacks.h"
#include "host/SocialPlugin.h"
#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Stage.h"
#include "engine/WallClock.h"
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace host {

namespace {

const char* kClass = kSdkClass;
// The names cloudJson() accepts in a booster list; their order here is also the order in which it
// writes them.
const char* kBoosterKeys[] = {"outprop1", "outprop2", "outprop3", "prop1", "prop2", "prop3"};

eng::Scheduler& scheduler() { return eng::Stage::instance().getScheduler(); }

std::string timeText() {
    std::tm t = eng::WallClock::instance().local();
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                  t.tm_hour, t.tm_min, t.tm_sec);
    return buf;
}

// Takes the whole text as a decimal int, or returns false and leaves `out` alone: "12" gives 12,
// while "", "12x" and "3000000000" are refused. Leading spaces and a sign pass, as strtol allows
// them.
bool toInt(const std::string& s, int& out) {
    if (s.empty()) return false;
    // strtol sets errno on overflow but does not clear it on success, so an older error would make
    // a good number look bad.
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    if (errno != 0 || !end || *end != '\0' || v < INT_MIN || v > INT_MAX) return false;
    out = int(v);
    return true;
}

// Writes one argument as the JSON value of its own type; a null string and Void both become null.
template <class W>
void writeValue(W& w, const JavaValue& v) {
    switch (v.type()) {
    case JavaValue::Type::Int: w.Int(v.asInt()); break;
    case JavaValue::Type::Long: w.Int64(v.asLong()); break;
    case JavaValue::Type::Bool: w.Bool(v.asBool()); break;
    case JavaValue::Type::String:
        if (v.isNull()) w.Null();
        else w.String(v.asString().c_str(), rapidjson::SizeType(v.asString().size()));
        break;
    case JavaValue::Type::Void: w.Null(); break;
    }
}

} // namespace

// The scheduled functions hold a plain pointer to this object, so none of them may outlive it.
DesktopSdk::~DesktopSdk() { scheduler().unscheduleAll(this); }

// Keeps the pointer `settings`, not a copy: the object must live as long as the handlers, and a
// later change to it shows in the next call that reads it.
void DesktopSdk::install(JavaHalf& java, const HostSettings* settings, const std::string& dataDir) {
    settings_ = settings;
    dataDir_ = dataDir;
    // The file paths are built by plain joining, so the slash must be there. An empty folder stays
    // empty, because adding the slash would turn it into the root.
    if (!dataDir_.empty() && dataDir_.back() != '/') dataDir_ += '/';
    defineAll(java);
}

void DesktopSdk::uninstall(JavaHalf& java) {
    java.undefineClass(kClass);
    scheduler().unscheduleAll(this);
    // The timer that would end the video is gone by now; a video left here would make showVideo()
    // ignore every later request.
    video_.reset();
}

// The running number keeps waiting requests apart: a date request and then a cloud request get the
// keys "date-1" and "cloud-2", and a second date request gets "date-3".
void DesktopSdk::later(const std::string& what, float delay, std::function<void()> fn) {
    std::string key = what + "-" + std::to_string(++nextAnswer_);
    scheduler().scheduleOnce(this, key, [fn = std::move(fn)](float) { fn(); }, delay);
}

void DesktopSdk::defineAll(JavaHalf& java) {
    // a[0] is read without a check because callStatic() runs a handler only after the signature
    // has accepted the arguments.
    auto voidOfInt = [&](const char* method, std::function<void(int)> fn) {
        java.define(kClass, method, "(I)V", [fn](const std::vector<JavaValue>& a) {
            fn(a[0].asInt());
            return JavaValue();
        });
    };
    for (const char* m : {"showInters", "loadInters", "showNative", "hideNative"}) {
        std::string method = m;
        voidOfInt(m, [this, method](int id) { countAd(method, id); });
    }
    voidOfInt("showBanner", [this](int id) {
        countAd("showBanner", id);
        bannerShown_ = true;
    });
    voidOfInt("hideBanner", [this](int id) {
        countAd("hideBanner", id);
        bannerShown_ = false;
    });
    // Asking for a native ad is counted like a call that shows one; hasVideo below leaves the
    // counts alone.
    java.define(kClass, "hasNative", "(I)Z", [this](const std::vector<JavaValue>& a) {
        countAd("hasNative", a[0].asInt());
        return JavaValue(settings_->nativeAvailable);
    });
    java.define(kClass, "hasVideo", "(I)Z", [this](const std::vector<JavaValue>&) {
        return JavaValue(settings_->videoAvailable);
    });
    voidOfInt("showVideo", [this](int type) { showVideo(type); });

    // Analytics.
    auto record = [&](const char* method, const char* sig) {
        std::string name = method;
        java.define(kClass, method, sig, [this, name](const std::vector<JavaValue>& a) {
            analytics(name, a);
            return JavaValue();
        });
    };
    record("UMStartLevel", "(Ljava/lang/String;)V");
    record("UMFinishLevel", "(Ljava/lang/String;)V");
    record("UMFailLevel", "(Ljava/lang/String;)V");
    record("UMUserAgent", "(Ljava/lang/String;Ljava/lang/String;)V");
    record("FirebaselogEvent", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V");
    record("dataPoint", "(Ljava/lang/String;II)V");
    record("dataPointVideo", "(Ljava/lang/String;Ljava/lang/String;)V");

    java.define(kClass, "getValue", "(I)I", [](const std::vector<JavaValue>& a) {
        eng::log("host: getValue(%d): no remote values on the desktop; 0", a[0].asInt());
        return JavaValue(0);
    });
    // The call returns at once and the answer follows. The delay is read now, but answerDate()
    // looks at networkAvailable only when it runs.
    java.define(kClass, "getDate", "()V", [this](const std::vector<JavaValue>&) {
        later("date", float(settings_->answerDelay), [this] { answerDate(); });
        return JavaValue();
    });
    java.define(kClass, "firebaseSaveDate", "(IILjava/lang/String;Ljava/lang/String;)V",
                [this](const std::vector<JavaValue>& a) {
                    saveCloud(a[0].asInt(), a[1].asInt(), a[2].asString(), a[3].asString());
                    return JavaValue();
                });
    java.define(kClass, "firebaseGetDate", "()V", [this](const std::vector<JavaValue>&) {
        later("cloud", float(settings_->answerDelay), [this] { answerCloud(); });
        return JavaValue();
    });
}

void DesktopSdk::countAd(const std::string& method, int id) {
    ++adCounts_[method][id];
    eng::log("host: %s(%d)", method.c_str(), id);
}

// With -1 the counts of all ids are added up: two calls with id 1 and three with id 4 give 5. A
// method or id that was never called gives 0.
int DesktopSdk::count(const std::string& method, int id) const {
    auto it = adCounts_.find(method);
    if (it == adCounts_.end()) return 0;
    if (id != -1) {
        auto j = it->second.find(id);
        return j == it->second.end() ? 0 : j->second;
    }
    int n = 0;
    for (auto& [_, c] : it->second) n += c;
    return n;
}

// ---------------------------------------------------------------- video

void DesktopSdk::showVideo(int type) {
    // There is one video slot and one "video" timer, so a second request is dropped and gets no
    // answer of its own.
    if (video_) {
        eng::log("host: showVideo(%d) while video %d plays; ignored", type, video_->type);
        return;
    }
    auto& stage = eng::Stage::instance();
    video_ = Video{type, stage.now(), settings_->videoSeconds};
    eng::log("host: rewarded video %d plays for %.1f s", type, settings_->videoSeconds);
    // The fixed key, unlike the numbered ones of later(), lets skipVideo() find this timer and
    // cancel it.
    scheduler().scheduleOnce(
        this, "video",
        [this](float) {
            // The setting is read when the video ends, not when it starts. None gives 0 here too,
            // but endVideo() then sends nothing.
            endVideo(settings_->videoAnswer == HostSettings::VideoAnswer::Success ? 1 : 0);
        },
        float(settings_->videoSeconds));
}

double DesktopSdk::videoSecondsLeft() const {
    if (!video_) return 0;
    // A video of 2.0 s started at 10.0 has 0.5 s left at 11.5. The clock can pass the end before
    // the timer runs, hence the floor of 0 below.
    double left = video_->length - (eng::Stage::instance().now() - video_->startedAt);
    return left > 0 ? left : 0;
}

void DesktopSdk::skipVideo() {
    if (!video_) return;
    // The timer goes first; left behind, it could end a video started after this one too early.
    scheduler().unschedule(this, "video");
    eng::log("host: rewarded video %d skipped", video_->type);
    endVideo(0);
}

void DesktopSdk::endVideo(int result) {
    if (!video_) return;
    int type = video_->type;
    // The slot is emptied before the callback, so the game may ask for the next video from inside
    // it. The type is copied out first because the callback still needs it.
    video_.reset();
    // This holds for a skipped video as well: with None, neither way of ending sends an answer.
    if (settings_->videoAnswer == HostSettings::VideoAnswer::None) {
        eng::log("host: rewarded video %d ended; no answer is sent", type);
        return;
    }
    eng::log("host: rewarded video %d ended with result %d", type, result);
    Java_com_quorvantide_QuorvanTideSdk_VideoCallBack(LocalJni::env(), nullptr, result, type);
}

// ---------------------------------------------------------------- analytics

void DesktopSdk::analytics(const std::string& method, const std::vector<JavaValue>& args) {
    // The list in memory comes first, so analytics() has the event even when the file cannot be
    // written.
    analytics_.push_back({method, args});
    rapidjson::StringBuffer buf;
    rapidjson::Writer<rapidjson::StringBuffer> w(buf);
    w.StartObject();
    w.Key("time");
    std::string t = timeText();
    w.String(t.c_str());
    w.Key("event");
    w.String(method.c_str());
    w.Key("args");
    w.StartArray();
    for (auto& a : args) writeValue(w, a);
    w.EndArray();
    w.EndObject();
    std::string line = std::string(buf.GetString(), buf.GetSize()) + "\n";

    std::string path = analyticsPath();
    eng::Files::makeDirs(dataDir_);
    // The file is opened for appending and closed again for each event, so a finished line does
    // not wait in a buffer for the next one.
    FILE* f = std::fopen(path.c_str(), "a");
    bool ok = f && std::fputs(line.c_str(), f) >= 0;
    // Buffered text may fail to be written only when the file is closed, so that result counts
    // too.
    if (f && std::fclose(f) != 0) ok = false;
    // Only the first failure is logged, but later events still try to write.
    if (!ok && !analyticsFailed_) {
        analyticsFailed_ = true;
        eng::log("host: cannot write analytics to %s: %s", path.c_str(), std::strerror(errno));
    }
}

// ---------------------------------------------------------------- network date

void DesktopSdk::answerDate() {
    long value = kNoNetworkDate;
    if (settings_->networkAvailable) {
        // The date as the game counts days: year x 1000 + day of the year.
        std::tm t = eng::WallClock::instance().local();
        // tm_year counts from 1900 and tm_yday from 0: with 124 and 31 this gives 2024 * 1000 + 31
        // + 1 = 2024032.
        value = long(t.tm_year + 1900) * 1000 + t.tm_yday + 1;
    }
    Java_com_quorvantide_QuorvanTideSdk_GetDateCallBack(LocalJni::env(), nullptr, jlong(value));
}

// ---------------------------------------------------------------- cloud copy

std::string DesktopSdk::cloudJson(int level, int coins, const std::string& boosters, const std::string& extra) {
    std::map<std::string, int> props;
    size_t start = 0;
    // Items are cut at commas and split at their first colon: "prop1:3,foo:2,prop2:x" keeps prop1
    // = 3 and logs the other two. A key given twice keeps its last valid number. After a trailing
    // comma `start` equals the size, which gives one empty item that is logged as well.
    while (start <= boosters.size() && !boosters.empty()) {
        size_t comma = boosters.find(',', start);
        std::string item = boosters.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        size_t colon = item.find(':');
        int value = 0;
        bool known = false;
        if (colon != std::string::npos) {
            std::string key = item.substr(0, colon);
            for (const char* k : kBoosterKeys) known = known || key == k;
            // A known key with a bad number clears `known`, so the one log line below covers both
            // kinds of misfit.
            if (known && toInt(item.substr(colon + 1), value)) props[key] = value;
            else known = false;
        }
        if (!known) eng::log("host: cloud copy: '%s' is not a booster count; left out", item.c_str());
        if (comma == std::string::npos) break;
        start = comma + 1;
    }

    rapidjson::StringBuffer buf;
    rapidjson::Writer<rapidjson::StringBuffer> w(buf);
    w.StartObject();
    w.Key("level");
    w.Int(level);
    w.Key("coin");
    w.Int(coins);
    // Empty parts are left out altogether: level 5, 100 coins, "prop1:3" and no extra give
    // {"level":5,"coin":100,"proplist":{"prop1":3}}.
    if (!props.empty()) {
        w.Key("proplist");
        w.StartObject();
        for (const char* k : kBoosterKeys) {
            auto it = props.find(k);
            if (it == props.end()) continue;
            w.Key(k);
            w.Int(it->second);
        }
        w.EndObject();
    }
    if (!extra.empty()) {
        w.Key("extra");
        w.String(extra.c_str(), rapidjson::SizeType(extra.size()));
    }
    w.EndObject();
    return std::string(buf.GetString(), buf.GetSize());
}

void DesktopSdk::saveCloud(int level, int coins, const std::string& boosters, const std::string& extra) {
    std::string json = cloudJson(level, coins, boosters, extra);
    // The newline is only for the file; answerCloud() parses the text and writes it anew without
    // it.
    if (eng::Files::writeAtomically(cloudPath(), json + "\n")) {
        eng::log("host: cloud copy saved: level %d, %d coins", level, coins);
    } else {
        eng::log("host: the cloud copy could not be saved; the previous one stays");
    }
}

// Each path sends one answer. A missing file, an unreadable one and JSON that is not an object all
// count as no copy.
void DesktopSdk::answerCloud() {
    std::string path = cloudPath();
    if (!eng::Files::fileExists(path)) {
        SocialPlugin::answer(SocialPlugin::kNoCloudCopy, std::nullopt);
        return;
    }
    auto text = eng::Files::readFile(path);
    rapidjson::Document doc;
    // Preset for the case where readFile() gives nothing, since Json::read() is then not reached
    // and cannot supply a reason.
    std::string why = "cannot read it";
    if (!text || !eng::Json::read(*text, doc, why) || !doc.IsObject()) {
        if (why.empty()) why = "not a JSON object";
        eng::log("host: the cloud copy in %s cannot be read (%s); answering that there is none", path.c_str(),
                 why.c_str());
        SocialPlugin::answer(SocialPlugin::kNoCloudCopy, std::nullopt);
        return;
    }
    rapidjson::StringBuffer buf;
    rapidjson::Writer<rapidjson::StringBuffer> w(buf);
    // Writing the parsed document again gives compact JSON, whatever spacing the file has.
    doc.Accept(w);
    SocialPlugin::answer(SocialPlugin::kCloudCopy, std::string(buf.GetString(), buf.GetSize()));
}

} // namespace host
