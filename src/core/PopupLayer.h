#pragma once
#include "core/BaseLayer.h"
#include "core/ButtonWiring.h"
#include "core/VideoWatch.h"
#include "engine/ui/LayoutLoader.h"
#include <functional>
#include <string>

namespace eng {
class Button;
} // namespace eng

// What every popup does, once: on top of the backdrop and the swallowed
// touches of BaseLayer, it names its node after the class, loads its layout at
// the window centre and pops it in, wires buttons with their press feedback,
// closes once (pop-out, then closed(), then removal) and takes the rewarded
// videos of its own types. A leaf is only its own behaviour:
//
//     bool LoseLayer::init() {
//         if (!initPopup("LoseLayer", "ui/lose_layer.csb", Entrance::Fit)) return false;
//         watchVideo(9);
//         onButton("Button_1", [this] { retry(); });
//         onButton("Button_2", [this] { toMap(); });
//         return true;
//     }
//     void LoseLayer::videoWatched(VideoType) { retryWithBoosters(); }
class PopupLayer : public BaseLayer {
public:
    using Feedback = ButtonWiring::Feedback;
    // How the layout comes on screen.
    enum class Entrance {
        PopIn,  // the shared pop-in (MyUtils::popLayer)
        Fit,    // at once, scaled by window width / 720 on a narrow window
        Still,  // at once, unscaled
    };

    // Closes the popup: its pop-out runs once, then closed(), then the popup
    // removes itself from its parent. A call while it is closing does nothing,
    // and its buttons no longer act.
    void close();
    bool isClosing() const { return closing_; }

    // The layout's root node (at the window centre), or null when the popup has none.
    eng::Node* getLayout() const { return layout_; }
    // The layout's name as the leaf gave it ("ui/x.csb"), or "".
    const std::string& getLayoutName() const { return layoutName_; }

protected:
    PopupLayer();

    // The popup's own init, first thing in the leaf's: the popup base, the node
    // named `name` (the class name, so that the headless driver finds it), and
    // `layout` ("ui/x.csb", through the layout loader) added at the window
    // centre and brought on as `entrance` says. An empty layout: the leaf
    // builds its widgets in code. False when the base or the layout fails; the
    // popup is then not shown.
    bool initPopup(const std::string& name, const std::string& layout = "", Entrance entrance = Entrance::PopIn);

    // The widget named `name` anywhere below the popup, given the press
    // feedback and `fn` on release (not once the popup is closing); null, with
    // a log line, when there is none. Returns it as T (null when it is a widget
    // of another kind).
    template <class T = eng::Button>
    T* onButton(const std::string& name, std::function<void()> fn, Feedback feedback = Feedback::Popup) {
        return dynamic_cast<T*>(wireNamed(name, std::move(fn), feedback));
    }
    // The same for a widget built in code.
    eng::Widget* onButton(eng::Widget* widget, std::function<void()> fn, Feedback feedback = Feedback::Popup);
    // The node named `name` anywhere below the popup, as T, or null.
    template <class T = eng::Node> T* find(const std::string& name) {
        return dynamic_cast<T*>(eng::LayoutLoader::seekByName(this, name));
    }

    // The pop-out; it must call `done` once when it has finished. By default
    // the backdrop fades out in 0.1 s while the layout runs the shared pop-out
    // (MyUtils::hideLayer with closeDelay); without a layout `done` comes at once.
    virtual void popOut(std::function<void()> done);
    // After the pop-out, just before the popup removes itself.
    virtual void closed() {}
    // The pause at the end of the default pop-out.
    float closeDelay = 0.1f;

    // Takes the rewarded videos of `type` (call in init; several types may be
    // taken): videoWatched(type) runs when one was watched to the end while the
    // popup is in the running tree.
    void watchVideo(VideoType type) { video_.watch(type); }
    // Asks for a rewarded video of `type` for this popup.
    void playVideo(VideoType type) { video_.play(type); }
    virtual void videoWatched(VideoType /*type*/) {}

private:
    eng::Widget* wireNamed(const std::string& name, std::function<void()> fn, Feedback feedback);
    void finishClose();

    eng::Node* layout_ = nullptr;
    std::string layoutName_;
    VideoWatch video_;
    bool closing_ = false;
    bool finished_ = false;
};
