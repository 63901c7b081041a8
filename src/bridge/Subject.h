#pragma once
#include <cstddef>
#include <vector>

class Observer;

// A list of social-network listeners, told of events in the order they
// registered. A listener may register more than once and is then told as often.
class Subject {
public:
    virtual ~Subject() = default;

    void AddObserver(Observer* observer);
    // Removes the first registration of the observer; nothing when it has none.
    void DelObserver(Observer* observer);
    // Tells every registered observer. An observer that removes itself (or
    // another) during the walk is not called again, and the next is not skipped.
    void NotifyObserver(int event, const char* param);

    size_t observerCount() const;

private:
    void compact();

    std::vector<Observer*> observers_;
    int notifying_ = 0;
    bool holes_ = false;
};
