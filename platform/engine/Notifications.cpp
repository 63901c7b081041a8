/*
 * Holds registrations in one flat list and calls the handlers of a posted name in the order they
 * were added. Targets are compared by address and not owned, so each must remove its observers
 * before it dies, as Node's destructor does. Handlers may add or remove observers during a post.
 */
#include "Notifications.h"
#include <algorithm>

namespace eng {

Notifications& Notifications::instance() {
    static Notifications n;
    return n;
}

bool Notifications::addObserver(const void* target, const std::string& name, Handler handler) {
    if (hasObserver(target, name)) return false;
    // Ids are not reused, so an observer removed and added again during a post counts as new and
    // waits for the next one.
    entries_.push_back({nextId_++, target, name, std::move(handler)});
    return true;
}

void Notifications::removeObserver(const void* target, const std::string& name) {
    std::erase_if(entries_, [&](const Entry& e) { return e.target == target && e.name == name; });
}

void Notifications::removeAllObservers(const void* target) {
    std::erase_if(entries_, [&](const Entry& e) { return e.target == target; });
}

bool Notifications::hasObserver(const void* target, const std::string& name) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.target == target && e.name == name; });
}

void Notifications::post(const std::string& name, void* payload) {
    // Ids and not iterators, because a handler that registers another observer can make entries_
    // reallocate.
    std::vector<uint64_t> ids;
    for (auto& e : entries_)
        if (e.name == name) ids.push_back(e.id);
    for (uint64_t id : ids) {
        // Looked up again: an earlier handler may have removed this one (or its target).
        auto it = std::find_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
        if (it == entries_.end()) continue;
        Handler h = it->handler;  // the handler may remove itself while it runs
        h(payload);
    }
}

void Notifications::clear() { entries_.clear(); }

} // namespace eng
