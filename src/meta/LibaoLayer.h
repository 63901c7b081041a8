#pragma once
#include "core/PopupLayer.h"

namespace eng {
class SkeletonNode;
} // namespace eng

// The lives refill pack offered when the player has no life left. It stands in
// front of the lives screen: when it leaves, the lives screen follows on the
// map, or on the level scene when there is no map.
class LibaoLayer : public PopupLayer {
public:
    static LibaoLayer* create();
    bool init() override;
    void initUi();
    // Adds the lives screen when the pack leaves while its host still runs.
    void onExit() override;
    // close() (the popup base's) clears the one-popup flag and removes the pack
    // at once, as its close button does; nothing else calls it.

    eng::SkeletonNode* saleAnim = nullptr;

protected:
    void popOut(std::function<void()> done) override { done(); }
    void closed() override;
};
