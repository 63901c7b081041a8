#pragma once
#include "core/ButtonWiring.h"
#include "core/VideoWatch.h"
#include "engine/Geometry.h"
#include "engine/Scene.h"
#include "engine/ui/LayoutLoader.h"
#include <functional>
#include <optional>
#include <string>

namespace eng {
class Button;
} // namespace eng
class GameKernel;

// The base of every full-screen layer: the root layer of the level scene, the
// map, the title, the loading screen and the side modes' home screens. It
// names its node after the class, loads its layout, hears the back key, wires
// buttons with their press feedback, takes rewarded videos of its own types,
// and tells core (Screens) what it has: whether it runs a level, its coin bar
// and where flying coins land. A leaf holds only its own behaviour:
//
//     bool Carnival::init() {
//         if (!initScreen("Carnival", "jiannianhua/shouye2.csb")) return false;
//         onButton("Button_2", [this] { play(); });
//         return true;
//     }
class ScreenLayer : public eng::Layer {
public:
    using Feedback = ButtonWiring::Feedback;

    // ---- what the running screen tells core (Screens asks these; a leaf
    // overrides what it has)
    // A level runs on this screen.
    virtual bool isLevel() const { return false; }
    // The bar with the coin counter, lifted above the goods popup; null when none.
    virtual eng::Node* coinBarNode() const { return nullptr; }
    // Whether that bar keeps its touches while it is lifted.
    virtual bool coinBarKeepsTouches() const { return false; }
    // Where flying coins land; nothing: at the top bar's counter (Screens::coinTarget).
    virtual std::optional<eng::Vec2> coinTarget() const { return std::nullopt; }
    // A level is in play here, so a return from the background may pause it.
    virtual bool levelInPlay() const { return false; }
    // The running level's board controller, or null.
    virtual GameKernel* levelBoard() const { return nullptr; }

    // The layout's root node (at the window centre), or null when the screen has none.
    eng::Node* getLayout() const { return layout_; }
    // The layout's name as the leaf gave it ("ui/x.csb"), or "".
    const std::string& getLayoutName() const { return layoutName_; }
    // The window size when the screen was built.
    eng::Size winSize;

protected:
    ScreenLayer();
    ~ScreenLayer() override;

    // The layer's own init: names the node `name` (the class name, so that the
    // headless driver finds it), loads `layout` ("ui/x.csb", through the layout
    // loader) at the window centre unless it is empty, hears the back key and
    // enters Screens. False when the layout cannot be loaded; the screen is
    // then not shown.
    bool initScreen(const std::string& name, const std::string& layout = "");

    // The widget named `name` anywhere below the screen, given the press
    // feedback and `fn` on release; null, with a log line, when there is none.
    // Returns it as T (null when it is a widget of another kind).
    template <class T = eng::Button>
    T* onButton(const std::string& name, std::function<void()> fn, Feedback feedback = Feedback::Screen) {
        return dynamic_cast<T*>(wireNamed(name, std::move(fn), feedback));
    }
    // The same for a widget built in code.
    eng::Widget* onButton(eng::Widget* widget, std::function<void()> fn, Feedback feedback = Feedback::Screen);
    // The node named `name` anywhere below the screen, as T, or null.
    template <class T = eng::Node> T* find(const std::string& name) {
        return dynamic_cast<T*>(eng::LayoutLoader::seekByName(this, name));
    }

    // The back key (Escape on the desktop) was released; nothing by default.
    virtual void backPressed() {}

    // Takes the rewarded videos of `type` (call in init; several types may be
    // taken): videoWatched(type) runs when one was watched to the end while the
    // screen is in the running tree.
    void watchVideo(VideoType type) { video_.watch(type); }
    // Asks for a rewarded video of `type` for this screen.
    void playVideo(VideoType type) { video_.play(type); }
    virtual void videoWatched(VideoType /*type*/) {}

private:
    eng::Widget* wireNamed(const std::string& name, std::function<void()> fn, Feedback feedback);

    eng::Node* layout_ = nullptr;
    std::string layoutName_;
    VideoWatch video_;
};
