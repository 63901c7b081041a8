#pragma once
#include "engine/ui/Layout.h"

namespace eng { class Sprite; }

// The overlay that covers the running scene while a rewarded video loads: a
// dimmed full-window panel that takes every touch, with a spinning
// "loading.png". It removes itself after four seconds at the latest.
class VideoLoadingLayer : public eng::Layout {
public:
    static VideoLoadingLayer* create();
    bool init() override;
    // Leaving the scene (its time is up, the answer came, or the scene went)
    // lets go of SDKUtil's pointer to it.
    void onExit() override;

    eng::Sprite* spinner = nullptr;

protected:
    ~VideoLoadingLayer() override;
};
