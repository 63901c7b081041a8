// Labels, clipping nodes, progress timers and motion streaks.
#include "EngineTest.h"
#include "engine/Actions.h"
#include "engine/BitmapFont.h"
#include "engine/ClippingNode.h"
#include "engine/Files.h"
#include "engine/ImageSizes.h"
#include "engine/Label.h"
#include "engine/MotionStreak.h"
#include "engine/ProgressTimer.h"
#include "engine/Renderer.h"
#include "engine/Sprite.h"

using namespace eng;

namespace {

class TextAndEffects : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Files::instance().addSearchPath(std::string(ZK_TEST_FIXTURES) + "/engine", true);
        // Each manifest line is width, height and name. The sizes expected of the bar and the hole
        // in the tests below come from here.
        ImageSizes::instance().setManifest("100 20 bar.png\n40 40 hole.png\n");
    }
};

TEST_F(TextAndEffects, TrueTypeLabelsMeasureTheirTextAndWrapAtAWidth) {
    // Headless estimate: half the size per character, 1.2 x the size per line.
    auto* l = Label::createWithTTF("abcd", "fonts/PoetsenOne-Regular.ttf", 20);
    EXPECT_EQ(l->getType(), Label::Type::TrueType);
    // Four characters of 10 units each make 40, and one line of 1.2 x 20 makes 24.
    EXPECT_EQ(l->getContentSize(), Size(40, 24));
    EXPECT_EQ(l->getAnchorPoint(), Vec2(0.5f, 0.5f));
    l->setString("abcdefgh");
    EXPECT_EQ(l->getString(), "abcdefgh");
    EXPECT_EQ(l->getContentSize(), Size(80, 24));
    l->setWidth(50);  // wraps into two lines; the width is fixed
    l->setLineHeight(30);
    // The text needs 80 units and gets 50, hence two lines of the 30 set above; the box takes the
    // full 50 even where a line is shorter.
    EXPECT_EQ(l->getContentSize(), Size(50, 60));
    l->setDimensions(50, 100);
    // With a height given as well, the box no longer follows the number of lines.
    EXPECT_EQ(l->getContentSize(), Size(50, 100));
    l->setTextColor(Color4B(1, 2, 3, 4));
    l->enableOutline(Color4B(9, 9, 9, 255), 2);
    EXPECT_EQ(l->getTextColor(), Color4B(1, 2, 3, 4));
    EXPECT_EQ(l->getStyle().outlineWidth, 2);
    // Empty text has no size at all, not the height of one line.
    EXPECT_EQ(Label::createWithSystemFont("", "Arial", 30)->getContentSize(), Size(0, 0));
}

TEST_F(TextAndEffects, BitmapLabelsMeasureWithTheFontsAdvances) {
    auto* l = Label::createWithBMFont("fonts/digits.fnt", "x12");
    EXPECT_EQ(l->getType(), Label::Type::Bitmap);
    // The sum is the advances of x, 1 and 2, and 40 is the height of one line.
    EXPECT_EQ(l->getContentSize(), Size(16 + 14 + 20, 40));
    l->setString("1\n22");
    // The wider line sets the width: 22 is 2 x 20 = 40, and two lines are 80 high.
    EXPECT_EQ(l->getContentSize(), Size(40, 80));
    EXPECT_EQ(l->getFontSize(), 32);
    // A missing font falls back to the estimate, with one log line.
    auto* m = Label::createWithBMFont("fonts/none.fnt", "ab");
    // A second label with the same missing font, so that a repeated log line would be counted
    // below.
    Label::createWithBMFont("fonts/none.fnt", "cd");
    EXPECT_GT(m->getContentSize().width, 0);
    int lines = 0;
    for (auto& s : logLines()) lines += s.find("fonts/none.fnt not found") != std::string::npos;
    EXPECT_EQ(lines, 1);
    // An info line alone does not make a font; parsing gives null.
    EXPECT_EQ(BitmapFont::parse("info size=3\n"), nullptr);
}

// Stands in for a real renderer and turns each call into a short string, so a test can compare the
// whole drawing order at once. The stencil shapes and the last image part are kept in full, for
// checks on their geometry.
struct Recorder : Renderer {
    std::vector<std::string> calls;
    std::vector<StencilShape> shapes;
    ImageDraw last;
    void fillRect(const Affine&, const Size&, Color4B) override { calls.push_back("rect"); }
    void drawImage(const Affine&, const std::string& image, const Size&, Color3B, uint8_t) override {
        calls.push_back("image " + image);
    }
    void drawImagePart(const Affine&, const ImageDraw& d) override {
        calls.push_back("part " + d.image);
        last = d;
    }
    void drawText(const Affine&, const std::string& text, const TextStyle&, const Size&, uint8_t) override {
        calls.push_back("text " + text);
    }
    void pushStencil(const std::vector<StencilShape>& s, float threshold, bool inverted) override {
        shapes = s;
        // std::to_string gives 0.500000 for 0.5; the first three characters are enough for the
        // expected text.
        calls.push_back(std::string("stencil ") + (inverted ? "inverted " : "") + std::to_string(threshold).substr(0, 3));
    }
    void pushClip(const Rect&, bool) override { calls.push_back("clip"); }
    void popClip() override { calls.push_back("pop"); }
};

