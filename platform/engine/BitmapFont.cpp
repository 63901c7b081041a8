/*
 * Reads the text form of .fnt files just far enough to measure labels: line height, size and the
 * advance of each character. get() loads a font once through parse() and keeps it in a shared
 * table; measure() then walks the text character by character, adding advances and breaking lines.
 */
#include "BitmapFont.h"
#include "Files.h"
#include "Log.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace eng {

namespace {
std::map<std::string, std::unique_ptr<BitmapFont>>& fonts() {
    static std::map<std::string, std::unique_ptr<BitmapFont>> f;
    return f;
}

// The value of key=... in a .fnt line, or nothing.
bool field(const std::string& line, const char* key, float& out) {
    // The leading space makes the key match whole words only, so "id" is not found inside
    // "pageid=". The line gets one too, for a key at its very start.
    std::string k = std::string(" ") + key + "=";
    size_t at = (" " + line).find(k);
    if (at == std::string::npos) return false;
    // The -1 undoes the space put before the line. In "char id=65" the match is at 5 and k has 4
    // characters, so the value starts at 5 + 4 - 1 = 8.
    const char* p = line.c_str() + at + k.size() - 1;
    char* end = nullptr;
    float v = std::strtof(p, &end);
    if (end == p) return false;
    out = v;
    return true;
}

// Decodes one UTF-8 character at text[i], moving i past it.
uint32_t nextCodepoint(const std::string& text, size_t& i) {
    unsigned char c = static_cast<unsigned char>(text[i++]);
    // The lead byte tells how many bytes follow. C3 A9 has one: 3 << 6 | 0x29 is 233, the code of
    // é.
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    uint32_t cp = extra == 3 ? c & 0x07 : extra == 2 ? c & 0x0F : extra == 1 ? c & 0x1F : c;
    for (int k = 0; k < extra && i < text.size(); ++k) {
        unsigned char n = static_cast<unsigned char>(text[i]);
        // A sequence cut short ends here without consuming the byte, which then begins the next
        // character.
        if ((n & 0xC0) != 0x80) break;
        cp = cp << 6 | (n & 0x3F);
        ++i;
    }
    return cp;
}
} // namespace

std::unique_ptr<BitmapFont> BitmapFont::parse(const std::string& text) {
    auto font = std::make_unique<BitmapFont>();
    bool common = false;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("info ", 0) == 0) {
            float s;
            // Font files may give the size as a negative number; only its amount matters.
            if (field(line, "size", s)) font->size_ = std::fabs(s);
        } else if (line.rfind("common ", 0) == 0) {
            common = field(line, "lineHeight", font->lineHeight_);
        } else if (line.rfind("char ", 0) == 0) {
            float id, adv;
            if (field(line, "id", id) && field(line, "xadvance", adv) && id >= 0) font->advances_[uint32_t(id)] = adv;
        }
    }
    if (!common || font->lineHeight_ <= 0 || font->advances_.empty()) return nullptr;
    if (font->size_ <= 0) font->size_ = font->lineHeight_;
    return font;
}

const BitmapFont* BitmapFont::get(const std::string& file) {
    auto& all = fonts();
    auto it = all.find(file);
    // A failed load is stored as null too, so it is logged once and not tried again until
    // forgetAll().
    if (it != all.end()) return it->second.get();
    std::unique_ptr<BitmapFont> font;
    if (auto text = Files::instance().readText(file)) {
        font = parse(*text);
        if (!font) log("label: bitmap font %s is unreadable", file.c_str());
    } else {
        log("label: bitmap font %s not found", file.c_str());
    }
    return (all[file] = std::move(font)).get();
}

// Destroys the fonts, so pointers obtained from get() must not be used afterwards.
void BitmapFont::forgetAll() { fonts().clear(); }

float BitmapFont::advance(uint32_t cp) const {
    auto it = advances_.find(cp);
    if (it != advances_.end()) return it->second;
    // A character the font lacks takes the width of a blank, or half the line height if there is
    // no blank either.
    auto blank = advances_.find(' ');
    return blank != advances_.end() ? blank->second : lineHeight_ / 2;
}

Size BitmapFont::measure(const std::string& text, float wrapWidth, float lineHeight) const {
    float lh = lineHeight > 0 ? lineHeight : lineHeight_;
    if (text.empty()) return {0, 0};
    float widest = 0, line = 0;
    int lines = 1;
    for (size_t i = 0; i < text.size();) {
        uint32_t cp = nextCodepoint(text, i);
        if (cp == '\n') {
            widest = std::max(widest, line);
            line = 0;
            ++lines;
            continue;
        }
        float a = advance(cp);
        // Breaks between any two characters, not at words. With advances of 10 and a wrap width of
        // 25, three characters give lines of 20 and 10. The test line > 0 lets a character wider
        // than the limit stand alone instead of leaving an empty line before it.
        if (wrapWidth > 0 && line > 0 && line + a > wrapWidth) {
            widest = std::max(widest, line);
            line = 0;
            ++lines;
        }
        line += a;
    }
    widest = std::max(widest, line);
    return {widest, lines * lh};
}

} // namespace eng
