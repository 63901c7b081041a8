#pragma once
#include "Geometry.h"
#include <map>
#include <optional>
#include <set>
#include <string>

namespace eng {

// Knows how big an image is, without decoding it. The game places things by
// image size, so this must answer the same headless as in the window:
//   1. the image file found through Files: its PNG or JPEG header;
//   2. else the size listed in the manifest res/images.manifest;
//   3. else 78 x 78, with one log line per missing name.
// Manifest lines are "width height name" (the name is the rest of the line and
// may hold blanks); blank lines and lines starting with '#' are skipped.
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
    std::map<std::string, Size> manifest_;
    std::set<std::string> warned_;
    bool manifestLoaded_ = false;
};

} // namespace eng
