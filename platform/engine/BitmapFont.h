#pragma once
#include "Geometry.h"
#include <map>
#include <memory>
#include <string>

namespace eng {

// The metrics of a bitmap font (.fnt, text form): line height and the advance of
// each character, which is all a label needs for its size. Drawing the glyphs
// is the window's business.
class BitmapFont {
public:
    // The font, read once through Files and kept; null (with one log line) when
    // the file is missing or holds no characters.
    static const BitmapFont* get(const std::string& file);
    // Parses .fnt text; null when it holds no "common" line or no characters.
    static std::unique_ptr<BitmapFont> parse(const std::string& text);
    static void forgetAll();

    float lineHeight() const { return lineHeight_; }
    float fontSize() const { return size_; }
    // The advance of a character; unknown characters advance like a blank, or
    // by half the line height when the font has no blank.
    float advance(uint32_t codepoint) const;
    // The size of a text: the widest line by the number of lines; a wrap width
    // above 0 breaks lines that would grow wider.
    Size measure(const std::string& text, float wrapWidth = 0, float lineHeight = 0) const;

private:
    float lineHeight_ = 0;
    float size_ = 0;
    std::map<uint32_t, float> advances_;
};

} // namespace eng
