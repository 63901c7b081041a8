/*
 * Turns atlas property lists into a map from picture name to SpriteFrame. addAtlas() reads the
 * list and hands its text to addAtlasText(), which settles the image and format, then has
 * readFrame() fill the frames. A later picture replaces an earlier one of the same name. Pointers
 * from find() stay valid until removeAll(), though loading the same name again changes what they
 * point to.
 */
#include "SpriteFrames.h"
#include "Files.h"
#include "Log.h"
#include "PropertyList.h"
#include <cstdlib>
#include <vector>

namespace eng {

SpriteFrames& SpriteFrames::instance() {
    static SpriteFrames s;
    return s;
}

namespace {

// The numbers in a text such as "{{2,4},{64,32}}", in order.
std::vector<float> numbers(const std::string& text) {
    std::vector<float> out;
    const char* p = text.c_str();
    while (*p) {
        if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.') {
            char* end = nullptr;
            float v = std::strtof(p, &end);
            // A lone sign or dot passes the test above but is no number. strtof() then leaves end
            // at p, and without this step the loop would never move on.
            if (end == p) {
                ++p;
                continue;
            }
            out.push_back(v);
            p = end;
        } else {
            ++p;
        }
    }
    return out;
}

// Keeps the slash so that a file name can be appended directly: "ui/a.plist" gives "ui/", and a
// bare "a.plist" gives "".
std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool readFrame(const Value& d, int format, SpriteFrame& f) {
    if (format == 0) {
        f.rect = Rect(d["x"].asFloat(), d["y"].asFloat(), d["width"].asFloat(), d["height"].asFloat());
        f.offset = Vec2(d["offsetX"].asFloat(), d["offsetY"].asFloat());
        f.originalSize = Size(d["originalWidth"].asFloat(), d["originalHeight"].asFloat());
    } else {
        bool v3 = format == 3;
        auto r = numbers(d[v3 ? "textureRect" : "frame"].asString());
        auto o = numbers(d[v3 ? "spriteOffset" : "offset"].asString());
        auto s = numbers(d[v3 ? "spriteSourceSize" : "sourceSize"].asString());
        // Only the rectangle is required here. A missing offset leaves the struct's default, and a
        // missing source size is filled in further down.
        if (r.size() < 4) return false;
        f.rect = Rect(r[0], r[1], r[2], r[3]);
        if (o.size() >= 2) f.offset = Vec2(o[0], o[1]);
        if (s.size() >= 2) f.originalSize = Size(s[0], s[1]);
        // Rotation is read for formats 2 and 3 only; otherwise the frame counts as upright.
        f.rotated = v3 ? d["textureRotated"].asBool() : format == 2 && d["rotated"].asBool();
    }
    if (f.rect.size.width <= 0 || f.rect.size.height <= 0) return false;
    // Untrimmed lists may leave the original size out.
    if (f.originalSize.width <= 0 || f.originalSize.height <= 0) f.originalSize = f.rect.size;
    return true;
}

} // namespace

int SpriteFrames::addAtlasText(const std::string& xml, const std::string& plist, const std::string& image) {
    auto root = PropertyList::parse(xml, plist);
    if (!root) return -1;
    const Value& frames = (*root)["frames"];
    if (!frames.isDict()) {
        log("sprite frames: %s has no frames", plist.c_str());
        return -1;
    }
    const Value& meta = (*root)["metadata"];
    int format = meta["format"].asInt();
    std::string atlasImage;
    // Names inside the list are relative to the list's own folder, while `image` is used as given.
    // With neither, "ui/a.plist" leads to "ui/a.png".
    if (meta.has("textureFileName")) atlasImage = folderOf(plist) + meta["textureFileName"].asString();
    else if (meta.has("realTextureFileName")) atlasImage = folderOf(plist) + meta["realTextureFileName"].asString();
    else if (!image.empty()) atlasImage = image;
    else {
        size_t dot = plist.rfind('.');
        atlasImage = (dot == std::string::npos ? plist : plist.substr(0, dot)) + ".png";
    }

    int added = 0;
    for (auto& [name, d] : frames.asDict()) {
        SpriteFrame f;
        f.image = atlasImage;
        if (!d.isDict() || !readFrame(d, format, f)) {
            log("sprite frames: frame '%s' of %s is malformed; skipped", name.c_str(), plist.c_str());
            continue;
        }
        frames_[name] = f;
        ++added;
        // An alias gets its own copy of the frame and is not included in the returned count.
        for (auto& alias : d["aliases"].asArray())
            if (!alias.asString().empty()) frames_[alias.asString()] = f;
    }
    // Reached even when all frames were skipped, so such a list counts as loaded and addAtlas()
    // will not read it again.
    atlases_.insert(plist);
    return added;
}

bool SpriteFrames::addAtlas(const std::string& plist, const std::string& image) {
    // `image` is ignored for a list that is already loaded. addAtlasText() has no such check and
    // parses again.
    if (isAtlasLoaded(plist)) return true;
    auto xml = Files::instance().readText(plist);
    if (!xml) {
        log("sprite frames: atlas %s not found", plist.c_str());
        return false;
    }
    return addAtlasText(*xml, plist, image) >= 0;
}

void SpriteFrames::add(const std::string& name, const SpriteFrame& frame) { frames_[name] = frame; }

const SpriteFrame* SpriteFrames::find(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : &it->second;
}

void SpriteFrames::removeAll() {
    frames_.clear();
    atlases_.clear();
}

} // namespace eng
