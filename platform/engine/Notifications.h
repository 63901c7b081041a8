#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace eng {

// Named notifications. One registration per (target, name): a second one is
// ignored, so a target keeps the handler it registered first.
class Notifications {
public:
    using Handler = std::function<void(void* payload)>;

    static Notifications& instance();
    // Returns false when (target, name) was already registered.
    bool addObserver(const void* target, const std::string& name, Handler handler);
    void removeObserver(const void* target, const std::string& name);
    void removeAllObservers(const void* target);
    bool hasObserver(const void* target, const std::string& name) const;
    // Calls the observers of `name` registered when the post began and still registered.
    void post(const std::string& name, void* payload = nullptr);
    void clear();

private:
    struct Entry {
        uint64_t id;
        const void* target;
        std::string name;
        Handler handler;
    };
    std::vector<Entry> entries_;
    uint64_t nextId_ = 1;
};

} // namespace eng
