#pragma once
#include <cstddef>
#include <vector>

namespace eng {

class Ref;

// Holds references that are dropped at the end of the frame, so that an object
// removed inside its own callback lives until that callback has returned.
class ReleasePool {
public:
    static ReleasePool& instance();
    void add(Ref* r) { items_.push_back(r); }
    // Releases everything added so far, including what is added while draining.
    void drain();
    bool contains(const Ref* r) const;
    size_t size() const { return items_.size(); }

private:
    std::vector<Ref*> items_;
};

} // namespace eng
