#pragma once
#include "engine/Node.h"
#include <string>

namespace eng { class Label; }

// A text node that can retype its text, one byte per frame.
class MyLabel : public eng::Node {
public:
    static MyLabel* create(const std::string& text);
    explicit MyLabel(std::string text) : text_(std::move(text)) {}
    bool init() override;

    // Empties the shown text, plays the typing sound and reveals the text again
    // from where the count of shown bytes stands.
    void typeType();
    void update(float dt) override;

    const std::string& getText() const { return text_; }
    eng::Label* getLabel() const { return label_; }
    size_t getShownCount() const { return shown_; }

private:
    std::string text_;
    eng::Label* label_ = nullptr;
    size_t shown_ = 0;
};
