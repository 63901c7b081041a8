#pragma once
#include "SpriteFrame.h"
#include <map>
#include <set>
#include <string>

namespace eng {

// The named pictures of loaded atlases. An atlas is a property list (the
// common packer format, versions 0 to 3) naming the pictures in one image.
// A frame name may also be an image file name; see Sprite for which wins.
class SpriteFrames {
public:
    static SpriteFrames& instance();

    // Loads the frames of an atlas property list found through Files. The atlas
    // image is the one the list names, else `image`, else the list's name with
    // ".png". Returns false (with a log line) when the list cannot be read.
    bool addAtlas(const std::string& plist, const std::string& image = "");
    // Parses atlas text directly; returns the number of frames added, or -1
    // (with a log line) when it is no atlas.
    int addAtlasText(const std::string& xml, const std::string& plist, const std::string& image = "");
    void add(const std::string& name, const SpriteFrame& frame);
    const SpriteFrame* find(const std::string& name) const;
    bool isAtlasLoaded(const std::string& plist) const { return atlases_.count(plist) > 0; }
    size_t count() const { return frames_.size(); }
    void removeAll();

private:
    SpriteFrames() = default;
    std::map<std::string, SpriteFrame> frames_;
    std::set<std::string> atlases_;
};

} // namespace eng
