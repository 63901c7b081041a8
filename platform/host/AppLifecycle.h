#pragma once
#include <functional>

namespace host {

// The moments the phone's system tells the app about: it goes to the
// background and it comes back. The front end reports them (minimising and
// restoring the window); the application registers what it does then.
class AppLifecycle {
public:
    using Handler = std::function<void()>;

    static AppLifecycle& instance();

    void onBackground(Handler h) { background_ = std::move(h); }
    void onForeground(Handler h) { foreground_ = std::move(h); }

    // Stops the engine's frame loop, then runs the background handler. Nothing
    // happens when the app is already in the background.
    void enterBackground();
    // Restarts the frame loop, then runs the return handler. Nothing happens
    // unless the app is in the background.
    void enterForeground();
    bool inBackground() const { return inBackground_; }

    // Forgets the handlers and the state.
    void reset();

private:
    Handler background_, foreground_;
    bool inBackground_ = false;
};

} // namespace host
