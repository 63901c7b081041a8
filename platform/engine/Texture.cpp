/*
 * Makes a ref-counted texture that records only its name and size.
 */
#include "Texture.h"

namespace eng {

Texture* Texture::create(const std::string& name, const Size& size) {
    auto* t = makeRef<Texture>();
    t->name_ = name;
    t->size_ = size;
    return t;
}

} // namespace eng
