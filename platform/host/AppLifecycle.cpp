/*
 * Stops and restarts the engine's frame loop around the registered handlers; the flag changes
 * before a handler runs, so a repeated report does nothing.
 */
#include "AppLifecycle.h"
#include "engine/Stage.h"

namespace host {

AppLifecycle& AppLifecycle::instance() {
    static AppLifecycle a;
    return a;
}

void AppLifecycle::enterBackground() {
    if (inBackground_) return;
    inBackground_ = true;
    eng::Stage::instance().stopLoop();
    // The copy stays alive even if the handler registers another one or calls reset().
    if (auto h = background_) h();
}

void AppLifecycle::enterForeground() {
    if (!inBackground_) return;
    inBackground_ = false;
    eng::Stage::instance().startLoop();
    if (auto h = foreground_) h();
}

void AppLifecycle::reset() {
    background_ = nullptr;
    foreground_ = nullptr;
    inBackground_ = false;
}

} // namespace host
