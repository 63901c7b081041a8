#pragma once
#include "ActionManager.h"
#include "Geometry.h"
#include "Scheduler.h"
#include <cstdint>
#include <functional>
#include <vector>

namespace eng {

class Renderer;
class Scene;

// Runs the scenes and the frame loop. The engine clock advances only through
// frame(), called by the front end: real time in a window, scripted steps in tests.
class Stage {
public:
    static Stage& instance();

    // ---- scenes
    void runWithScene(Scene* scene);
    // Takes effect at the start of the next frame.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return running_; }

    // ---- sizes: a design height of 1280 is kept; the width follows the window.
    void setDesignSize(float width, float height);
    Size getDesignSize() const { return design_; }
    // The window's size in pixels.
    void setFrameSize(float width, float height);
    Size getFrameSize() const { return frame_; }
    Size getWinSize() const { return win_; }
    Size getVisibleSize() const { return win_; }
    Vec2 getVisibleOrigin() const { return {0, 0}; }
    // Window pixels per design point.
    float getFrameScale() const;

    // ---- the frame loop
    void setFrameInterval(double seconds);
    double getFrameInterval() const { return interval_; }
    void stopLoop() { looping_ = false; }
    void startLoop() { looping_ = true; }
    bool isLoopRunning() const { return looping_; }
    // One frame: scene change, input, scheduler, actions, deferred deletes.
    void frame(double dt);
    void frame() { frame(interval_); }
    // The frame being run (during a frame) or the last one run (between frames).
    uint64_t frameIndex() const { return frameIndex_; }
    // Seconds of engine time so far.
    double now() const { return now_; }

    // Input from the front end, handled at the start of the next frame.
    void postInput(std::function<void()> event);

    Scheduler& getScheduler() { return scheduler_; }
    ActionManager& getActionManager() { return actions_; }

    void visit(Renderer& r);

    // Ends the running scene and forgets every schedule, action and event.
    void reset();

private:
    Stage();
    void updateWinSize();
    void swapScene();

    Scene* running_ = nullptr;
    Scene* next_ = nullptr;
    Size design_{720, 1280};
    Size frame_{720, 1280};
    Size win_{720, 1280};
    double interval_ = 1.0 / 60;
    bool looping_ = true;
    uint64_t frameIndex_ = 0;
    double now_ = 0;
    std::vector<std::function<void()>> input_;
    Scheduler scheduler_;
    ActionManager actions_;
};

} // namespace eng
