/*
 * Clips children to the shapes that a separate stencil node draws. On each visit the stencil is
 * drawn into a recorder instead of the screen, the recorded shapes are pushed on the real
 * renderer, the children are drawn, and the clip is popped. The stencil is held by a retained
 * pointer outside the child list, so enter, exit and cleanup have to be passed on to it by hand.
 */
#include "ClippingNode.h"
#include "Renderer.h"

namespace eng {

namespace {
// Turns what the stencil nodes draw into stencil shapes.
class StencilRecorder : public Renderer {
public:
    std::vector<StencilShape> shapes;
    void fillRect(const Affine& t, const Size& size, Color4B) override {
        shapes.push_back({t, "", Rect(), false, Rect(Vec2(), size)});
    }
    // Colour and opacity are dropped, since a shape only says where the stencil covers.
    void drawImage(const Affine& t, const std::string& image, const Size& size, Color3B, uint8_t) override {
        shapes.push_back({t, image, Rect(), false, Rect(Vec2(), size)});
    }
    void drawImagePart(const Affine& t, const ImageDraw& d) override {
        shapes.push_back({t, d.image, d.source, d.rotated, d.dest});
    }
    // Text and nested clips inside a stencil leave no shape, so they have no effect on the
    // clipping.
    void drawText(const Affine&, const std::string&, const TextStyle&, const Size&, uint8_t) override {}
    void pushClip(const Rect&, bool) override {}
    void popClip() override {}
};
} // namespace

ClippingNode* ClippingNode::create() { return makeRef<ClippingNode>(); }

ClippingNode* ClippingNode::create(Node* stencil) {
    auto* c = create();
    if (c) c->setStencil(stencil);
    return c;
}

ClippingNode::~ClippingNode() {
    if (stencil_) {
        if (stencil_->isRunning()) stencil_->onExit();
        stencil_->release();
    }
}

// Retains the new stencil before letting go of the old one. The old one is taken out of the
// running state before its cleanup, and the new one enters at once only if this node is already
// running; otherwise onEnter brings it in later.
void ClippingNode::setStencil(Node* stencil) {
    if (stencil == stencil_) return;
    if (stencil) stencil->retain();
    if (stencil_) {
        if (stencil_->isRunning()) stencil_->onExit();
        stencil_->cleanup();
        stencil_->autorelease();
    }
    stencil_ = stencil;
    if (stencil_ && isRunning()) stencil_->onEnter();
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (stencil_ && !stencil_->isRunning()) stencil_->onEnter();
}

void ClippingNode::onExit() {
    // The stencil leaves before the node itself, the reverse of the order in onEnter.
    if (stencil_ && stencil_->isRunning()) stencil_->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (stencil_) stencil_->cleanup();
    Node::cleanup();
}

void ClippingNode::visit(Renderer& r, const Affine& parentTransform) {
    if (!isVisible()) return;
    if (!stencil_) {
        // Nothing to clip to: an inverted clip shows everything, a plain one nothing.
        if (inverted_) Node::visit(r, parentTransform);
        return;
    }
    // The stencil is visited with this node's own transform already applied, which places it in
    // the same space as a child.
    Affine t = parentTransform * getNodeToParentTransform();
    StencilRecorder rec;
    stencil_->visit(rec, t);
    r.pushStencil(rec.shapes, alphaThreshold_, inverted_);
    // Must stay between pushStencil and popClip, so that the clip covers the children and nothing
    // drawn afterwards.
    Node::visit(r, parentTransform);
    r.popClip();
}

} // namespace eng
