/*
 * Lends out particle systems and takes them back by moving a hold between a free list and a used
 * list. A system made by initPool starts in free_ and owned_; getPartical moves it to used_, and
 * the recover methods bring it back through giveBack. Nothing is made on demand, so initPool has
 * to run once for each system that may be out at the same time.
 */
#include "core/ParticalPool.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include <algorithm>

ParticalPool* ParticalPool::getInstance() {
    // Never destroyed: systems still on screen when the process ends go with it.
    static ParticalPool* pool = new ParticalPool();
    return pool;
}

void ParticalPool::initPool() {
    eng::ParticleSystem* system = eng::ParticleSystem::create(kDefinition);
    if (!system) return;
    free_.emplace_back(system);
    owned_.emplace_back(system);
    ++count_;
}

eng::ParticleSystem* ParticalPool::getPartical() {
    if (free_.empty()) return nullptr;
    Hold system = free_.back();
    free_.erase(std::find(free_.begin(), free_.end(), system));
    used_.push_back(system);
    return system.get();
}

void ParticalPool::giveBack(size_t usedIndex) {
    Hold system = used_[usedIndex];
    used_.erase(used_.begin() + long(usedIndex));
    free_.push_back(system);
}

void ParticalPool::recoverPartical(eng::ParticleSystem* system) {
    auto it = std::find_if(used_.begin(), used_.end(), [system](const Hold& h) { return h.get() == system; });
    if (it == used_.end()) {
        // A second return, or a system that never came from here: handing it out
        // again would put one system in two places.
        eng::log("particle pool: ignored the return of a system it had not handed out");
        return;
    }
    giveBack(size_t(it - used_.begin()));
}

int ParticalPool::recoverFrom(eng::Node* root) {
    if (!root) return 0;
    int n = 0;
    // Runs from the back because giveBack erases entry i and shifts the later ones down. With
    // three in use, taking back index 1 moves old index 2, already checked, into its place, and
    // the loop goes on at 0.
    for (size_t i = used_.size(); i-- > 0;) {
        eng::Node* system = used_[i].get();
        bool under = false;
        for (eng::Node* p = system; p; p = p->getParent())
            if (p == root) under = true;
        if (!under) continue;
        system->removeFromParent();
        giveBack(i);
        ++n;
    }
    return n;
}

int ParticalPool::recoverAll() {
    int n = int(used_.size());
    while (!used_.empty()) {
        used_.back()->removeFromParent();
        giveBack(used_.size() - 1);
    }
    return n;
}

// Systems in use stay in used_ and owned_ and are still counted: with three made and one out,
// count_ ends at 1.
void ParticalPool::destroy() {
    for (auto& system : free_) {
        owned_.erase(std::find(owned_.begin(), owned_.end(), system));
        --count_;
    }
    free_.clear();
}
