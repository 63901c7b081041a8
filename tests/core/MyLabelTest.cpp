// The typewriter label.
#include "EngineTest.h"
#include "core/MyLabel.h"
#include "engine/Audio.h"
#include "engine/AudioRecorder.h"
#include "engine/Label.h"

// Types a text out byte by byte and checks what the label shows after each frame. The fixture puts
// the label in the running scene, so frames(n) drives its scheduled update. Sound and text both
// start from typeType(), which empties the label; each frame then shows one more byte, until the
// update unschedules itself.
class TypedLabel : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::Audio::instance().setBackend(nullptr);
    }
    MyLabel* make(const std::string& text) {
        auto* l = MyLabel::create(text);
        scene()->addChild(l);
        return l;
    }
    std::string shown(MyLabel* l) { return l->getLabel()->getString(); }
};

TEST_F(TypedLabel, ShowsTheWholeTextInItsStyle) {
    auto* l = make("Collect the jellies");
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(shown(l), "Collect the jellies");
    auto* label = l->getLabel();
    EXPECT_EQ(label->getFont(), "fonts/PoetsenOne-Regular.ttf");
    EXPECT_EQ(label->getFontSize(), 24);
    EXPECT_EQ(label->getTextColor(), eng::Color4B(173, 125, 90, 255));
    EXPECT_EQ(label->getDimensions().width, 360);
    EXPECT_EQ(label->getLineHeight(), 40);
    EXPECT_EQ(label->getPosition(), eng::Vec2(0, 10));
    EXPECT_TRUE(l->isCascadeOpacityEnabled());
    // The count belongs to typing alone: it is 0 here although the whole text shows.
    EXPECT_EQ(l->getShownCount(), 0u);
}

TEST_F(TypedLabel, RetypesOneBytePerFrameThenStops) {
    auto* l = make("abc");
    l->typeType();
    EXPECT_EQ(shown(l), "");
    EXPECT_EQ(eng::Audio::instance().recorder()->effectsPlayed(), std::vector<std::string>{"music/keyborad.mp3"});
    std::vector<std::string> seen;
    for (int i = 0; i < 3; ++i) {
        frames(1);
        seen.push_back(shown(l));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "ab", "abc"}));
    // The third frame shows the last byte but leaves the update scheduled. It takes a fourth
    // frame, with nothing left to show, to end it.
    EXPECT_TRUE(l->isScheduled(eng::Scheduler::kUpdateKey));
    frames(1);
    EXPECT_FALSE(l->isScheduled(eng::Scheduler::kUpdateKey));
    EXPECT_EQ(shown(l), "abc");
}

TEST_F(TypedLabel, RevealsByBytes) {
    auto* l = make("\xC3\xA9x");  // "éx": three bytes
    l->typeType();
    frames(1);
    EXPECT_EQ(shown(l), "\xC3");
    frames(1);
    EXPECT_EQ(shown(l), "\xC3\xA9");
    frames(1);
    EXPECT_EQ(shown(l), "\xC3\xA9x");
}

// typeType() clears the text but keeps the count. After two frames the count is 2, so the next
// frame shows three bytes, "abc", and not "a".
TEST_F(TypedLabel, ASecondTypingResumesFromItsCount) {
    auto* l = make("abcdef");
    l->typeType();
    frames(2);
    EXPECT_EQ(shown(l), "ab");
    l->typeType();
    EXPECT_EQ(shown(l), "");
    frames(1);
    EXPECT_EQ(shown(l), "abc");
    // Ten frames cover the three bytes left and the frame that ends the update.
    frames(10);
    EXPECT_EQ(shown(l), "abcdef");
    // Retyped after it had finished: the text comes back whole instead of staying empty.
    l->typeType();
    frames(1);
    EXPECT_EQ(shown(l), "abcdef");
    EXPECT_FALSE(l->isScheduled(eng::Scheduler::kUpdateKey));
}
