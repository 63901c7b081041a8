// String splitting, the level file's value parsers, goal icons and the stock animations.
#include "EngineTest.h"
#include "core/MyUtils.h"
#include "engine/Actions.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Store.h"

using eng::Node;

using Pieces = std::vector<std::string>;

// Only an empty piece at the very end is dropped: "a,b," gives two pieces and "," gives one empty
// piece, while leading and inner empties stay. The separator is matched as a whole string, so the
// four dashes in "a--b----c" are two separators with an empty piece between them. An empty text or
// an empty separator gives no pieces at all.
TEST(Split, PiecesAndEmptyPieces) {
    struct Case { std::string text, sep; Pieces out; } cases[] = {
        {"", ",", {}},
        {"a,b", "", {}},
        {"5", ",", {"5"}},
        {"a,,b", ",", {"a", "", "b"}},
        {",a", ",", {"", "a"}},
        {"a,b,", ",", {"a", "b"}},
        {",,a", ",", {"", "", "a"}},
        {",", ",", {""}},
        {"11:20", ":", {"11", "20"}},
        {"a--b----c", "--", {"a", "b", "", "c"}},
    };
    for (auto& c : cases) EXPECT_EQ(MyUtils::split(c.text, c.sep), c.out) << '"' << c.text << '"';
}

// A goal text is a list of code:count records with commas between them; both functions return the
// number of records.
TEST(Goals, CountAndRecords) {
    EXPECT_EQ(MyUtils::getTargetNum("11:20,31:5"), 2);
    EXPECT_EQ(MyUtils::getTargetNum(""), 0);
    EXPECT_EQ(MyUtils::getTargetNum("11:50"), 1);
    CollectTarget t[4];
    EXPECT_EQ(MyUtils::getTarget("11:20,31:5", t), 2);
    EXPECT_EQ(t[0].code, 11);
    EXPECT_EQ(t[0].num, 20);
    EXPECT_EQ(t[1].code, 31);
    EXPECT_EQ(t[1].num, 5);
    // Numbers read like the C library reads them.
    EXPECT_EQ(MyUtils::getTarget(" 41:3x, -2:+7,abc:", t), 3);
    EXPECT_EQ(t[0].code, 41);
    EXPECT_EQ(t[0].num, 3);
    EXPECT_EQ(t[1].code, -2);
    EXPECT_EQ(t[1].num, 7);
    EXPECT_EQ(t[2].code, 0);
    EXPECT_EQ(t[2].num, 0);
}

// These tests read the log or the store and so need the engine fixture; the purely textual ones
// above run without it.
class Parsing : public test::EngineTest {};

// The record "31" keeps slot 1 with a count of 0. Dropping it would move 12:4 into slot 1 and
// shift the goals behind it.
TEST_F(Parsing, AGoalWithoutCountIsKeptInPlaceWithNone) {
    CollectTarget t[4];
    EXPECT_EQ(MyUtils::getTarget("11:20,31,12:4", t), 3);
    EXPECT_EQ(t[1].code, 31);
    EXPECT_EQ(t[1].num, 0);
    EXPECT_EQ(t[2].code, 12);
    EXPECT_EQ(t[2].num, 4);
    EXPECT_TRUE(logged("has no count"));
}

TEST_F(Parsing, ParsersStopAtTheRoomTheyAreGiven) {
    CollectTarget goals[6];
    // A marker in the first slot past the limit of 4: the array has room for six, so only the
    // limit passed in keeps the fifth record from overwriting it.
    goals[4] = {99, 99};
    EXPECT_EQ(MyUtils::getTarget("11:1,12:2,13:3,14:4,15:5,16:6", goals, MyUtils::kMaxTargets), 4);
    EXPECT_EQ(goals[3].code, 14);
    EXPECT_EQ(goals[4].code, 99);
    EXPECT_TRUE(logged("only the first 4"));

    int weights[12];
    // The same check for weights: twelve values and twelve slots, but a limit of 10, so slot 10
    // must still hold -7.
    std::fill(std::begin(weights), std::end(weights), -7);
    EXPECT_EQ(MyUtils::getShow("1:2:3:4:5:6:7:8:9:10:11:12", weights, MyUtils::kMaxWeights), 10);
    EXPECT_EQ(weights[9], 10);
    EXPECT_EQ(weights[10], -7);

    int stars[4] = {-7, -7, -7, -7};
    EXPECT_EQ(MyUtils::getStar("100:200:300:400", stars, MyUtils::kMaxStars), 3);
    EXPECT_EQ(stars[2], 300);
    EXPECT_EQ(stars[3], -7);

    // The array forms take their room from the array.
    CollectTarget two[2];
    EXPECT_EQ(MyUtils::getTarget("11:1,12:2,13:3", two), 2);
    int three[3];
    EXPECT_EQ(MyUtils::getStar("1:2:3:4:5", three), 3);
}

