#pragma once
#include "Geometry.h"
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace eng {

// Knows how big an image is, without decoding it. The game places things by
// image size, so this must answer the same headless as in the window:
//   1. the image file found through Files: its PNG or JPEG header;
//   2. else the size listed in the manifest res/images.manifest;
//   3. else 78 x 78, with one log line per missing name.
// Manifest lines are "width height name" (the name is the rest of the line and
// may hold blanks); blank lines and lines starting with '#' are skipped. A name
// may be a printf form of the game's, "box/floor_%d%d.png": %d stands for any
// digits (%02d for two or more), so one line covers every image of the form.
// A name listed whole wins over a form; of two forms, the longer one.
class ImageSizes {
public:
    static ImageSizes& instance();
    static constexpr Size kDefaultSize{78, 78};
    static inline const std::string kManifestName = "images.manifest";

    // The size for a sprite; an empty name has no size.
    Size sizeOf(const std::string& name);
    // The size from the file or the manifest, when either knows the image.
    std::optional<Size> find(const std::string& name);

    // The size in a PNG or JPEG file's header; nothing for other or broken files.
    static std::optional<Size> readHeader(const std::string& path);
    // Replaces the manifest with this text; returns how many entries it holds.
    size_t setManifest(const std::string& text, const std::string& origin = "manifest");
    // Forgets what was learnt; the manifest is read again when next needed.
    void forget();

private:
    ImageSizes() = default;
    void loadManifestOnce();

    std::map<std::string, std::optional<Size>> cache_;
    struct Form {
        std::regex pattern;
        size_t literal = 0;  // characters outside the placeholders: the more, the narrower
        Size size;
    };
    // The pattern of a printf form; false for a name that is not one.
    static bool formPattern(const std::string& name, std::string& pattern, size_t& literal);

    std::map<std::string, Size> manifest_;
    std::vector<Form> forms_;
    std::set<std::string> warned_;
    bool manifestLoaded_ = false;
};

} // namespace eng
