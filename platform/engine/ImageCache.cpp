/*
 * Keeps textures by image name and creates them on first request, with the size that ImageSizes
 * reports. Direct and delayed requests end in the same load, so an image already present is handed
 * back rather than created again.
 */
#include "ImageCache.h"
#include "ImageSizes.h"
#include "Log.h"
#include "Stage.h"

namespace eng {

ImageCache& ImageCache::instance() {
    static ImageCache c;
    return c;
}

// A failure is not stored in textures_, so a later request asks ImageSizes again.
Texture* ImageCache::load(const std::string& name) {
    if (auto* t = getTexture(name)) return t;
    auto size = ImageSizes::instance().find(name);
    if (!size) {
        log("image cache: cannot load '%s'", name.c_str());
        return nullptr;
    }
    auto* t = Texture::create(name, *size);
    textures_[name] = t;
    return t;
}

Texture* ImageCache::addImage(const std::string& name) { return load(name); }

void ImageCache::addImageAsync(const std::string& name, LoadedFn done) {
    ++pending_;
    // The running number gives each request its own key, even when two ask for the same image.
    std::string key = "load#" + std::to_string(++nextRequest_);
    // A zero delay on the engine clock: answered in the next frame, in request order.
    Stage::instance().getScheduler().scheduleOnce(
        this, key,
        [this, name, done = std::move(done)](float) {
            // Counted down before the callback, so that pending() inside it no longer includes
            // this request.
            if (pending_ > 0) --pending_;
            Texture* t = load(name);
            if (done) done(t);
        },
        0);
}

Texture* ImageCache::getTexture(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second.get();
}

void ImageCache::removeTexture(const std::string& name) { textures_.erase(name); }

void ImageCache::removeAll() { textures_.clear(); }

} // namespace eng
