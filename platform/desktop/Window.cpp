/*
 * Owns the SDL window and its renderer, turns SDL events into touches, keys and text for the sink,
 * and moves the stage on in steps of fixed length. A successful open comes first, and the sink
 * must be set before events are handled. From then on either run drives everything by the real
 * clock, or pump plays a given number of frames. While a video plays, new touches, keys and text
 * are kept from the game.
 */
#include "Window.h"
#include "FramePainter.h"
#include "Screenshot.h"
#include "engine/Log.h"
#include "engine/Stage.h"
#include "engine/WallClock.h"
#include "host/AppLifecycle.h"
#include "host/Host.h"
#include <algorithm>
#include <cstdio>

namespace desktop {

Window::Window() = default;

Window::~Window() { close(); }

// On failure it fills in the error and leaves no window open.
bool Window::open(const Config& config, std::string& error) {
    config_ = config;
    window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.width,
                               config.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    SDL_SetWindowMinimumSize(window_, 90, 160);
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC |
                                                    SDL_RENDERER_TARGETTEXTURE);
    // The fallback has no vsync, so run then paces itself with its own delay.
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        // The SDL error is read before close, whose own SDL calls could replace it.
        error = std::string("cannot draw in the window: ") + SDL_GetError();
        close();
        return false;
    }
    painter_ = std::make_unique<SdlRenderer>(renderer_, fonts_);
    updateFrameSize();
    // Labels measure themselves with the fonts they are drawn with.
    if (!fonts_.resolve("").empty())
        eng::setTextMeasurer([this](const std::string& t, const eng::TextStyle& s) { return fonts_.measure(t, s); });
    return true;
}

// Can be called twice, as the destructor does after an explicit close. The text measurer goes
// first because it holds a pointer to this object, then the painter, which draws through the
// renderer, then the renderer and its window.
void Window::close() {
    if (!window_) return;
    eng::setTextMeasurer(nullptr);
    painter_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    renderer_ = nullptr;
    window_ = nullptr;
}

// Uses the output size in pixels, which is larger than the window size on a high-density screen.
// An empty size is ignored and the stage keeps its last one.
void Window::updateFrameSize() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (w > 0 && h > 0) eng::Stage::instance().setFrameSize(float(w), float(h));
}

// Goes from window units to pixels to design units, and flips y, which the mouse counts from the
// top. With a window of 400 by 800, an output of 800 by 1600 and a scale of 2, the point (100,
// 200) becomes pixel (200, 400) and then (100, 600).
eng::Vec2 Window::toDesign(int x, int y) const {
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    float px = ww > 0 ? float(x) * pw / ww : float(x);
    float py = wh > 0 ? float(y) * ph / wh : float(y);
    float scale = eng::Stage::instance().getFrameScale();
    if (scale <= 0) scale = 1;
    return {px / scale, (float(ph) - py) / scale};
}

bool Window::videoPlaying() const {
    auto& h = host::Host::instance();
    return h.installed() && h.sdk().video().has_value();
}

// Ends an open touch at its last known place, and does nothing when there is none.
void Window::cancelTouch() {
    if (!touchDown_) return;
    touchDown_ = false;
    sink_->touchCancelled(lastTouch_.x, lastTouch_.y);
}

void Window::handleEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT: quit_ = true; break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: updateFrameSize(); break;
        case SDL_WINDOWEVENT_MINIMIZED:
            // The touch is ended before the game is told that it goes to the background.
            cancelTouch();
            host::AppLifecycle::instance().enterBackground();
            break;
        case SDL_WINDOWEVENT_RESTORED: host::AppLifecycle::instance().enterForeground(); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: cancelTouch(); break;
        case SDL_WINDOWEVENT_CLOSE: quit_ = true; break;
        default: break;
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.button != SDL_BUTTON_LEFT || videoPlaying()) break;
        // A second press without a release in between closes the old touch first, so the sink
        // never has two open.
        if (touchDown_) cancelTouch();
        touchDown_ = true;
        lastTouch_ = toDesign(e.button.x, e.button.y);
        sink_->touchBegan(lastTouch_.x, lastTouch_.y);
        break;
    case SDL_MOUSEMOTION:
        if (!touchDown_) break;
        lastTouch_ = toDesign(e.motion.x, e.motion.y);
        sink_->touchMoved(lastTouch_.x, lastTouch_.y);
        break;
    case SDL_MOUSEBUTTONUP:
        // A release after a cancelled touch is dropped, so each touch ends only once.
        if (e.button.button != SDL_BUTTON_LEFT || !touchDown_) break;
        touchDown_ = false;
        lastTouch_ = toDesign(e.button.x, e.button.y);
        sink_->touchEnded(lastTouch_.x, lastTouch_.y);
        break;
    case SDL_KEYUP: {
        SDL_Keycode k = e.key.keysym.sym;
        // Keys act on release. F12 is tested first and so works during a video too; the other keys
        // then go to the video alone.
        if (k == SDLK_F12) {
            saveTimedScreenshot();
        } else if (videoPlaying()) {
            if (k == SDLK_SPACE || k == SDLK_ESCAPE || k == SDLK_s) host::Host::instance().sdk().skipVideo();
        } else if (k == SDLK_ESCAPE || k == SDLK_AC_BACK) {
            sink_->keyReleased(eng::KeyCode::Back);
        } else if (k == SDLK_BACKSPACE) {
            sink_->keyReleased(eng::KeyCode::Backspace);
        } else if (k == SDLK_RETURN || k == SDLK_KP_ENTER) {
            sink_->keyReleased(eng::KeyCode::Enter);
        }
        break;
    }
    case SDL_TEXTINPUT:
        if (!videoPlaying()) sink_->textInput(e.text.text);
        break;
    default: break;
    }
}

