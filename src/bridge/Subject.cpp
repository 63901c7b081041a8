/*
 * Keeps a list of raw observer pointers and walks it by index for every event. A removal during a
 * walk only blanks its slot, and the blanks are squeezed out once the walk is over.
 */
#include "bridge/Subject.h"
#include "bridge/Observer.h"
#include <algorithm>

void Subject::AddObserver(Observer* observer) {
    if (observer) observers_.push_back(observer);
}

void Subject::DelObserver(Observer* observer) {
    auto it = std::find(observers_.begin(), observers_.end(), observer);
    if (it == observers_.end() || !observer) return;
    if (notifying_ > 0) {
        // Keep the positions while a walk is going on: leave a hole.
        *it = nullptr;
        holes_ = true;
    } else {
        observers_.erase(it);
    }
}

void Subject::NotifyObserver(int event, const char* param) {
    ++notifying_;
    // The size is read afresh each round, so an observer added during the walk is told of this
    // event too.
    for (size_t i = 0; i < observers_.size(); ++i) {
        if (Observer* o = observers_[i]) o->OnNotify(event, param);
    }
    // A nested NotifyObserver leaves the count above 0, so only the outermost walk compacts.
    if (--notifying_ == 0 && holes_) compact();
}

void Subject::compact() {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), nullptr), observers_.end());
    holes_ = false;
}

size_t Subject::observerCount() const {
    return size_t(std::count_if(observers_.begin(), observers_.end(), [](Observer* o) { return o != nullptr; }));
}
