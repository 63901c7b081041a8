/*
 * Reads an atlas and a skeleton file into the few facts playback needs, and shares the result per
 * pair of file names. load() looks in the cache first, then runs readAtlas() and readSkeleton() on
 * a new object. Failed reads are cached too, so a missing file is not tried again until
 * clearCache(). The queries answer from the filled maps, and loaded_ decides whether an unknown
 * animation name is refused or gets the placeholder length.
 */
#include "SkeletonData.h"
#include "Files.h"
#include "Json.h"
#include "Log.h"
#include <cmath>
#include <map>

namespace eng {

namespace {
std::map<std::pair<std::string, std::string>, RefPtr<SkeletonData>>& cache() {
    static std::map<std::pair<std::string, std::string>, RefPtr<SkeletonData>> c;
    return c;
}

// The latest "time" anywhere inside an animation: every timeline keeps its keys
// in a list of objects with a "time" member (a key without one is at 0).
double longestKeyTime(const rapidjson::Value& v, int depth) {
    // Bounds the recursion on deeply nested input; anything deeper counts as 0.
    if (depth > 64) return 0;
    double longest = 0;
    if (v.IsObject()) {
        for (auto& m : v.GetObject()) {
            if (m.value.IsNumber() && std::string(m.name.GetString()) == "time") {
                double t = m.value.GetDouble();
                // An infinite length would never complete. Keys at 0, 0.5 and 1.25 give 1.25.
                if (std::isfinite(t)) longest = std::max(longest, t);
            } else if (m.value.IsObject() || m.value.IsArray()) {
                longest = std::max(longest, longestKeyTime(m.value, depth + 1));
            }
        }
    } else if (v.IsArray()) {
        for (auto& e : v.GetArray())
            if (e.IsObject() || e.IsArray()) longest = std::max(longest, longestKeyTime(e, depth + 1));
    }
    return longest;
}

std::string folderOf(const std::string& file) {
    size_t slash = file.find_last_of('/');
    // The slash is kept, so a file name can be appended directly.
    return slash == std::string::npos ? "" : file.substr(0, slash + 1);
}
} // namespace

SkeletonData* SkeletonData::load(const std::string& atlasFile, const std::string& jsonFile) {
    auto key = std::make_pair(atlasFile, jsonFile);
    auto& c = cache();
    auto it = c.find(key);
    // The caller gets no reference of its own and must retain the object if it is to outlive
    // clearCache().
    if (it != c.end()) return it->second.get();
    auto* data = new SkeletonData();
    data->atlasFile_ = atlasFile;
    data->jsonFile_ = jsonFile;
    data->readAtlas();
    data->readSkeleton();
    c.emplace(key, RefPtr<SkeletonData>(data));
    // The count goes from 1 at creation to 2 in the cache's RefPtr and back to 1 here. Releasing
    // before the emplace would delete the object.
    data->release();  // the cache holds it now
    return data;
}

void SkeletonData::clearCache() { cache().clear(); }
size_t SkeletonData::cacheSize() { return cache().size(); }

void SkeletonData::readAtlas() {
    auto text = Files::instance().readText(atlasFile_);
    if (!text) return;
    // The first line that is not blank names the first page's image.
    size_t pos = 0;
    while (pos < text->size()) {
        size_t end = text->find('\n', pos);
        // The last line may end without a newline.
        if (end == std::string::npos) end = text->size();
        std::string line = text->substr(pos, end - pos);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
        size_t b = line.find_first_not_of(" \t");
        if (b != std::string::npos) {
            // The page name is relative to the atlas, so "ui/hero.atlas" naming "hero.png" gives
            // "ui/hero.png".
            texture_ = folderOf(atlasFile_) + line.substr(b);
            return;
        }
        pos = end + 1;
    }
}

void SkeletonData::readSkeleton() {
    auto text = Files::instance().readText(jsonFile_);
    if (!text) {
        log("skeleton: cannot find %s; any animation plays for %g s", jsonFile_.c_str(), kPlaceholderLength);
        return;
    }
    rapidjson::Document doc;
    // A broken file gets its one log line from the JSON reader.
    if (!Json::parse(*text, doc, jsonFile_ + " (any animation plays for 1 s)")) return;
    if (!doc.IsObject()) {
        log("skeleton: %s is not a skeleton; any animation plays for %g s", jsonFile_.c_str(), kPlaceholderLength);
        return;
    }
    // Set as soon as the root is an object. A file without animations therefore counts as loaded
    // and refuses every name instead of using the placeholder length.
    loaded_ = true;

    if (const rapidjson::Value* sk = Json::find(doc, "skeleton")) {
        bounds_ = Rect(float(Json::getDouble(*sk, "x")), float(Json::getDouble(*sk, "y")),
                       float(Json::getDouble(*sk, "width")), float(Json::getDouble(*sk, "height")));
    }

    // Bones come parents first; each one's setup transform is its parent's times its own.
    if (const rapidjson::Value* bones = Json::find(doc, "bones"); bones && bones->IsArray()) {
        // Holds full transforms while reading, since children need their parent's rotation and
        // scale; only the positions are kept afterwards.
        std::unordered_map<std::string, Affine> world;
        for (auto& b : bones->GetArray()) {
            std::string name = Json::getString(b, "name");
            if (name.empty()) continue;
            float x = float(Json::getDouble(b, "x")), y = float(Json::getDouble(b, "y"));
            float rot = float(Json::getDouble(b, "rotation")) * float(M_PI) / 180.f;
            float sx = float(Json::getDouble(b, "scaleX", 1)), sy = float(Json::getDouble(b, "scaleY", 1));
            float cs = std::cos(rot), sn = std::sin(rot);
            // Scale applies first, then rotation, then the offset.
            Affine local{cs * sx, sn * sx, -sn * sy, cs * sy, x, y};
            auto parent = world.find(Json::getString(b, "parent"));
            // A bone whose parent is not yet in the map is placed as a root. Under a parent at
            // (10, 0) turned 90 degrees, a child with x = 5 lands at (10, 5).
            Affine w = parent != world.end() ? parent->second * local : local;
            world[name] = w;
            bones_[name] = Vec2(w.tx, w.ty);
        }
    }

    if (const rapidjson::Value* anims = Json::find(doc, "animations"); anims && anims->IsObject()) {
        for (auto& a : anims->GetObject()) {
            std::string name(a.name.GetString(), a.name.GetStringLength());
            // A repeated name keeps its first length and appears once in names_.
            if (lengths_.count(name)) continue;
            names_.push_back(name);
            lengths_[name] = float(longestKeyTime(a.value, 0));
        }
    }
}

bool SkeletonData::hasAnimation(const std::string& name) const { return !loaded_ || lengths_.count(name) != 0; }

std::optional<float> SkeletonData::getAnimationLength(const std::string& name) const {
    // Comes before the lookup because placeholder data has no entries in lengths_.
    if (!loaded_) return kPlaceholderLength;
    auto it = lengths_.find(name);
    if (it == lengths_.end()) return std::nullopt;
    return it->second;
}

std::optional<Vec2> SkeletonData::getBonePosition(const std::string& bone) const {
    auto it = bones_.find(bone);
    if (it == bones_.end()) return std::nullopt;
    return it->second;
}

} // namespace eng