void Window::draw() {
    if (painter_) FramePainter::paint(*painter_);
}

// Runs the frames without regard to real time, stops early if the loop is paused, and draws once
// at the end. The video is checked before each frame because the frame before may have started
// one.
void Window::pump(int frames) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handleEvent(e);
    auto& stage = eng::Stage::instance();
    for (int i = 0; i < frames; ++i) {
        // The covering panel takes the finger that was down when a video started.
        if (touchDown_ && videoPlaying()) cancelTouch();
        if (!stage.isLoopRunning()) break;
        stage.frame(stage.getFrameInterval());
        gameSeconds_ += stage.getFrameInterval();
    }
    draw();
}

// Real time is collected in owed and paid out in whole steps: at 60 frames a second, 40 ms give
// two frames and the rest carries over. Returns 1 only when the final screenshot cannot be saved.
int Window::run() {
    auto& stage = eng::Stage::instance();
    const double step = stage.getFrameInterval();
    const Uint64 freq = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    double owed = 0;
    while (!quit_) {
        SDL_Event e;
        bool any = false;
        if (!stage.isLoopRunning()) {
            // In the background: wait for the window to come back, without spinning.
            if (SDL_WaitEventTimeout(&e, 200)) {
                handleEvent(e);
                any = true;
            }
            // Time spent in the background is forgotten, so the game does not have to make up for
            // it.
            last = SDL_GetPerformanceCounter();
            owed = 0;
            if (!any) continue;
        }
        while (SDL_PollEvent(&e)) handleEvent(e);
        if (quit_) break;

        Uint64 now = SDL_GetPerformanceCounter();
        owed += double(now - last) / double(freq);
        last = now;
        // After a stall the game does not race to catch up.
        owed = std::min(owed, step * 8);
        int frames = 0;
        while (owed >= step && frames < 8) {
            if (touchDown_ && videoPlaying()) cancelTouch();
            if (!stage.isLoopRunning()) break;
            stage.frame(step);
            gameSeconds_ += step;
            owed -= step;
            ++frames;
        }
        draw();
        // The small margin absorbs the rounding error of many added steps, which could otherwise
        // cost one frame more.
        bool done = config_.seconds > 0 && gameSeconds_ + 1e-9 >= config_.seconds;
        if (done) {
            quit_ = true;
            // Saved before the frame is presented, while the back buffer still holds what was just
            // drawn.
            if (!config_.finalScreenshot.empty()) {
                std::string error;
                if (!saveScreenshot(config_.finalScreenshot, error)) {
                    std::fprintf(stderr, "zaffrimoke: %s\n", error.c_str());
                    return 1;
                }
            }
            break;
        }
        SDL_RenderPresent(renderer_);
        // Without vsync, rest until the next frame is due.
        double wait = step - owed - double(SDL_GetPerformanceCounter() - last) / double(freq);
        // Whole milliseconds, rounded down: a wait of 5.7 ms sleeps for 5, so the delay asked for
        // never exceeds the time left.
        if (wait > 0.001) SDL_Delay(Uint32(wait * 1000));
    }
    return 0;
}

bool Window::saveScreenshot(const std::string& path, std::string& error) {
    // The namespace is needed, since the method's own name hides the free function.
    return desktop::saveScreenshot(renderer_, path, error);
}

// Returns the path, or an empty string on failure. The name is exact to the second, so two
// pictures taken within one second get the same path.
std::string Window::saveTimedScreenshot() {
    std::tm t = eng::WallClock::instance().local();
    char name[64];
    std::snprintf(name, sizeof name, "zaffrimoke-%04d%02d%02d-%02d%02d%02d.png", t.tm_year + 1900, t.tm_mon + 1,
                  t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    std::string dir = config_.screenshotDir.empty() ? "." : config_.screenshotDir;
    if (dir.back() != '/') dir += '/';
    std::string path = dir + name;
    // Draw afresh: the back buffer is not kept once a frame is shown.
    draw();
    std::string error;
    if (!saveScreenshot(path, error)) {
        eng::log("window: %s", error.c_str());
        return {};
    }
    eng::log("window: picture saved as %s", path.c_str());
    return path;
}

} // namespace desktop
