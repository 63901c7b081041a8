/*
 * Turns TMX text into the layers, object groups and tilesets of a map node, and draws the tile
 * layers through the renderer. create() loads the text and createWithXml() builds the node, which
 * read() fills from the parsed XML. The helpers in the unnamed namespace report bad input by
 * throwing Failure; read() catches it and hands the reason back as text, so a broken map ends as a
 * log line and null. After loading, tileOf() is the shared step from a gid to its tileset, used by
 * drawing and by the tile queries alike.
 */
#include "TileMap.h"
#include "Codec.h"
#include "Files.h"
#include "Log.h"
#include "Renderer.h"
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <tinyxml2.h>

namespace eng {

namespace {

using tinyxml2::XMLElement;

// Far above any level (boards are at most 11 x 13 tiles), low enough that a
// hostile size cannot make us allocate gigabytes.
constexpr long kMaxSide = 4096;
// Needed beside kMaxSide: two sides of 4096 would still pass as 16,777,216 tiles, while this stops
// at 1,048,576. It also bounds tile ids and tile counts.
constexpr long kMaxTiles = 1L << 20;

// Carries the reason for a refusal from any depth of the parsing helpers up to read().
// readTileSetFile() catches it on the way to put the file name in front.
struct Failure {
    std::string why;
};

// Null and all-blank text both come out empty, which the number parsers refuse, so a blank
// attribute is an error and not a 0.
std::string trimmed(const char* s) {
    std::string t = s ? s : "";
    size_t b = t.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    size_t e = t.find_last_not_of(" \t\r\n");
    return t.substr(b, e - b + 1);
}

std::string where(const XMLElement* e) { return std::string("<") + e->Name() + "> line " + std::to_string(e->GetLineNum()); }

// Whole-text numbers only: "12abc" is as bad as "abc".
bool parseLong(const std::string& t, long& out) {
    // strtol would turn empty text into 0 with `end` on the terminator, which looks like success
    // below.
    if (t.empty()) return false;
    char* end = nullptr;
    // strtol sets errno only on failure, so an ERANGE left by an earlier call would refuse a good
    // number.
    errno = 0;
    long v = std::strtol(t.c_str(), &end, 10);
    if (*end != '\0' || errno == ERANGE) return false;
    out = v;
    return true;
}

bool parseUnsigned32(const std::string& t, uint32_t& out) {
    // strtoull accepts a sign and negates in unsigned arithmetic: "-18446744073709551615" would
    // come out as 1.
    if (t.empty() || t[0] == '-' || t[0] == '+') return false;
    char* end = nullptr;
    errno = 0;
    unsigned long long v = std::strtoull(t.c_str(), &end, 10);
    // The 64-bit result is compared before it is narrowed: 4294967295 passes, 4294967296 is
    // refused and does not wrap to 0.
    if (*end != '\0' || errno == ERANGE || v > 0xFFFFFFFFull) return false;
    out = uint32_t(v);
    return true;
}

bool parseFloat(const std::string& t, float& out) {
    if (t.empty()) return false;
    char* end = nullptr;
    double v = std::strtod(t.c_str(), &end);
    // strtod also reads "nan" and "inf", and answers infinity on overflow; isfinite() catches all
    // three, so errno is not needed here. The limit of 1e9 keeps the value well within a float.
    if (*end != '\0' || !std::isfinite(v) || std::fabs(v) > 1e9) return false;
    out = float(v);
    return true;
}

// Only an absent attribute gives the default. One that is present but malformed throws, so a typo
// cannot pass for the default.
long intAttr(const XMLElement* e, const char* name, long def) {
    const char* a = e->Attribute(name);
    if (!a) return def;
    long v = 0;
    if (!parseLong(trimmed(a), v)) throw Failure{where(e) + ": bad " + name + " '" + a + "'"};
    return v;
}

float floatAttr(const XMLElement* e, const char* name, float def) {
    const char* a = e->Attribute(name);
    if (!a) return def;
    float v = 0;
    if (!parseFloat(trimmed(a), v)) throw Failure{where(e) + ": bad " + name + " '" + a + "'"};
    return v;
}

// Absent and empty look the same here; callers that must tell them apart test Attribute()
// themselves.
std::string strAttr(const XMLElement* e, const char* name) {
    const char* a = e->Attribute(name);
    return a ? a : "";
}

// <properties><property name= value= type=/></properties>; untyped values stay text.
Value::Dict readProperties(const XMLElement* owner) {
    Value::Dict props;
    const XMLElement* list = owner->FirstChildElement("properties");
    if (!list) return props;
    for (auto* p = list->FirstChildElement("property"); p; p = p->NextSiblingElement("property")) {
        std::string name = strAttr(p, "name");
        std::string type = strAttr(p, "type");
        // Multi-line text values are written as the element's text.
        std::string text = p->Attribute("value") ? strAttr(p, "value") : (p->GetText() ? p->GetText() : "");
        Value v;
        if (type == "int") {
            long n = 0;
            if (!parseLong(trimmed(text.c_str()), n))
                throw Failure{where(p) + ": property '" + name + "' is not an integer"};
            v = Value((long long)n);
        } else if (type == "float") {
            float f = 0;
            if (!parseFloat(trimmed(text.c_str()), f))
                throw Failure{where(p) + ": property '" + name + "' is not a number"};
            v = Value(double(f));
        } else if (type == "bool") {
            // Compared without trimming, unlike the numbers: " true" is refused.
            if (text != "true" && text != "false")
                throw Failure{where(p) + ": property '" + name + "' is not true or false"};
            v = Value(text == "true");
        } else {
            v = Value(text);
        }
        // When a name is repeated, the last value wins.
        props[name] = std::move(v);
    }
    return props;
}

// Reads digits, blanks, a comma and blanks in turn. With `expected` 4, "1,2,\n3,4" gives 1, 2, 3,
// 4; "1,,2" fails because the empty entry is not a number.
std::vector<uint32_t> readCsv(const std::string& text, size_t expected, const XMLElement* data) {
    std::vector<uint32_t> gids;
    gids.reserve(expected);
    size_t i = 0, n = text.size();
    auto skipSpace = [&] {
        while (i < n && (text[i] == ' ' || text[i] == '\n' || text[i] == '\r' || text[i] == '\t')) ++i;
    };
    skipSpace();
    while (i < n) {
        size_t start = i;
        while (i < n && text[i] >= '0' && text[i] <= '9') ++i;
        uint32_t gid = 0;
        if (!parseUnsigned32(text.substr(start, i - start), gid))
            throw Failure{where(data) + ": bad CSV entry near character " + std::to_string(start)};
        // Tested before the push, so overlong text is refused at the first surplus tile and the
        // vector stays within what was reserved.
        if (gids.size() == expected) throw Failure{where(data) + ": CSV layer has more than " + std::to_string(expected) + " tiles"};
        gids.push_back(gid);
        skipSpace();
        if (i < n) {
            if (text[i] != ',') throw Failure{where(data) + ": bad CSV separator near character " + std::to_string(i)};
            // The loop ends if nothing follows the comma, so a trailing one is accepted: "1,2," is
            // two tiles.
            ++i;
            skipSpace();
        }
    }
    if (gids.size() != expected)
        throw Failure{where(data) + ": CSV layer has " + std::to_string(gids.size()) + " tiles, expected " +
                      std::to_string(expected)};
    return gids;
}

std::vector<uint32_t> readBinary(const std::string& text, const std::string& compression, size_t expected,
                                 const XMLElement* data) {
    auto bytes = Codec::decodeBase64(text);
    if (!bytes) throw Failure{where(data) + ": layer data is not valid base64"};
    // Each gid takes four bytes, so an 11 x 13 layer wants 143 * 4 = 572. The size goes to
    // inflate() too, whose failure is reported as corrupt or overlong data.
    const size_t want = expected * 4;
    if (compression == "zlib" || compression == "gzip") {
        auto packing = compression == "zlib" ? Codec::Packing::Zlib : Codec::Packing::Gzip;
        auto raw = Codec::inflate(*bytes, packing, want);
        if (!raw) throw Failure{where(data) + ": layer data is corrupt or longer than the layer (" + compression + ")"};
        bytes = std::move(raw);
    } else if (!compression.empty()) {
        throw Failure{where(data) + ": unsupported compression '" + compression + "'"};
    }
    // Catches unpacked data of any wrong length as well as packed data that ends early. The loop
    // below reads exactly `want` bytes and relies on this.
    if (bytes->size() != want)
        throw Failure{where(data) + ": layer data has " + std::to_string(bytes->size()) + " bytes, expected " +
                      std::to_string(want)};
    std::vector<uint32_t> gids(expected);
    const uint8_t* p = bytes->data();
    // Gids are stored low byte first. Putting them together byte by byte gives the same result
    // whatever the machine's byte order or alignment: 01 00 00 80 becomes 0x80000001, tile 1 with
    // a flip bit set.
    for (size_t k = 0; k < expected; ++k, p += 4)
        gids[k] = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    return gids;
}

std::vector<uint32_t> readXmlTiles(const XMLElement* data, size_t expected) {
    std::vector<uint32_t> gids;
    gids.reserve(expected);
    for (auto* t = data->FirstChildElement(); t; t = t->NextSiblingElement()) {
        if (std::strcmp(t->Name(), "chunk") == 0) throw Failure{where(t) + ": chunked (infinite) layers are not supported"};
        // Other elements neither count as tiles nor cause a refusal.
        if (std::strcmp(t->Name(), "tile") != 0) continue;
        if (gids.size() == expected) throw Failure{where(data) + ": layer has more than " + std::to_string(expected) + " tiles"};
        // A <tile> without a gid keeps this 0, the empty cell, and still takes its place in the
        // grid.
        uint32_t gid = 0;
        const char* a = t->Attribute("gid");
        if (a && !parseUnsigned32(trimmed(a), gid)) throw Failure{where(t) + ": bad gid '" + std::string(a) + "'"};
        gids.push_back(gid);
    }
    if (gids.size() != expected)
        throw Failure{where(data) + ": layer has " + std::to_string(gids.size()) + " tiles, expected " +
                      std::to_string(expected)};
    return gids;
}

// "a/./b/../c" -> "a/c". Leading ".." parts stay: the name is found the way the
// map is, and a map may name a picture in a neighbouring folder.
std::string normalised(const std::string& path) {
    if (path.empty()) return path;
    const bool absolute = Files::isAbsolute(path);
    std::vector<std::string> parts;
    size_t i = 0;
    while (i <= path.size()) {
        size_t j = path.find('/', i);
        if (j == std::string::npos) j = path.size();
        std::string part = path.substr(i, j - i);
        if (part == "..") {
            // A ".." removes the folder before it, but never another "..": "../../a" stays whole.
            // At the root of an absolute path it is dropped, so "/../a" becomes "/a".
            if (!parts.empty() && parts.back() != "..") {
                parts.pop_back();
            } else if (!absolute) {
                parts.push_back(part);
            }
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        // After the last part this is size + 1, which ends the loop.
        i = j + 1;
    }
    std::string out = absolute ? "/" : "";
    for (size_t k = 0; k < parts.size(); ++k) out += (k ? "/" : "") + parts[k];
    return out;
}

std::string joinPath(const std::string& folder, const std::string& file) {
    // An empty file name must stay empty, since an empty image means "none" to readTileSet() and
    // tileOf(); joined, it would become the folder's name.
    if (file.empty() || folder.empty() || Files::isAbsolute(file)) return normalised(file);
    return normalised(folder + "/" + file);
}

// A tileset file named by a map: only inside the map's folder, so a level file
// cannot make the game read files elsewhere. Empty when it is not.
std::string insideFolder(const std::string& source) {
    if (source.empty() || Files::isAbsolute(source)) return {};
    std::string n = normalised(source);
    // The test needs the reduced form: "a/../../b" shows that it leaves the folder only as "../b",
    // while "a/../b" passes as "b". A name such as "..a/b" is fine, for only a whole ".." part
    // climbs.
    if (n.empty() || n == ".." || n.rfind("../", 0) == 0) return {};
    return n;
}

std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// The attributes and tiles of a <tileset> element, from the map or from a .tsx
// file; image names are taken relative to `folder`.
void readTileSet(const XMLElement* e, const std::string& folder, long mapTileWidth, long mapTileHeight, TileSet& ts) {
    ts.name = strAttr(e, "name");
    // A tileset that gives no tile size takes the map's.
    long tw = intAttr(e, "tilewidth", mapTileWidth), th = intAttr(e, "tileheight", mapTileHeight);
    if (tw <= 0 || th <= 0 || tw > kMaxSide || th > kMaxSide)
        throw Failure{where(e) + ": bad tile size " + std::to_string(tw) + " x " + std::to_string(th)};
    ts.tileWidth = int(tw);
    ts.tileHeight = int(th);
    long margin = intAttr(e, "margin", 0), spacing = intAttr(e, "spacing", 0);
    if (margin < 0 || spacing < 0 || margin > kMaxSide || spacing > kMaxSide)
        throw Failure{where(e) + ": bad margin or spacing"};
    ts.margin = int(margin);
    ts.spacing = int(spacing);
    // Here -1 stands for "not given", to keep it apart from a written 0; the missing values are
    // worked out below.
    long count = intAttr(e, "tilecount", -1), columns = intAttr(e, "columns", -1);
    if (count > kMaxTiles || columns > kMaxSide || count < -1 || columns < -1)
        throw Failure{where(e) + ": bad tile count or columns"};
    if (auto* img = e->FirstChildElement("image")) {
        ts.image = joinPath(folder, strAttr(img, "source"));
        long iw = intAttr(img, "width", 0), ih = intAttr(img, "height", 0);
        if (iw < 0 || ih < 0 || iw > 1L << 16 || ih > 1L << 16) throw Failure{where(img) + ": bad image size"};
        ts.imageWidth = int(iw);
        ts.imageHeight = int(ih);
        // Compares the sizes written in the file, not those of the real picture. Without width and
        // height this stays false, as tile sizes are above 0.
        ts.singleTile = iw == tw && ih == th;
        // Older files leave the grid out: it follows from the image.
        long across = iw >= tw ? (iw - 2 * margin + spacing) / (tw + spacing) : 0;
        // n tiles take n * size + (n - 1) * spacing + 2 * margin pixels; solved for n, rounding
        // down. A side of 100 with tile size 32, margin 1 and spacing 2 gives (100 - 2 + 2) / 34 =
        // 2, and indeed three tiles would need 102.
        long down = ih >= th ? (ih - 2 * margin + spacing) / (th + spacing) : 0;
        // A margin wider than the picture can make the result negative, hence the floor at 0.
        if (columns < 0) columns = std::max(0L, across);
        if (count < 0) count = std::max(0L, across) * std::max(0L, down);
    }
    ts.columns = int(std::max(0L, columns));
    for (auto* t = e->FirstChildElement("tile"); t; t = t->NextSiblingElement("tile")) {
        long id = intAttr(t, "id", -1);
        if (id < 0 || id >= kMaxTiles) throw Failure{where(t) + ": bad tile id"};
        if (auto* img = t->FirstChildElement("image")) ts.tileImages.emplace_back(uint32_t(id), joinPath(folder, strAttr(img, "source")));
        Value::Dict props = readProperties(t);
        // Tiles without properties are not stored, so getTileProperties() answers null for them.
        if (!props.empty()) ts.tileProperties.emplace_back(uint32_t(id), std::move(props));
    }
    // An image collection without a tile count gets the number of its pictures. tileOf() looks for
    // the picture itself there and does not use this count.
    if (ts.image.empty() && count < 0) count = long(ts.tileImages.size());
    ts.tileCount = int(std::max(0L, count));
}

// The <tileset> of a .tsx file the map names, read into `ts`.
void readTileSetFile(const XMLElement* e, const std::string& folder, long mapTileWidth, long mapTileHeight,
                     TileSet& ts) {
    // The caller sets firstGid, which belongs to the map, before this call; the tileset file
    // supplies the rest.
    std::string source = strAttr(e, "source");
    std::string inside = insideFolder(source);
    if (inside.empty()) throw Failure{where(e) + ": tileset file '" + source + "' is not inside the map's folder"};
    // With an empty folder the "/" must be left out, or the name would turn into an absolute path.
    std::string file = folder.empty() ? inside : folder + "/" + inside;
    ts.source = file;
    auto text = Files::instance().readText(file);
    if (!text) throw Failure{"tileset file " + file + " cannot be found"};
    tinyxml2::XMLDocument doc;
    if (doc.Parse(text->data(), text->size()) != tinyxml2::XML_SUCCESS)
        throw Failure{"tileset file " + file + ": broken XML: " + doc.ErrorStr()};
    const XMLElement* root = doc.RootElement();
    if (!root || std::strcmp(root->Name(), "tileset") != 0) throw Failure{"tileset file " + file + ": no <tileset> element"};
    // Refused and not followed, so loading goes at most one file deep and cannot loop.
    if (root->Attribute("source")) throw Failure{"tileset file " + file + ": names another tileset file"};
    try {
        // Pictures are relative to the tileset file, not to the map: "levels/sets/a.tsx" naming
        // "../b.png" means "levels/b.png".
        readTileSet(root, folderOf(file), mapTileWidth, mapTileHeight, ts);
    } catch (const Failure& f) {
        // Line numbers in the reason count within the tileset file, so its name must go in front.
        throw Failure{"tileset file " + file + ": " + f.why};
    }
}

} // namespace

uint32_t TileLayer::gidAt(int column, int rowFromTop) const {
    if (column < 0 || rowFromTop < 0 || column >= width || rowFromTop >= height) return 0;
    // Widened before multiplying. In a layer 5 wide, column 2 of row 1 is entry 1 * 5 + 2 = 7.
    size_t k = size_t(rowFromTop) * size_t(width) + size_t(column);
    return k < gids.size() ? gids[k] : 0;
}

TileMap* TileMap::create(const std::string& file) {
    auto text = Files::instance().readText(file);
    if (!text) {
        log("tilemap: cannot find %s", file.c_str());
        return nullptr;
    }
    size_t slash = file.find_last_of('/');
    // The map's own folder is passed on, so that the names in it are found beside it.
    return createWithXml(*text, file, slash == std::string::npos ? "" : file.substr(0, slash));
}

TileMap* TileMap::createWithXml(const std::string& xml, const std::string& what, const std::string& folder) {
    auto* map = new TileMap();
    std::string why;
    if (!map->init() || !map->read(xml, folder, why)) {
        log("tilemap: %s refused: %s", what.c_str(), why.c_str());
        // A refused map may be half filled, so it is let go here and no caller sees it.
        map->release();
        return nullptr;
    }
    map->autorelease();
    return map;
}

// Appends to the layer, group and tileset lists without clearing them, so it must run once, on a
// fresh map. On false, whatever was read before the error is still in the fields.
bool TileMap::read(const std::string& xml, const std::string& folder, std::string& why) {
    tinyxml2::XMLDocument doc;
    if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
        why = std::string("broken XML: ") + doc.ErrorStr();
        return false;
    }
    const XMLElement* root = doc.RootElement();
    if (!root || std::strcmp(root->Name(), "map") != 0) {
        why = "no <map> element";
        return false;
    }
    try {
        if (intAttr(root, "infinite", 0) != 0) throw Failure{"infinite maps are not supported"};
        // The default of -1 makes a missing size fail the range checks below.
        long w = intAttr(root, "width", -1), h = intAttr(root, "height", -1);
        long tw = intAttr(root, "tilewidth", -1), th = intAttr(root, "tileheight", -1);
        // The sides are checked first, so the product is at most 4096 * 4096 and cannot overflow a
        // long.
        if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide || w * h > kMaxTiles)
            throw Failure{"bad map size " + std::to_string(w) + " x " + std::to_string(h)};
        if (tw <= 0 || th <= 0 || tw > kMaxSide || th > kMaxSide)
            throw Failure{"bad tile size " + std::to_string(tw) + " x " + std::to_string(th)};
        mapSize_ = Size(float(w), float(h));
        tileSize_ = Size(float(tw), float(th));
        orientation_ = strAttr(root, "orientation");
        if (orientation_.empty()) orientation_ = "orthogonal";
        properties_ = readProperties(root);
        const float heightInPoints = float(h * th);

