/*
 * Fills the settings from a JSON file over their defaults, key by key, so that a bad value costs
 * only its own key. load() finds the file and logs what readJson() reports; readJson() checks
 * types and ranges and joins its complaints into one text. The other functions turn video answers
 * into words and back, and put an id into the picture address.
 */
#include "HostSettings.h"
#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/Log.h"

namespace host {

std::string HostSettings::profilePictureFor(int64_t id) const {
    std::string out = profilePictureUrl;
    const std::string mark = "{id}";
    const std::string value = std::to_string(id);
    // The search goes on behind the inserted digits: in "a/{id}/b" with id 42 the mark is at 2,
    // the text becomes "a/42/b" and the next search starts at 4.
    for (size_t at = out.find(mark); at != std::string::npos; at = out.find(mark, at + value.size()))
        out.replace(at, mark.size(), value);
    return out;
}

// The words must match exactly, including case; for any other text `out` keeps its value.
bool HostSettings::parseVideoAnswer(const std::string& text, VideoAnswer& out) {
    if (text == "success" || text == "ok") out = VideoAnswer::Success;
    else if (text == "failure" || text == "fail") out = VideoAnswer::Failure;
    else if (text == "none") out = VideoAnswer::None;
    else return false;
    return true;
}

const char* HostSettings::videoAnswerName(VideoAnswer a) {
    switch (a) {
    case VideoAnswer::Success: return "success";
    case VideoAnswer::Failure: return "failure";
    case VideoAnswer::None: return "none";
    }
    return "?";
}

bool HostSettings::readJson(const std::string& text, std::string& error) {
    rapidjson::Document doc;
    if (!eng::Json::read(text, doc, error)) return false;
    if (!doc.IsObject()) {
        error = "not a JSON object";
        return false;
    }
    // From here on `error` collects the complaints, and the result at the end is whether it stayed
    // empty.
    error.clear();
    auto wrong = [&](const char* key, const char* want) {
        if (!error.empty()) error += "; ";
        error += std::string("\"") + key + "\" should be " + want;
    };
    // In this reader and the two below, a missing key is no error and leaves the value as it was.
    auto readBool = [&](const char* key, bool& out) {
        const rapidjson::Value* v = eng::Json::find(doc, key);
        if (!v) return;
        if (v->IsBool()) out = v->GetBool();
        else wrong(key, "true or false");
    };
    auto readSeconds = [&](const char* key, double& out) {
        const rapidjson::Value* v = eng::Json::find(doc, key);
        if (!v) return;
        // Whole numbers pass as well, and both ends count: 0 and 3600 are taken, 3601 is not.
        if (v->IsNumber() && v->GetDouble() >= 0 && v->GetDouble() <= 3600) out = v->GetDouble();
        else wrong(key, "a number of seconds from 0 to 3600");
    };
    auto readText = [&](const char* key, std::string& out) {
        const rapidjson::Value* v = eng::Json::find(doc, key);
        if (!v) return;
        if (v->IsString()) out.assign(v->GetString(), v->GetStringLength());
        else wrong(key, "a text");
    };
    readBool("videoAvailable", videoAvailable);
    readSeconds("videoSeconds", videoSeconds);
    if (const rapidjson::Value* v = eng::Json::find(doc, "videoAnswer")) {
        if (!v->IsString() || !parseVideoAnswer(v->GetString(), videoAnswer))
            wrong("videoAnswer", "\"success\", \"failure\" or \"none\"");
    }
    readBool("nativeAvailable", nativeAvailable);
    readSeconds("answerDelay", answerDelay);
    readBool("networkAvailable", networkAvailable);
    readBool("loginSucceeds", loginSucceeds);
    // Read into a copy, so that playerId changes only after the check below. Eighteen digits
    // always fit, as the largest signed 64-bit number has nineteen.
    std::string id = playerId;
    readText("playerId", id);
    // The id travels as a decimal 64-bit number.
    bool digits = !id.empty() && id.size() <= 18 && id.find_first_not_of("0123456789") == std::string::npos;
    if (digits) playerId = id;
    else wrong("playerId", "a decimal number of at most 18 digits");
    readText("playerName", playerName);
    readText("storePageLink", storePageLink);
    readText("profilePictureUrl", profilePictureUrl);
    return error.empty();
}

HostSettings HostSettings::load(const std::string& dataDir) {
    HostSettings s;
    std::string path = dataDir;
    if (!path.empty() && path.back() != '/') path += '/';
    path += kFileName;
    // A missing file is normal and gives the defaults without a log line.
    if (!eng::Files::fileExists(path)) return s;
    auto text = eng::Files::readFile(path);
    std::string error;
    if (!text) {
        eng::log("host: cannot read %s; using the defaults", path.c_str());
    } else if (!s.readJson(*text, error)) {
        // The good values of the file are already in `s` and stay there; only the bad ones are
        // reported.
        eng::log("host: %s: %s", path.c_str(), error.c_str());
    }
    return s;
}

} // namespace host
