#pragma once
#include "engine/ParticleSystem.h"
#include "engine/Ref.h"
#include <vector>

namespace eng { class Node; }

// Ready particle systems for the short bursts the board shows when pieces
// clear, so that no burst reads its definition during play. A caller adds a
// system it takes to its own node and gives it back when the burst is over.
class ParticalPool {
public:
    static ParticalPool* getInstance();
    static inline const char* kDefinition = "lizi/jichuxiaolizi02.plist";

    // Makes one more system and puts it in the free list.
    void initPool();
    // Hands out the most recently freed system, or null when none is free.
    eng::ParticleSystem* getPartical();
    // Takes back a system handed out by the pool; anything else is ignored.
    void recoverPartical(eng::ParticleSystem* system);
    // Takes back every handed-out system that sits at or under `root`, and
    // removes it from its parent: for a board that is being torn down.
    int recoverFrom(eng::Node* root);
    // Takes back every handed-out system, wherever it is.
    int recoverAll();
    // Lets go of the free systems (teardown only).
    void destroy();

    size_t freeCount() const { return free_.size(); }
    size_t usedCount() const { return used_.size(); }
    // Systems made by initPool and not yet let go.
    int count() const { return count_; }

private:
    using Hold = eng::RefPtr<eng::ParticleSystem>;
    ParticalPool() = default;
    void giveBack(size_t usedIndex);

    std::vector<Hold> free_;
    std::vector<Hold> used_;
    // Keeps every system made here alive for as long as the pool exists.
    std::vector<Hold> owned_;
    int count_ = 0;
};
