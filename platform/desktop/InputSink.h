#pragma once
#include "engine/KeyListener.h"
#include <string>

namespace desktop {

// Where the window sends the player's input, in design points (origin bottom
// left, y up). The game's sink is the engine's Input; tests put their own.
class InputSink {
public:
    virtual ~InputSink() = default;
    virtual void touchBegan(float x, float y) = 0;
    virtual void touchMoved(float x, float y) = 0;
    virtual void touchEnded(float x, float y) = 0;
    virtual void touchCancelled(float x, float y) = 0;
    virtual void keyReleased(eng::KeyCode key) = 0;
    virtual void textInput(const std::string& text) = 0;
};

// Into the engine's Input, which runs the listeners in the next frame's input phase.
class EngineInputSink : public InputSink {
public:
    void touchBegan(float x, float y) override;
    void touchMoved(float x, float y) override;
    void touchEnded(float x, float y) override;
    void touchCancelled(float x, float y) override;
    void keyReleased(eng::KeyCode key) override;
    void textInput(const std::string& text) override;
};

} // namespace desktop