TEST_F(TextAndEffects, AClippingNodeRunsItsStencilAndClipsItsChildrenToIt) {
    auto* hole = Sprite::create("hole.png");
    hole->setPosition(100, 100);
    // The stencil is handed to the clip and is not added as a child, so it shapes the clipping but
    // is not drawn itself.
    auto* clip = ClippingNode::create(hole);
    clip->setInverted(true);
    clip->setAlphaThreshold(0.5f);
    clip->setPosition(10, 0);
    clip->addChild(Label::createWithTTF("hi", "f.ttf", 10));
    scene()->addChild(clip);
    hole->runAction(ScaleTo::create(0.5f, 2));
    seconds(0.5);
    EXPECT_FLOAT_EQ(hole->getScale(), 2);  // the stencil's actions run with the clip

    Recorder r;
    stage().visit(r);
    // The order matters: the stencil has to be in place before the child is drawn and taken off
    // afterwards.
    EXPECT_EQ(r.calls, (std::vector<std::string>{"stencil inverted 0.5", "text hi", "pop"}));
    ASSERT_EQ(r.shapes.size(), 1u);
    EXPECT_EQ(r.shapes[0].image, "hole.png");
    // 40 x 40 scaled by 2 around (100, 100) in the clip, which stands at x = 10.
    EXPECT_EQ(r.shapes[0].transform.applyRect(r.shapes[0].dest), Rect(70, 60, 80, 80));

    // Out of the tree the stencil waits too.
    clip->retain();
    clip->removeFromParent();
    hole->runAction(ScaleTo::create(0.1f, 1));
    seconds(0.2);
    // The action lasts 0.1 s and had 0.2 s to finish; the scale stays at 2 because the stencil is
    // paused with its clip.
    EXPECT_FLOAT_EQ(hole->getScale(), 2);
    clip->release();
}

TEST_F(TextAndEffects, AClippingNodeWithoutAStencilShowsAllOnlyWhenInverted) {
    auto* clip = ClippingNode::create();
    clip->addChild(Label::createWithTTF("hi", "f.ttf", 10));
    scene()->addChild(clip);
    Recorder r;
    stage().visit(r);
    // Without a stencil nothing lies inside it, so the plain clip draws no child and pushes no
    // stencil either.
    EXPECT_TRUE(r.calls.empty());
    clip->setInverted(true);
    stage().visit(r);
    // Inverted, everything lies outside the absent stencil: the child is drawn with no clipping
    // around it.
    EXPECT_EQ(r.calls, std::vector<std::string>{"text hi"});
}

TEST_F(TextAndEffects, ProgressTimersKeepTheirPercentageAndShowTheirShareOfTheBar) {
    auto* bar = ProgressTimer::create(Sprite::create("bar.png"));
    bar->setType(ProgressTimer::Type::Bar);
    bar->setMidpoint({0, 0.5f});
    bar->setBarChangeRate({1, 0});
    EXPECT_EQ(bar->getContentSize(), Size(100, 20));
    scene()->addChild(bar);
    bar->setPercentage(140);
    // A percentage above 100 is held at 100.
    EXPECT_EQ(bar->getPercentage(), 100);
    bar->setPercentage(0);
    bar->runAction(ProgressTo::create(1, 40));
    seconds(1);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 40);
    // The midpoint at x = 0 fixes the left edge and the rate (1, 0) lets only the width change, so
    // 40 percent is the left 0.4 at full height.
    EXPECT_EQ(bar->barFraction(), Rect(0, 0, 0.4f, 1));
    Recorder r;
    stage().visit(r);
    EXPECT_EQ(r.calls, std::vector<std::string>{"part bar.png"});
    EXPECT_EQ(r.last.dest, Rect(0, 0, 40, 20));
    // Source and destination shrink together, to 40 of 100 units, so the bar is cut off and not
    // squeezed.
    EXPECT_EQ(r.last.source, Rect(0, 0, 40, 20));

    // Growing from the right edge, upwards, around the middle.
    bar->setMidpoint({1, 0});
    bar->setBarChangeRate({1, 1});
    bar->setPercentage(50);
    // Both directions now change by half. The midpoint (1, 0) holds the right and lower edges, so
    // x starts at 1 - 0.5 = 0.5 and y stays 0.
    EXPECT_EQ(bar->barFraction(), Rect(0.5f, 0, 0.5f, 0.5f));
}

TEST_F(TextAndEffects, AMotionStreakKeepsAFadingTrailOfWhereItWent) {
    auto* s = MotionStreak::create(0.5f, 1, 30, Color3B::white(), "streak.png");
    s->setBlendFunc(BlendFunc::additive());
    scene()->addChild(s);
    s->runAction(MoveBy::create(0.25f, {100, 0}));
    seconds(0.25);
    size_t moving = s->getPointCount();
    // The move takes 15 frames; ten points are asked for, so the test does not hang on the exact
    // number kept.
    EXPECT_GE(moving, 10u);
    seconds(1);  // standing still: old points fade away, one stays
    EXPECT_EQ(s->getPointCount(), 1u);
    s->reset();
    // Unlike the fading, a reset drops the last point too.
    EXPECT_EQ(s->getPointCount(), 0u);
}

} // namespace
