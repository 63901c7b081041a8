/*
 * Holds a retain on the running scene and on the one waiting to replace it, and drives the frame.
 * A frame swaps scenes first, then runs input, scheduler and actions, and drains the release pool
 * last.
 */
#include "Stage.h"
#include "Log.h"
#include "ReleasePool.h"
#include "Scene.h"

namespace eng {

Stage& Stage::instance() {
    static Stage s;
    return s;
}

Stage::Stage() { updateWinSize(); }

void Stage::runWithScene(Scene* scene) {
    if (running_) {
        replaceScene(scene);
        return;
    }
    if (!scene) return;
    scene->retain();
    running_ = scene;
    running_->onEnter();
}

void Stage::replaceScene(Scene* scene) {
    if (!scene) return;
    if (!running_) {
        runWithScene(scene);
        return;
    }
    // Retained before the release below, as both may be the same scene and the release could drop
    // its last reference.
    scene->retain();
    if (next_) next_->release();
    next_ = scene;
}

void Stage::swapScene() {
    Scene* old = running_;
    running_ = next_;
    next_ = nullptr;
    if (old) {
        // running_ is already the new scene here, so getRunningScene() does not return the old one
        // during its own onExit().
        old->onExit();
        old->cleanup();
        // The stage's retain is given back when the pool drains at the end of this frame, not
        // here.
        old->autorelease();
    }
    running_->onEnter();
}

void Stage::setDesignSize(float width, float height) {
    design_ = {width, height};
    updateWinSize();
}

void Stage::setFrameSize(float width, float height) {
    if (width <= 0 || height <= 0) return;
    frame_ = {width, height};
    updateWinSize();
}

void Stage::updateWinSize() {
    // Fixed height: the design height always fits and the width follows the window's shape.
    float h = design_.height;
    // The design width plays no part: a 1080 x 2400 window with design height 1280 gives 576 x
    // 1280.
    win_ = {frame_.width * h / frame_.height, h};
}

float Stage::getFrameScale() const { return frame_.height / design_.height; }

void Stage::setFrameInterval(double seconds) {
    if (seconds > 0) interval_ = seconds;
}

void Stage::postInput(std::function<void()> event) { input_.push_back(std::move(event)); }

void Stage::frame(double dt) {
    // While stopped, the clock stands still and posted input waits.
    if (!looping_) return;
    ++frameIndex_;
    now_ += dt;
    if (next_) swapScene();
    std::vector<std::function<void()>> events;
    // Taken out first, so an event that posts another adds it for the next frame and does not
    // disturb this loop.
    events.swap(input_);
    for (auto& e : events) e();
    scheduler_.tick(float(dt), frameIndex_);
    actions_.tick(float(dt), frameIndex_);
    ReleasePool::instance().drain();
}

void Stage::visit(Renderer& r) {
    if (running_) running_->visit(r, Affine::identity());
}

void Stage::reset() {
    if (next_) {
        next_->release();
        next_ = nullptr;
    }
    if (running_) {
        running_->onExit();
        running_->cleanup();
        running_->release();
        running_ = nullptr;
    }
    input_.clear();
    ReleasePool::instance().drain();
    scheduler_.clear();
    actions_.clear();
    // The clock and the frame index are not set back; they run on across a reset.
    looping_ = true;
}

} // namespace eng
