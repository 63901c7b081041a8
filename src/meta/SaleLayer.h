#pragma once
#include "core/PopupLayer.h"

namespace eng {
class SkeletonNode;
} // namespace eng

// A sale popup on the gift pack's layout. No flow of the game opens it.
class SaleLayer : public PopupLayer {
public:
    static SaleLayer* create();
    bool init() override;
    void initUi();

    eng::SkeletonNode* saleAnim = nullptr;

protected:
    // Clears the one-popup flag, then the usual pop-out.
    void popOut(std::function<void()> done) override;
};
