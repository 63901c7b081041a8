#pragma once
#include <cstddef>
#include <cstdint>
#include <set>
#include <unordered_map>
#include <vector>

namespace eng {

class Action;
class Node;

// Steps every running action once a frame, in the order the actions were run.
// An action run during frame F is first stepped in frame F + 1.
class ActionManager {
public:
    void add(Action* action, Node* target, bool paused);
    void remove(Action* action);
    void removeAllFromTarget(const Node* target);
    void removeByTag(int tag, const Node* target);
    Action* getByTag(int tag, const Node* target) const;
    size_t countForTarget(const Node* target) const;
    void pauseTarget(const Node* target);
    void resumeTarget(const Node* target);

    void tick(float dt, uint64_t frame);
    void clear();
    size_t count() const { return live_; }

private:
    struct Entry {
        Action* action;
        Node* target;
        uint64_t createdFrame;
        bool dead;
    };
    void kill(Entry& e);
    void compact();

    std::vector<Entry> entries_;
    std::unordered_map<const Node*, size_t> perTarget_;
    std::set<const Node*> paused_;
    size_t live_ = 0;
    int ticking_ = 0;
    bool needCompact_ = false;
};

} // namespace eng
