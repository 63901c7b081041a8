/*
 * Answers how large an image is from its file header, the manifest or a default. find asks these
 * sources in turn and caches the outcome by name, while sizeOf adds the default on top. The
 * manifest is loaded at the first lookup and split in two: exact names in a map, and printf forms
 * as regular expressions tried last. Replacing the manifest clears the cache, since cached answers
 * may come from the old text.
 */
#include "ImageSizes.h"
#include "Files.h"
#include "Log.h"
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace eng {

ImageSizes& ImageSizes::instance() {
    static ImageSizes s;
    return s;
}

namespace {

// PNG and JPEG store numbers with the highest byte first, so they are put together byte by byte,
// whatever the machine's own order.
uint32_t be32(const unsigned char* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
uint32_t be16(const unsigned char* p) { return uint32_t(p[0]) << 8 | p[1]; }

// The first 24 bytes are enough: 8 of signature, 4 of chunk length, 4 of chunk type, then width at
// 16 and height at 20. The format requires IHDR to be the first chunk.
std::optional<Size> pngSize(std::ifstream& in) {
    unsigned char h[24];
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return std::nullopt;
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (std::equal(sig, sig + 8, h) == false || std::string(reinterpret_cast<char*>(h + 12), 4) != "IHDR")
        return std::nullopt;
    uint32_t w = be32(h + 16), ht = be32(h + 20);
    // The limit is 16777216, up to which a float holds every whole number exactly.
    if (w == 0 || ht == 0 || w > 1u << 24 || ht > 1u << 24) return std::nullopt;
    return Size(float(w), float(ht));
}

// Walks from marker to marker, skipping each segment by its length, until a frame header gives the
// size. Anything that is not a marker where one is due ends the search with nothing.
std::optional<Size> jpegSize(std::ifstream& in) {
    in.seekg(2);  // after the start marker
    unsigned char b[8];
    for (int guard = 0; guard < 10000; ++guard) {
        int c = in.get();
        if (c == EOF) return std::nullopt;
        if (c != 0xFF) return std::nullopt;
        int marker;
        // A marker may be preceded by any number of 0xFF fill bytes.
        do marker = in.get();
        while (marker == 0xFF);
        if (marker == EOF) return std::nullopt;
        // Markers without a length.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD9)) continue;
        if (!in.read(reinterpret_cast<char*>(b), 2)) return std::nullopt;
        uint32_t len = be16(b);
        if (len < 2) return std::nullopt;
        // Frame headers use C0 to CF, except C4 (Huffman tables), C8 (reserved) and CC (arithmetic
        // coding conditions).
        bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // One byte of sample precision, then height before width, the other way round from
            // PNG.
            if (!in.read(reinterpret_cast<char*>(b), 5)) return std::nullopt;
            uint32_t h = be16(b + 1), w = be16(b + 3);
            if (w == 0 || h == 0) return std::nullopt;
            return Size(float(w), float(h));
        }
        // The length counts its own two bytes, which are already read: a length of 16 leaves 14 to
        // skip.
        in.seekg(std::streamoff(len - 2), std::ios::cur);
    }
    return std::nullopt;
}

} // namespace

std::optional<Size> ImageSizes::readHeader(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    unsigned char m[2];
    if (!in.read(reinterpret_cast<char*>(m), 2)) return std::nullopt;
    if (m[0] == 0x89 && m[1] == 'P') return pngSize(in);
    if (m[0] == 0xFF && m[1] == 0xD8) return jpegSize(in);
    return std::nullopt;
}

// Builds the regular expression and counts the literal characters. "box/floor_%d%02d.png" becomes
// "box/floor_[0-9]+[0-9]{2,}\.png" with 14 literals, 10 before the placeholders and 4 after. A '%'
// that starts neither kind of placeholder is taken as an ordinary character.
bool ImageSizes::formPattern(const std::string& name, std::string& pattern, size_t& literal) {
    pattern.clear();
    literal = 0;
    bool placeholder = false;
    for (size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (c == '%') {
            if (i + 1 < name.size() && name[i + 1] == 'd') {
                pattern += "[0-9]+";
                placeholder = true;
                ++i;
                continue;
            }
            if (i + 3 < name.size() && name[i + 1] == '0' && std::isdigit((unsigned char)name[i + 2]) &&
                name[i + 3] == 'd') {
                pattern += "[0-9]{" + std::string(1, name[i + 2]) + ",}";
                placeholder = true;
                i += 3;
                continue;
            }
        }
        // Characters with a meaning in regular expressions are escaped, so the dot in ".png"
        // matches only a dot.
        if (std::strchr("\\^$.|?*+()[]{}", c)) pattern += '\\';
        pattern += c;
        ++literal;
    }
    return placeholder;
}

size_t ImageSizes::setManifest(const std::string& text, const std::string& origin) {
    manifest_.clear();
    forms_.clear();
    cache_.clear();
    // Set here as well, so that a later lookup does not replace this text with the manifest file.
    manifestLoaded_ = true;
    std::istringstream lines(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(lines, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        const char* p = line.c_str() + first;
        char* end = nullptr;
        long w = std::strtol(p, &end, 10);
        // A blank must follow each number. "78x78 a.png" fails here because strtol stops at the
        // 'x', and the line is logged and skipped.
        bool ok = end != p && (*end == ' ' || *end == '\t');
        long h = 0;
        if (ok) {
            p = end;
            h = std::strtol(p, &end, 10);
            ok = end != p && (*end == ' ' || *end == '\t');
        }
        std::string name;
        if (ok) {
            name = end;
            size_t a = name.find_first_not_of(" \t"), b = name.find_last_not_of(" \t");
            // Trims both ends only; blanks inside the name stay.
            name = a == std::string::npos ? std::string() : name.substr(a, b - a + 1);
        }
        if (!ok || name.empty() || w <= 0 || h <= 0 || w > 1 << 24 || h > 1 << 24) {
            log("images: %s line %d is not \"width height name\"; skipped", origin.c_str(), lineNo);
            continue;
        }
        std::string pattern;
        size_t literal = 0;
        if (name.find('%') != std::string::npos && formPattern(name, pattern, literal))
            forms_.push_back({std::regex(pattern), literal, Size(float(w), float(h))});
        // The form itself is listed too, so that a caller can ask about it by name.
        manifest_[name] = Size(float(w), float(h));
    }
    return manifest_.size();
}

void ImageSizes::loadManifestOnce() {
    if (manifestLoaded_) return;
    // Set before reading, so a missing manifest is not looked for again on each lookup; forget
    // resets it.
    manifestLoaded_ = true;
    auto text = Files::instance().readText(kManifestName);
    if (text) setManifest(*text, kManifestName);
}

void ImageSizes::forget() {
    cache_.clear();
    manifest_.clear();
    forms_.clear();
    warned_.clear();
    manifestLoaded_ = false;
}

std::optional<Size> ImageSizes::find(const std::string& name) {
    if (name.empty()) return std::nullopt;
    loadManifestOnce();
    auto it = cache_.find(name);
    // The cached value may itself be nullopt: a known miss is answered without touching the disk
    // again.
    if (it != cache_.end()) return it->second;
    std::optional<Size> size;
    std::string path = Files::instance().fullPath(name);
    if (!path.empty()) {
        size = readHeader(path);
        if (!size) log("images: cannot read the size of %s", path.c_str());
    }
    // Also reached when the file exists but its header could not be read, so the manifest can
    // still supply the size.
    if (!size) {
        auto m = manifest_.find(name);
        if (m != manifest_.end()) size = m->second;
    }
    if (!size) {
        const Form* best = nullptr;
        // The cheap comparison of literal counts comes first and spares regular expression matches
        // that could not win. regex_match needs the whole name to fit, and between equal counts
        // the form listed first stays.
        for (const Form& f : forms_)
            if ((!best || f.literal > best->literal) && std::regex_match(name, f.pattern)) best = &f;
        if (best) size = best->size;
    }
    cache_[name] = size;
    return size;
}

Size ImageSizes::sizeOf(const std::string& name) {
    if (name.empty()) return {};
    if (auto s = find(name)) return *s;
    // insert reports true only for a name not seen before, which keeps the log to one line per
    // name. The default is not put in the cache, so find still answers nothing for such an image.
    if (warned_.insert(name).second)
        log("images: no file or manifest entry for '%s'; using %gx%g", name.c_str(), double(kDefaultSize.width),
            double(kDefaultSize.height));
    return kDefaultSize;
}

} // namespace eng
