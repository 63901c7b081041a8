#pragma once
#include "engine/Node.h"

// A balloon of the world map. Not reached: no flow of the game makes one, and
// the map's balloon hooks are empty; it only keeps what it was made with.
class Qiqiu : public eng::Node {
public:
    static Qiqiu* create(int a, int b, int c);
    Qiqiu(int a, int b, int c) : a_(a), b_(b), c_(c) {}
    bool init() override { return Node::init(); }
    // Gives nothing.
    void reward() {}

private:
    // Kept as given; nothing reads them.
    [[maybe_unused]] int a_, b_, c_;
};
