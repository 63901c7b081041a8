/*
 * Turns the booster counts into the text that goes up to the cloud, and reads the JSON that comes
 * back into a checked Copy. Reading is all or nothing: the first wrong field logs its reason and
 * ends parse with an empty optional, so a caller never gets a half-filled copy. Nothing here
 * changes the player's stock; applying a Copy is left to the caller.
 */
#include "bridge/CloudSave.h"
#include "core/PropSystem.h"
#include "core/TargetUtils.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include <climits>
#include <cstdio>

namespace {

// An integer member within [lo, hi]; a missing member keeps `out`.
bool readInt(const rapidjson::Value& object, const char* key, long long lo, long long hi, int& out) {
    const rapidjson::Value* found = eng::Json::find(object, key);
    if (!found) return true;
    const auto& v = *found;
    // Only integers stored as such pass: 5.0 and "5" in quotes are both turned down.
    if (!v.IsInt64()) {
        eng::log("cloud copy: \"%s\" is not a whole number; the copy is ignored", key);
        return false;
    }
    long long n = v.GetInt64();
    if (n < lo || n > hi) {
        eng::log("cloud copy: \"%s\" is %lld, outside %lld..%lld; the copy is ignored", key, n, lo, hi);
        return false;
    }
    // The range check has to come before this narrowing: 4294967297 would otherwise turn into 1.
    out = int(n);
    return true;
}

} // namespace

std::string CloudSave::boosterText(int out1, int out2, int out3, int tool1, int tool2, int tool3) {
    // The fixed text takes 50 characters and six ints at most 11 each, so 116 plus the final zero
    // fit.
    char buf[160];
    std::snprintf(buf, sizeof buf, "outprop1:%d,outprop2:%d,outprop3:%d,prop1:%d,prop2:%d,prop3:%d", out1, out2,
                  out3, tool1, tool2, tool3);
    return buf;
}

std::string CloudSave::boosterTextOfStock() {
    auto* s = PropSystem::getInstance();
    return boosterText(s->outTool1, s->outTool2, s->outTool3, s->tool1, s->tool2, s->tool3);
}

std::optional<CloudSave::Copy> CloudSave::parse(const char* text) {
    if (!text) {
        eng::log("cloud copy: no text; the copy is ignored");
        return std::nullopt;
    }
    rapidjson::Document doc;
    std::string why;
    if (!eng::Json::read(text, doc, why)) {
        eng::log("cloud copy: %s; the copy is ignored", why.c_str());
        return std::nullopt;
    }
    if (!doc.IsObject()) {
        eng::log("cloud copy: not a JSON object; the copy is ignored");
        return std::nullopt;
    }
    Copy c;
    // 1LL makes the sum 64 bits wide. With 200 levels, 1 to 201 are accepted.
    long long lastLevel = TargetUtils::Max_Levels > 0 ? TargetUtils::Max_Levels + 1LL : INT_MAX;
    if (!readInt(doc, "level", 1, lastLevel, c.level) || !readInt(doc, "coin", 0, INT_MAX, c.coin)) return std::nullopt;
    if (const rapidjson::Value* list = eng::Json::find(doc, "proplist")) {
        if (!list->IsObject()) {
            eng::log("cloud copy: \"proplist\" is not an object; the copy is ignored");
            return std::nullopt;
        }
        static const char* kOut[] = {"outprop1", "outprop2", "outprop3"};
        static const char* kTool[] = {"prop1", "prop2", "prop3"};
        for (int i = 0; i < 3; ++i) {
            if (!readInt(*list, kOut[i], 0, INT_MAX, c.outProps[i])) return std::nullopt;
            if (!readInt(*list, kTool[i], -1, INT_MAX, c.props[i])) return std::nullopt;
        }
        // Set once all six reads have passed. Keys missing from the object leave their counts at
        // 0.
        c.hasProps = true;
    }
    return c;
}
