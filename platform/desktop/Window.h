#pragma once
#include "desktop/FontBook.h"
#include "desktop/InputSink.h"
#include "desktop/SdlRenderer.h"
#include "engine/Geometry.h"
#include <SDL.h>
#include <memory>
#include <string>

namespace desktop {

// The desktop window: portrait, resizable, showing the design space scaled to
// its height. The engine clock follows real time, one frame per 1/60 s. The
// mouse is the one finger, Escape the back key; minimising the window sends the
// app to the background and restoring it brings it back; F12 saves a picture.
// While the desktop Java half plays a rewarded video, a panel covers the game
// and Space (or Escape) skips it. Needs a started SdlSession.
class Window {
public:
    struct Config {
        int width = 450, height = 800;
        std::string title = "Zaffrimoke";
        // Game seconds to run before closing by itself; 0: until closed.
        double seconds = 0;
        // Where the last frame is saved when the window closes by itself; empty: nowhere.
        std::string finalScreenshot;
        // Where F12 saves pictures.
        std::string screenshotDir;
    };

    Window();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool open(const Config& config, std::string& error);
    void close();
    bool isOpen() const { return window_ != nullptr; }

    // Runs until the window is closed (or its seconds have passed). Returns the
    // program's exit status: 0, or 1 when the last frame could not be saved.
    int run();
    // One pass without waiting: the pending events, `frames` engine frames, one drawing.
    void pump(int frames);
    void handleEvent(const SDL_Event& e);
    // Draws the frame into the back buffer (not yet shown).
    void draw();
    bool saveScreenshot(const std::string& path, std::string& error);
    // F12: a picture named after the time in the screenshot folder; its path, or empty.
    std::string saveTimedScreenshot();

    void setInputSink(InputSink* sink) { sink_ = sink ? sink : &engineInput_; }
    // A window position (in window coordinates) in design points.
    eng::Vec2 toDesign(int x, int y) const;
    bool quitRequested() const { return quit_; }
    bool touchDown() const { return touchDown_; }

    SDL_Window* sdlWindow() const { return window_; }
    SDL_Renderer* sdlRenderer() const { return renderer_; }

private:
    void updateFrameSize();
    void cancelTouch();
    bool videoPlaying() const;

    Config config_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    FontBook fonts_;
    std::unique_ptr<SdlRenderer> painter_;
    EngineInputSink engineInput_;
    InputSink* sink_ = &engineInput_;
    bool quit_ = false;
    bool touchDown_ = false;
    eng::Vec2 lastTouch_;
    double gameSeconds_ = 0;
};

} // namespace desktop