        // Layers may sit inside <group> elements; they are read in file order.
        std::vector<const XMLElement*> elements;
        // The lambda receives itself as `self` because it cannot use its own name while its type
        // is being deduced. Only the children of a group are collected; the group's own attributes
        // are not kept.
        auto collect = [&](const XMLElement* parent, auto&& self) -> void {
            for (auto* e = parent->FirstChildElement(); e; e = e->NextSiblingElement()) {
                if (std::strcmp(e->Name(), "group") == 0) {
                    self(e, self);
                } else {
                    elements.push_back(e);
                }
            }
        };
        collect(root, collect);

        // Elements with other tags are passed over without an error.
        for (const XMLElement* e : elements) {
            const char* tag = e->Name();
            if (std::strcmp(tag, "tileset") == 0) {
                TileSet ts;
                long first = intAttr(e, "firstgid", 1);
                if (first <= 0 || first >= long(kFlipBits)) throw Failure{where(e) + ": bad firstgid"};
                ts.firstGid = uint32_t(first);
                if (e->Attribute("source")) {
                    readTileSetFile(e, folder, tw, th, ts);
                } else {
                    readTileSet(e, folder, tw, th, ts);
                }
                tilesets_.push_back(std::move(ts));
            } else if (std::strcmp(tag, "layer") == 0) {
                TileLayer layer;
                layer.name = strAttr(e, "name");
                // A layer may differ in size from the map; its own size decides how many tiles its
                // data must hold.
                long lw = intAttr(e, "width", w), lh = intAttr(e, "height", h);
                if (lw <= 0 || lh <= 0 || lw > kMaxSide || lh > kMaxSide || lw * lh > kMaxTiles)
                    throw Failure{where(e) + ": bad layer size"};
                layer.width = int(lw);
                layer.height = int(lh);
                layer.visible = intAttr(e, "visible", 1) != 0;
                layer.opacity = floatAttr(e, "opacity", 1);
                layer.properties = readProperties(e);
                const XMLElement* data = e->FirstChildElement("data");
                if (!data) throw Failure{where(e) + ": layer '" + layer.name + "' has no <data>"};
                std::string encoding = strAttr(data, "encoding");
                std::string compression = strAttr(data, "compression");
                const size_t expected = size_t(lw) * size_t(lh);
                // GetText() is null when <data> does not begin with text, as with <tile> children.
                // For csv and base64 the empty string then fails the length check.
                const char* body = data->GetText();
                std::string text = body ? body : "";
                if (encoding == "csv") {
                    if (!compression.empty()) throw Failure{where(data) + ": CSV data cannot be compressed"};
                    layer.gids = readCsv(text, expected, data);
                } else if (encoding == "base64") {
                    layer.gids = readBinary(text, compression, expected, data);
                } else if (encoding.empty()) {
                    layer.gids = readXmlTiles(data, expected);
                } else {
                    throw Failure{where(data) + ": unknown encoding '" + encoding + "'"};
                }
                layers_.push_back(std::move(layer));
            } else if (std::strcmp(tag, "objectgroup") == 0) {
                TileObjectGroup group;
                group.name = strAttr(e, "name");
                group.properties = readProperties(e);
                for (auto* o = e->FirstChildElement("object"); o; o = o->NextSiblingElement("object")) {
                    TileMapObject obj;
                    obj.name = strAttr(o, "name");
                    // When both attributes are present `type` wins, even if it is empty.
                    obj.type = o->Attribute("type") ? strAttr(o, "type") : strAttr(o, "class");
                    if (const char* g = o->Attribute("gid")) {
                        if (!parseUnsigned32(trimmed(g), obj.gid)) throw Failure{where(o) + ": bad gid '" + g + "'"};
                    }
                    // An example for the flip below: in a map 320 points high, an object with y 64
                    // and height 32 gets 320 - 64 - 32 = 224, the distance from the map's bottom
                    // to the object's lower edge.
                    float fx = floatAttr(o, "x", 0), fy = floatAttr(o, "y", 0);
                    obj.width = floatAttr(o, "width", 0);
                    obj.height = floatAttr(o, "height", 0);
                    if (obj.width < 0 || obj.height < 0) throw Failure{where(o) + ": negative object size"};
                    obj.x = fx;
                    // The file counts y downwards from the top; the game counts upwards from the bottom.
                    obj.y = heightInPoints - fy - obj.height;
                    obj.properties = readProperties(o);
                    group.objects.push_back(std::move(obj));
                }
                groups_.push_back(std::move(group));
            }
        }
    } catch (const Failure& f) {
        why = f.why;
        return false;
    }
    // Size in points: 11 x 13 tiles of 32 make 352 x 416.
    setContentSize(Size(mapSize_.width * tileSize_.width, mapSize_.height * tileSize_.height));
    return true;
}

