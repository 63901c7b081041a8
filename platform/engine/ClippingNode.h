#pragma once
#include "Node.h"

namespace eng {

// Shows its children only where its stencil node would draw (or, inverted,
// only where it would not). The stencil is not a child: it is kept, entered and
// left with this node, so its actions run, and it is placed in this node's
// space. Where a stencil image's alpha is at most the alpha threshold the image
// does not count (1, the default, counts the whole rectangle).
// Headless nothing is drawn and the node only keeps its state.
class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);
    ~ClippingNode() override;

    void setStencil(Node* stencil);
    Node* getStencil() const { return stencil_; }
    void setAlphaThreshold(float t) { alphaThreshold_ = t; }
    float getAlphaThreshold() const { return alphaThreshold_; }
    void setInverted(bool on) { inverted_ = on; }
    bool isInverted() const { return inverted_; }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer& r, const Affine& parentTransform) override;

private:
    Node* stencil_ = nullptr;
    float alphaThreshold_ = 1;
    bool inverted_ = false;
};

} // namespace eng
