#pragma once
#include "core/PopupLayer.h"
#include <string>

namespace eng {
class SkeletonNode;
} // namespace eng

// What the two sale offers share: the sale layout, a banner animation behind
// it (its first animation once, then its second in a loop) and a close button
// after which the map may open another popup in the same visit.
class OfferPopup : public PopupLayer {
public:
    eng::SkeletonNode* saleAnim = nullptr;

protected:
    // The offer's init, named `name`, its banner playing `first` then `loop`.
    bool initOffer(const std::string& name, const std::string& first, const std::string& loop);
    void closed() override;
};
