/*
 * Hands each touch, key release and piece of text unchanged to the engine's one Input object. It
 * keeps no state and converts nothing, so positions must already be in design points on arrival.
 */
#include "InputSink.h"
#include "engine/Input.h"

namespace desktop {

void EngineInputSink::touchBegan(float x, float y) { eng::Input::instance().touchBegan(x, y); }
void EngineInputSink::touchMoved(float x, float y) { eng::Input::instance().touchMoved(x, y); }
void EngineInputSink::touchEnded(float x, float y) { eng::Input::instance().touchEnded(x, y); }
void EngineInputSink::touchCancelled(float x, float y) { eng::Input::instance().touchCancelled(x, y); }
void EngineInputSink::keyReleased(eng::KeyCode key) { eng::Input::instance().keyReleased(key); }
void EngineInputSink::textInput(const std::string& text) { eng::Input::instance().textInput(text); }

} // namespace desktop
