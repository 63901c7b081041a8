#pragma once
#include "Ref.h"
#include "Texture.h"
#include <functional>
#include <map>
#include <string>

namespace eng {

// Images loaded ahead of use. An image loads when its file exists or the image
// manifest lists it (see ImageSizes); anything else fails with a log line.
class ImageCache {
public:
    static ImageCache& instance();

    // Loads now; null when the image cannot be found.
    Texture* addImage(const std::string& name);
    // Loads in the background. The callback always comes, on the engine clock
    // in a later frame (never inside the call), in the order of the requests;
    // it gets null when the image failed.
    using LoadedFn = std::function<void(Texture*)>;
    void addImageAsync(const std::string& name, LoadedFn done);
    Texture* getTexture(const std::string& name) const;
    size_t count() const { return textures_.size(); }
    // Requests made and not yet answered.
    size_t pending() const { return pending_; }
    void removeTexture(const std::string& name);
    void removeAll();

private:
    ImageCache() = default;
    Texture* load(const std::string& name);

    std::map<std::string, RefPtr<Texture>> textures_;
    uint64_t nextRequest_ = 0;
    size_t pending_ = 0;
};

} // namespace eng
