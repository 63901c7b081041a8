#include "SpriteFrames.h"
#include "Files.h"
#include "Log.h"
#include <cstdlib>
#include <tinyxml2.h>
#include <vector>

namespace eng {

SpriteFrames& SpriteFrames::instance() {
    static SpriteFrames s;
    return s;
}

namespace {

using tinyxml2::XMLElement;

// The numbers in a text such as "{{2,4},{64,32}}", in order.
std::vector<float> numbers(const char* text) {
    std::vector<float> out;
    if (!text) return out;
    const char* p = text;
    while (*p) {
        if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.') {
            char* end = nullptr;
            float v = std::strtof(p, &end);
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

// The value element after <key>name</key> in a <dict>, or null.
XMLElement* value(XMLElement* dict, const char* name) {
    if (!dict) return nullptr;
    for (XMLElement* k = dict->FirstChildElement("key"); k; k = k->NextSiblingElement("key")) {
        const char* t = k->GetText();
        if (t && std::string(t) == name) return k->NextSiblingElement();
    }
    return nullptr;
}

const char* text(XMLElement* dict, const char* name) {
    XMLElement* v = value(dict, name);
    return v ? v->GetText() : nullptr;
}

float number(XMLElement* dict, const char* name, float dflt = 0) {
    const char* t = text(dict, name);
    return t ? std::strtof(t, nullptr) : dflt;
}

bool flag(XMLElement* dict, const char* name) {
    XMLElement* v = value(dict, name);
    return v && std::string(v->Name()) == "true";
}

std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool readFrame(XMLElement* d, int format, SpriteFrame& f) {
    if (format == 0) {
        f.rect = Rect(number(d, "x"), number(d, "y"), number(d, "width"), number(d, "height"));
        f.offset = Vec2(number(d, "offsetX"), number(d, "offsetY"));
        f.originalSize = Size(number(d, "originalWidth"), number(d, "originalHeight"));
    } else if (format == 3) {
        auto r = numbers(text(d, "textureRect"));
        auto o = numbers(text(d, "spriteOffset"));
        auto s = numbers(text(d, "spriteSourceSize"));
        if (r.size() < 4) return false;
        f.rect = Rect(r[0], r[1], r[2], r[3]);
        if (o.size() >= 2) f.offset = Vec2(o[0], o[1]);
        if (s.size() >= 2) f.originalSize = Size(s[0], s[1]);
        f.rotated = flag(d, "textureRotated");
    } else {
        auto r = numbers(text(d, "frame"));
        auto o = numbers(text(d, "offset"));
        auto s = numbers(text(d, "sourceSize"));
        if (r.size() < 4) return false;
        f.rect = Rect(r[0], r[1], r[2], r[3]);
        if (o.size() >= 2) f.offset = Vec2(o[0], o[1]);
        if (s.size() >= 2) f.originalSize = Size(s[0], s[1]);
        f.rotated = format == 2 && flag(d, "rotated");
    }
    if (f.rect.size.width <= 0 || f.rect.size.height <= 0) return false;
    // Untrimmed lists may leave the original size out.
    if (f.originalSize.width <= 0 || f.originalSize.height <= 0) f.originalSize = f.rect.size;
    return true;
}

} // namespace

int SpriteFrames::addAtlasText(const std::string& xml, const std::string& plist, const std::string& image) {
    tinyxml2::XMLDocument doc;
    if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
        log("sprite frames: %s is not a readable property list", plist.c_str());
        return -1;
    }
    XMLElement* root = doc.FirstChildElement("plist");
    XMLElement* top = root ? root->FirstChildElement("dict") : nullptr;
    XMLElement* frames = value(top, "frames");
    if (!frames || std::string(frames->Name()) != "dict") {
        log("sprite frames: %s has no frames", plist.c_str());
        return -1;
    }
    XMLElement* meta = value(top, "metadata");
    int format = int(number(meta, "format", 0));
    std::string atlasImage;
    if (const char* t = text(meta, "textureFileName")) atlasImage = folderOf(plist) + t;
    else if (const char* rt = text(meta, "realTextureFileName")) atlasImage = folderOf(plist) + rt;
    else if (!image.empty()) atlasImage = image;
    else {
        size_t dot = plist.rfind('.');
        atlasImage = (dot == std::string::npos ? plist : plist.substr(0, dot)) + ".png";
    }

    int added = 0;
    for (XMLElement* k = frames->FirstChildElement("key"); k; k = k->NextSiblingElement("key")) {
        XMLElement* d = k->NextSiblingElement();
        const char* name = k->GetText();
        if (!name || !d || std::string(d->Name()) != "dict") continue;
        SpriteFrame f;
        f.image = atlasImage;
        if (!readFrame(d, format, f)) {
            log("sprite frames: frame '%s' of %s is malformed; skipped", name, plist.c_str());
            continue;
        }
        frames_[name] = f;
        ++added;
        if (format == 3)
            if (XMLElement* aliases = value(d, "aliases"))
                for (XMLElement* a = aliases->FirstChildElement("string"); a; a = a->NextSiblingElement("string"))
                    if (a->GetText()) frames_[a->GetText()] = f;
    }
    atlases_.insert(plist);
    return added;
}

bool SpriteFrames::addAtlas(const std::string& plist, const std::string& image) {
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
