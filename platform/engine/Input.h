#pragma once
#include "KeyListener.h"
#include "Ref.h"
#include "Touch.h"
#include "TouchListener.h"
#include <functional>
#include <string>
#include <vector>

namespace eng {

class Node;

// Touches and keys. The window (and the tests) call the event functions; each
// queues its event into the stage's input phase, so both go the same path and
// handlers run at the start of the next frame.
//
// Touch listeners are asked one after another while nobody swallows:
// fixed-priority listeners below 0 first (lowest first), then the listeners of
// nodes from the one drawn on top to the one drawn first, then fixed-priority
// listeners of 0 and above. A node's listeners are skipped while the node or
// one of its ancestors is invisible, or while it is out of the running tree.
// One touch at a time: a new touch while one is down cancels the old one.
class Input {
public:
    static Input& instance();

    // ---- events, in design points (origin bottom left, y up)
    void touchBegan(float x, float y);
    void touchMoved(float x, float y);
    void touchEnded(float x, float y);
    void touchCancelled(float x, float y);
    void keyReleased(KeyCode key);
    // Text typed while a text field has the focus (UTF-8).
    void textInput(const std::string& text);

    // ---- listeners (retained until removed or until their node is destroyed)
    void addTouchListener(TouchListener* listener, Node* node);
    void addTouchListener(TouchListener* listener, int fixedPriority);
    void addKeyListener(KeyListener* listener, Node* node);
    void removeListener(Ref* listener);
    // Drops every listener of the node (nodes call this when they are destroyed).
    void removeListenersFor(const Node* node);
    size_t listenerCount() const;
    // Whether an enabled touch listener is registered for the node.
    bool hasTouchListener(const Node* node) const;

    // ---- text focus: one text field at a time receives typed text and the
    // Backspace and Enter keys.
    using TextFn = std::function<void(const std::string&)>;
    using KeyFn = std::function<void(KeyCode)>;
    void setTextFocus(Node* owner, TextFn onText, KeyFn onKey);
    void clearTextFocus(const Node* owner);
    Node* getTextFocus() const { return focus_; }

    // Whether a touch is down right now.
    bool isTouchDown() const { return down_; }
    // Forgets every listener, the touch and the focus.
    void reset();

private:
    Input() = default;
    void dispatchBegan(Vec2 p);
    void dispatchMoved(Vec2 p);
    void dispatchEnded(Vec2 p, bool cancelled);
    void dispatchKey(KeyCode key);
    void dispatchText(const std::string& text);
    // Listeners in the order they are asked for a new touch.
    std::vector<RefPtr<TouchListener>> touchOrder() const;
    static bool active(const TouchListener* l);
    static bool nodeReachable(const Node* n);
    void purge();

    std::vector<RefPtr<TouchListener>> touchListeners_;
    std::vector<RefPtr<KeyListener>> keyListeners_;
    std::vector<RefPtr<TouchListener>> claimed_;
    Touch touch_;
    bool down_ = false;
    int nextTouchId_ = 0;
    Node* focus_ = nullptr;
    TextFn focusText_;
    KeyFn focusKey_;
};

} // namespace eng