TEST_F(Parsing, ShowAndStarValues) {
    int w[10] = {};
    EXPECT_EQ(MyUtils::getShow("3:0:1", w), 3);
    EXPECT_EQ(w[0], 3);
    EXPECT_EQ(w[1], 0);
    EXPECT_EQ(w[2], 1);
    EXPECT_EQ(MyUtils::getShow("15:0:15:15:15:0:15:0:0:0", w), 10);
    EXPECT_EQ(w[6], 15);
    // The values 5, 6 and 7 show that an empty text returns 0 and writes nothing, so whatever the
    // caller had in the array stays.
    int s[3] = {5, 6, 7};
    EXPECT_EQ(MyUtils::getStar("", s), 0);
    EXPECT_EQ(s[0], 5);
    EXPECT_EQ(s[2], 7);
    EXPECT_EQ(MyUtils::getStar("1000:2000:3000", s), 3);
    EXPECT_EQ(s[1], 2000);
}

// The tens digit picks the family and the ones digit fills in the name: 47 is family 4 with 7,
// "obstacle_71". Some codes leave the pattern: 32 gives "floor_21" but 33 gives "floor_30", and 60
// shares its picture with 62. Codes without a picture, such as 71, 80 and 85, and the tested ones
// below 10 or above 99 give an empty name, which callers have to expect.
TEST(GoalIcons, ByCode) {
    struct Case { int code; const char* image; } cases[] = {
        {11, "box/box1.png"},       {19, "box/box9.png"},          {10, "box/box0.png"},
        {25, "box/box101.png"},     {33, "box/floor_30.png"},      {32, "box/floor_21.png"},
        {30, "box/floor_01.png"},   {41, "box/obstacle_11.png"},   {47, "box/obstacle_71.png"},
        {52, "box/task_20.png"},    {61, "box/kala.png"},          {62, "box/milk.png"},
        {60, "box/milk.png"},       {70, "box/sugar_target.png"},  {81, "box/popcorn.png"},
        {82, "box/tiao.png"},       {83, "box/bigobs_0.png"},      {84, "box/jelly_1.png"},
        {86, "box/box_coin.png"},   {93, "box/cookie3.png"},       {71, ""},
        {85, ""},                   {80, ""},                      {0, ""},
        {9, ""},                    {100, ""},                     {-11, ""},
    };
    for (auto& c : cases) EXPECT_EQ(MyUtils::getNameByTarget(c.code), c.image) << c.code;
}

// With maxlevel at 4 the sum runs over levels 1 to 3: 3 + 1 + 0 = 4. Level 3 has no entry and
// counts as 0, and an empty store gives 0.
TEST_F(Parsing, AllStarsSumsTheLevelsBelowTheMaximum) {
    auto& s = eng::Store::instance();
    EXPECT_EQ(MyUtils::getAllStars(), 0);
    s.setInt("maxlevel", 4);
    s.setInt("lv-star-1", 3);
    s.setInt("lv-star-2", 1);
    s.setInt("lv-star-4", 9);  // the current level is not counted
    EXPECT_EQ(MyUtils::getAllStars(), 4);
    EXPECT_EQ(MyUtils::intToStr(-42), "-42");
}

class Animations : public test::EngineTest {
protected:
    Node* node() {
        auto* n = Node::create();
        scene()->addChild(n);
        return n;
    }
};

TEST_F(Animations, PopInEndsAtTheWindowScale) {
    // The final scale is the window width over 720, but at most 1: 640 gives about 0.889, while
    // 1080 stays at 1 and does not grow to 1.5.
    struct Case { float width, scale; } cases[] = {{640, 640.f / 720}, {720, 1}, {1080, 1}};
    for (auto& c : cases) {
        stage().setFrameSize(c.width, 1280);
        auto* n = node();
        MyUtils::popLayer(n);
        // popLayer sets these starting values at once, before a frame runs, so the node does not
        // show at full size first.
        EXPECT_EQ(n->getOpacity(), 0);
        EXPECT_EQ(n->getScale(), 0);
        seconds(0.2);
        EXPECT_GT(n->getScale(), 0);
        seconds(0.3);
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u) << c.width;
        EXPECT_NEAR(n->getScale(), c.scale, 1e-4) << c.width;
        EXPECT_EQ(n->getOpacity(), 255);
    }
}

