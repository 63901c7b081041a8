#pragma once
#include "Ref.h"
#include <functional>

namespace eng {

class Node;

// Keys the game reacts to. Back is the phone's back key (Escape in the window);
// Backspace and Enter serve text fields.
enum class KeyCode { Back, Backspace, Enter };

// Hears key releases while its node is in the running tree and visible.
class KeyListener : public Ref {
public:
    static KeyListener* create();
    bool init() { return true; }

    std::function<void(KeyCode)> onKeyReleased;

    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    Node* getNode() const { return node_; }
    bool isRegistered() const { return registered_; }

private:
    friend class Input;
    Node* node_ = nullptr;
    bool enabled_ = true;
    bool registered_ = false;
};

} // namespace eng
