#pragma once
#include "core/PopupLayer.h"
#include "engine/Geometry.h"

namespace eng {
class ScrollView;
} // namespace eng

// The coin shop: two scrolling lists of coin packs, the second reached once
// through "more". The packs are pictures of the layout; nothing is sold.
// Closing it removes it at once and asks the map for an offer (popGiftRequest).
class ShopLayer : public PopupLayer {
public:
    static ShopLayer* create();
    bool init() override;

    void initUi();
    // The first list's packs slide in from the right, one after another.
    void initScrollview1();
    // The second list keeps the places the layout gives it.
    void initScrollview2();

    // Where a point of the unscaled layout lands on a window narrower than 720,
    // under the scale and shift initUi applies. Nothing calls it.
    eng::Vec2 getActualPoint(const eng::Vec2& p) const;

    // "ScrollView_1" and "ScrollView_2".
    eng::ScrollView* list1 = nullptr;
    eng::ScrollView* list2 = nullptr;
    // How far the lower bar and the second list were lowered on a narrow window.
    float shift = 0;

protected:
    // No closing animation.
    void popOut(std::function<void()> done) override { done(); }
    void closed() override;

private:
    void showMore();

    eng::Node* bar_ = nullptr;  // "xiabuding_26", holding "Button_more"
    eng::Node* top_ = nullptr;  // "ding_1"
};