TEST_F(Animations, PopOutLastsItsStepsPlusTheDelay) {
    stage().setFrameSize(640, 1280);
    float s = 640.f / 720;
    auto* n = node();
    bool removed = false;
    // The sequence reaches the call only when hideLayer's action has ended, so the flag marks the
    // moment at which a real caller could remove its node.
    n->runAction(eng::Sequence::create({MyUtils::hideLayer(0.5f), eng::Call::create([&] { removed = true; })}));
    // The steps take 0.3 s and the delay passed in adds 0.5 s, 0.8 s in all. At 0.75 s the node is
    // already shrunk and transparent but the action still runs; at 0.85 s it is over.
    seconds(0.75);
    EXPECT_FALSE(removed);
    EXPECT_NEAR(n->getScale(), 0.5f * s, 1e-3);
    EXPECT_EQ(n->getOpacity(), 0);
    seconds(0.1);
    EXPECT_TRUE(removed);
}

TEST_F(Animations, BannerAppearsAfterADelayAndFadesAway) {
    auto* n = node();
    n->setVisible(false);
    auto* a = MyUtils::showAction();
    // The sum is 1.25 s, of which the first 0.3 s is the wait: the node is still hidden at 0.25 s
    // and visible at 0.35 s. The last check, at 1.35 s, falls after the end.
    EXPECT_NEAR(a->getDuration(), 0.3 + 0.15 * 3 + 0.2 + 0.15 + 0.15, 1e-4);
    n->runAction(a);
    seconds(0.25);
    EXPECT_FALSE(n->isVisible());
    seconds(0.1);
    EXPECT_TRUE(n->isVisible());
    seconds(1.0);
    EXPECT_EQ(n->getOpacity(), 0);
    EXPECT_NEAR(n->getScale(), 0.5f, 1e-3);
}

TEST_F(Animations, BounceInWaitsThenSettlesOnItsScale) {
    auto* a = node();
    auto* b = node();
    // Here 0.5 is the wait in seconds. For tantanAction2 below, the second argument is the wait,
    // none in this case, and the third is the scale to settle on.
    MyUtils::tantanAction(a, 0.5f);
    MyUtils::tantanAction2(b, 0.f, 0.8f);
    EXPECT_EQ(a->getOpacity(), 0);
    EXPECT_EQ(a->getScale(), 0.5f);
    // At 0.45 s the first node is still in its wait while the second has already finished. By 0.85
    // s the first has had 0.35 s to bounce, enough to settle at 1.
    seconds(0.45);
    EXPECT_EQ(a->getOpacity(), 0);
    EXPECT_EQ(a->getScale(), 0.5f);
    EXPECT_EQ(b->getNumberOfRunningActions(), 0u);
    EXPECT_NEAR(b->getScale(), 0.8f, 1e-4);
    EXPECT_EQ(b->getOpacity(), 255);
    seconds(0.4);
    EXPECT_NEAR(a->getScale(), 1.f, 1e-4);
    EXPECT_EQ(a->getOpacity(), 255);
}

TEST_F(Animations, PulsesRunForever) {
    auto* a = node();
    auto* b = node();
    MyUtils::pingchangAction(a);
    MyUtils::pingchangAction2(b);
    // One pulse takes 1.6 s: 0.8 s up to 1.06 and 0.8 s back to 1.
    seconds(0.8);
    EXPECT_NEAR(a->getScale(), 1.06f, 1e-3);
    seconds(0.8);
    EXPECT_NEAR(a->getScale(), 1.f, 1e-3);
    seconds(30);
    // Exactly one action after some 30 s means that the pulse has neither ended nor piled up
    // further actions on the node.
    EXPECT_EQ(a->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(b->getNumberOfRunningActions(), 1u);
}

TEST_F(Animations, TextLabels) {
    auto* grade = MyUtils::gradeLabel("Match three");
    ASSERT_NE(grade, nullptr);
    EXPECT_EQ(grade->getString(), "Match three");
    EXPECT_EQ(grade->getFont(), "fonts/COOPBL.TTF");
    EXPECT_EQ(grade->getFontSize(), 30);
    EXPECT_EQ(grade->getTextColor(), eng::Color4B(125, 60, 22, 255));
    EXPECT_EQ(grade->getDimensions().width, 520);
    // The label is narrowed only across: its 520 wide box covers 494 points at this scale.
    EXPECT_FLOAT_EQ(grade->getScaleX(), 0.95f);
    auto* sys = MyUtils::loadSystemFont("hi", 28);
    ASSERT_NE(sys, nullptr);
    EXPECT_EQ(sys->getType(), eng::Label::Type::System);
    EXPECT_EQ(sys->getFontSize(), 28);
}