const Value& TileMap::getProperty(const std::string& name) const {
    auto it = properties_.find(name);
    return it == properties_.end() ? Value::null() : it->second;
}

// With repeated names the first in file order is found. The pointer leads into groups_, which
// changes only while read() runs, so it holds as long as the map lives.
const TileObjectGroup* TileMap::getObjectGroup(const std::string& name) const {
    for (auto& g : groups_)
        if (g.name == name) return &g;
    return nullptr;
}

const TileLayer* TileMap::getLayer(const std::string& name) const {
    for (auto& l : layers_)
        if (l.name == name) return &l;
    return nullptr;
}

// Example: with tilesets starting at 1 and 101, gid 0x80000069 loses its flip bit and becomes 105,
// which is id 4 of the second set. An empty TileRef means no tile.
TileMap::TileRef TileMap::tileOf(uint32_t gid) const {
    gid &= ~kFlipBits;
    if (gid == 0) return {};
    const TileSet* best = nullptr;
    // The owner is the set with the highest firstGid not above the gid. All are compared, so the
    // tilesets need not be sorted in the file.
    for (auto& ts : tilesets_)
        if (ts.firstGid <= gid && (!best || ts.firstGid > best->firstGid)) best = &ts;
    if (!best) return {};
    const uint32_t id = gid - best->firstGid;
    const std::string* own = nullptr;
    for (auto& [tile, image] : best->tileImages)
        if (tile == id) {
            own = &image;
            break;
        }
    // An image collection's ids need not run on from 0 (the editor keeps them when tiles are removed).
    bool known = best->image.empty() ? own != nullptr : id < uint32_t(best->tileCount);
    // A gid beyond the end of its set is no tile: with firstGid 1 and 20 tiles, gid 25 gives id 24
    // and an empty answer.
    return known ? TileRef{best, id, own} : TileRef{};
}

