/*
 * Builds a popup and takes it through its closing. initPopup places the layout; close() later
 * hands finishClose to popOut as the step to run at the end, so an override of popOut decides how
 * long the closing lasts but not what follows it. With the default popOut, a popup that has no
 * layout is finished within the close() call itself.
 */
#include "core/PopupLayer.h"
#include "core/MyUtils.h"
#include "engine/Actions.h"
#include "engine/Log.h"
#include "engine/Sprite.h"

using namespace eng;

PopupLayer::PopupLayer() : video_(this, [this](VideoType type) { videoWatched(type); }) {}

bool PopupLayer::initPopup(const std::string& name, const std::string& layout, Entrance entrance) {
    if (!BaseLayer::init()) return false;
    setName(name);
    if (layout.empty()) return true;
    layout_ = LayoutLoader::createNode(layout);
    if (!layout_) {
        log("popup %s: its layout %s could not be loaded; it is not shown", name.c_str(), layout.c_str());
        return false;
    }
    layoutName_ = layout;
    layout_->setPosition(winSize.width / 2, winSize.height / 2);
    addChild(layout_, 0);
    switch (entrance) {
    case Entrance::PopIn: MyUtils::popLayer(layout_); break;
    case Entrance::Fit: layout_->setScale(MyUtils::windowScale()); break;
    case Entrance::Still: break;
    }
    return true;
}

Widget* PopupLayer::onButton(Widget* widget, std::function<void()> fn, Feedback feedback) {
    ButtonWiring::wire(widget, feedback, std::move(fn), [this] { return !closing_; });
    return widget;
}

Widget* PopupLayer::wireNamed(const std::string& name, std::function<void()> fn, Feedback feedback) {
    auto* widget = find<Widget>(name);
    if (!widget) {
        log("popup %s: no button named %s", getName().c_str(), name.c_str());
        return nullptr;
    }
    return onButton(widget, std::move(fn), feedback);
}

void PopupLayer::close() {
    if (closing_) return;
    // Set before popOut, which may finish at once, so that neither closed() nor a button can start
    // a second closing.
    closing_ = true;
    popOut([this] { finishClose(); });
}

void PopupLayer::finishClose() {
    // A popOut that calls done twice must not run closed() or the removal again.
    if (finished_) return;
    finished_ = true;
    closed();
    removeFromParent();
}

void PopupLayer::popOut(std::function<void()> done) {
    if (!layout_) {
        done();
        return;
    }
    if (bgSprite) bgSprite->runAction(FadeTo::create(0.1f, 0));
    layout_->runAction(Sequence::create({MyUtils::hideLayer(closeDelay), Call::create(std::move(done))}));
}
