#pragma once
#include "Node.h"

namespace eng {

// The root of what the stage shows: the size of the window, placed at the origin.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
};

// A full-window node that screens and popups are built on.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
};

// A layer filled with one colour.
class ColorLayer : public Layer {
public:
    static ColorLayer* create(const Color4B& color);
    static ColorLayer* create(const Color4B& color, float width, float height);
    bool init() override { return Layer::init(); }
    void draw(Renderer& r, const Affine& transform) override;
};

} // namespace eng