bool TileMap::hasTile(uint32_t gid) const { return tileOf(gid).set != nullptr; }

// Null stands both for an unknown gid and for a tile without properties; hasTile() tells them
// apart.
const Value::Dict* TileMap::getTileProperties(uint32_t gid) const {
    TileRef t = tileOf(gid);
    if (!t.set) return nullptr;
    for (auto& [id, props] : t.set->tileProperties)
        if (id == t.id) return &props;
    return nullptr;
}

// Layers are drawn in file order, so later ones cover earlier ones.
void TileMap::draw(Renderer& r, const Affine& transform) {
    const float tw = tileSize_.width, th = tileSize_.height;
    for (auto& layer : layers_) {
        if (!layer.visible) continue;
        // Clamped first, because converting a float outside 0 to 255 to uint8_t is undefined.
        // Layer opacity 0.5 under a displayed opacity of 255 gives 127.
        uint8_t opacity = uint8_t(std::clamp(layer.opacity, 0.f, 1.f) * getDisplayedOpacity());
        for (int row = 0; row < layer.height; ++row) {
            for (int col = 0; col < layer.width; ++col) {
                TileRef t = tileOf(layer.gidAt(col, row));
                if (!t.set) continue;
                const TileSet& ts = *t.set;
                // Moves the origin to the cell's lower left corner, turning rows counted from the
                // top into heights from the bottom. In a map 13 tiles of 32 high, row 0 lands at
                // 12 * 32 = 384. The map's height is used, so a layer of another height still
                // starts at the map's top.
                Affine at = transform * Affine{1, 0, 0, 1, col * tw, (mapSize_.height - 1 - row) * th};
                if (t.image) {
                    // A tile's own picture is drawn at the map's tile size, whatever size its
                    // tileset states.
                    r.drawImage(at, *t.image, tileSize_, getDisplayedColor(), opacity);
                    continue;
                }
                if (ts.singleTile) {
                    r.drawImage(at, ts.image, tileSize_, getDisplayedColor(), opacity);
                    continue;
                }
                // Without columns there is no grid to cut from, and the divisions below would
                // divide by zero.
                if (ts.columns <= 0) continue;
                // A tile of the tileset's image, standing on its cell's bottom edge as the editor draws it.
                ImageDraw d;
                d.image = ts.image;
                // Ids run row by row through the picture. With 5 columns, 32-pixel tiles, margin 1
                // and spacing 2, id 7 is column 2 of row 1: x is 1 + 2 * 34 = 69, y is 1 + 34 =
                // 35.
                float sx = float(ts.margin + int(t.id % uint32_t(ts.columns)) * (ts.tileWidth + ts.spacing));
                float sy = float(ts.margin + int(t.id / uint32_t(ts.columns)) * (ts.tileHeight + ts.spacing));
                d.source = Rect(sx, sy, float(ts.tileWidth), float(ts.tileHeight));
                // Keeps the tileset's own tile size, so a 32 x 48 tile on a 32-point grid rises 16
                // points above its cell.
                d.dest = Rect(0, 0, float(ts.tileWidth), float(ts.tileHeight));
                d.tint = getDisplayedColor();
                d.opacity = opacity;
                r.drawImagePart(at, d);
            }
        }
    }
}

} // namespace eng
