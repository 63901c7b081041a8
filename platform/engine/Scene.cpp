/*
 * Builds nodes that take the window's size from the stage in init(), which makeRef() runs during
 * create(). A colour layer keeps its fill in the node's colour and opacity, and draw() reads back
 * the displayed values.
 */
#include "Scene.h"
#include "Renderer.h"
#include "Stage.h"

namespace eng {

namespace {
void fillWindow(Node* n) {
    n->setIgnoreAnchorPointForPosition(true);
    n->setAnchorPoint({0.5f, 0.5f});
    n->setContentSize(Stage::instance().getWinSize());
}
} // namespace

Scene* Scene::create() { return makeRef<Scene>(); }

bool Scene::init() {
    fillWindow(this);
    return true;
}

Layer* Layer::create() { return makeRef<Layer>(); }

bool Layer::init() {
    fillWindow(this);
    return true;
}

ColorLayer* ColorLayer::create(const Color4B& color) {
    Size s = Stage::instance().getWinSize();
    return create(color, s.width, s.height);
}

ColorLayer* ColorLayer::create(const Color4B& color, float width, float height) {
    auto* l = makeRef<ColorLayer>();
    if (!l) return nullptr;
    l->setColor({color.r, color.g, color.b});
    l->setOpacity(color.a);
    // Must follow makeRef(), whose init() has already set the window's size.
    l->setContentSize({width, height});
    return l;
}

void ColorLayer::draw(Renderer& r, const Affine& transform) {
    Color3B c = getDisplayedColor();
    r.fillRect(transform, getContentSize(), Color4B(c, getDisplayedOpacity()));
}

} // namespace eng
