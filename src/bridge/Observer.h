#pragma once

// A listener of the social network's events: the event number and its text
// (null when the event has none).
class Observer {
public:
    virtual ~Observer() = default;
    virtual void OnNotify(int event, const char* param) = 0;
};
