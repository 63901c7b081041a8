#pragma once
// The tutorials on the engine clock: a level built on its level layer from a
// level number (the tutorial fixtures of tests/fixtures/tutorial come before
// the game's own levels), what overlay is on screen and what it says, and a
// player that closes each step as a player would: the pair swapped as the
// hand shows it, the cell tapped with the tool, the tool button tapped, the
// bubble and the goal spotlight tapped away.
#include "LevelStartFixture.h"
#include "core/MyLabel.h"
#include "engine/ClippingNode.h"
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace test {

class TutorialTest : public LevelStartTest {
public:
    // What a tutorial step shows.
    enum class Kind { None, Picture, Hand, Bubble, ToolSpot, GoalSpot };

    struct Seen {
        Kind kind = Kind::None;
        std::string content;  // the picture or the text
        int step = 0;         // gradeStep while it is shown
        bool showing = false; // gradeShowing while it is shown
    };

protected:
    void SetUp() override {
        LevelStartTest::SetUp();
        useLevels(fixtures());
        for (int t = 0; t < 3; ++t) eng::Store::instance().setBool("grade_tool_" + std::to_string(t), false);
    }

    static std::string fixtures() { return std::string(ZK_TEST_FIXTURES) + "/tutorial"; }
    // Levels are found in `dir`/map first, then in the game's own.
    static void useLevels(const std::string& dir) { eng::Files::instance().setSearchPaths({dir, ZK_TEST_RES}); }

    // Level `n` (map/map<n>.tmx) on its level layer, run until play begins
    // (5.2 s after the build): the frame in which the first step, or the tool
    // gift, comes; `shownAt` is its time, from which that frame's actions count.
    GameKernel* open(int n) { return started(build("", n)); }
    GameKernel* started(GameKernel* k) {
        if (!k) return nullptr;
        EXPECT_TRUE(runUntil([&] { return shown(k) != Kind::None || k->canTouch || k->getChildByName("grade_gift"); },
                             kStartOfPlay + 1));
        shownAt = stage().now();
        return k;
    }
    static constexpr double kStartOfPlay = 5.25;
    double shownAt = 0;
    // The frame that took the last tap's touch-down (what it showed counts from there).
    double touchedAt = 0;

    static ::testing::AssertionResult near(const eng::Vec2& a, const eng::Vec2& b) {
        if (std::abs(a.x - b.x) < 0.01f && std::abs(a.y - b.y) < 0.01f) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ") is not (" << b.x << ", " << b.y << ")";
    }

    // The text of the guide's card under `card`, or "".
    static std::string textOn(eng::Node* card) {
        if (!card) return "";
        for (eng::Node* c : card->getChildren())
            if (auto* label = dynamic_cast<MyLabel*>(c)) return label->getText();
        return "";
    }
    // The overlay on screen, and what it shows.
    static Kind shown(GameKernel* k, std::string* content = nullptr) {
        std::string dummy;
        std::string& out = content ? *content : dummy;
        out.clear();
        if (eng::Node* card = k->boardLayer->getChildByName("grade_bg")) {
            auto* sprite = dynamic_cast<eng::Sprite*>(card);
            if (sprite && sprite->getImageName() == "grade/grade_bg3.png") {
                for (eng::Node* c : card->getChildren())
                    if (auto* picture = dynamic_cast<eng::Sprite*>(c)) out = picture->getImageName();
                return Kind::Picture;
            }
            out = textOn(card);
            return Kind::Hand;
        }
        if (eng::Node* card = k->boardLayer->getChildByName("grade_card")) {
            out = textOn(card);
            return Kind::Bubble;
        }
        if (k->getChildByName("grade_cicle")) {
            if (eng::Node* clip = k->getChildByName("grade_clip")) out = textOn(clip->getChildByName("grade_bg"));
            return Kind::ToolSpot;
        }
        if (k->getChildByName("grade_spot")) {
            out = textOn(k->getChildByName("grade_card"));
            return Kind::GoalSpot;
        }
        return Kind::None;
    }

    // The cells of the mask at `index` with a value of at least `least`, rows from the bottom.
    static std::vector<std::pair<int, int>> cells(GameKernel* k, int index, int least) {
        std::vector<std::pair<int, int>> out;
        for (int r = 0; r < k->rows; ++r)
            for (int c = 0; c < k->cols; ++c)
                if (k->gradeMasks[c][r][index] >= least) out.emplace_back(c, r);
        return out;
    }
    // The tool a level's tutorial gives: 0, 1, 2, or -1.
    static int toolOf(int level) { return level == 19 ? 0 : level == 24 ? 1 : level == 36 ? 2 : -1; }

    // A tap at a screen point, or on the centre of a node.
    void tapAt(float x, float y) {
        auto& in = eng::Input::instance();
        in.touchBegan(x, y);
        frames(1);
        touchedAt = stage().now();
        in.touchEnded(x, y);
        frames(1);
    }
    void tapNode(eng::Node* n) {
        ASSERT_NE(n, nullptr);
        eng::Rect box = n->getBoundingBox();
        eng::Vec2 at = n->getParent()->convertToWorldSpace({box.getMidX(), box.getMidY()});
        tapAt(at.x, at.y);
    }

    // Waits for the next step: true when one is on screen, false when the
    // board takes moves (or the level has ended) with none.
    bool nextStep(GameKernel* k, double limit = 30) {
        runUntil([&] { return shown(k) != Kind::None || k->canTouch || k->gameOver || k->flowTookOver; }, limit);
        return shown(k) != Kind::None;
    }

    // Closes the step on screen as a player would. A hand step's move must be
    // valid (it costs a move); the board is then left to settle.
    void close(GameKernel* k) {
        const Kind kind = shown(k);
        SCOPED_TRACE("closing step " + std::to_string(k->gradeStep));
        if (kind == Kind::Bubble) {
            tapAt(100, 100);
        } else if (kind == Kind::GoalSpot) {
            ASSERT_TRUE(runUntil([&] { return k->getChildByName("grade_prompt")->isVisible(); }, 1));
            tapAt(100, 100);
        } else if (kind == Kind::ToolSpot) {
            int t = toolOf(k->level);
            ASSERT_GE(t, 0);
            tapNode(k->toolButtons[t]);
            EXPECT_EQ(k->selectedTool, t) << "the tool is not selected";
        } else if (kind == Kind::Picture || kind == Kind::Hand) {
            ASSERT_TRUE(runUntil([&] { return k->canTouch; }, 10)) << "the board never took the move";
            auto pair = cells(k, k->gradeIndex(), 2);
            if (pair.size() == 1) {
                ASSERT_NE(k->selectedTool, -1) << "a tap step with no tool selected";
                tapCell(k, pair[0].first, pair[0].second);
                EXPECT_EQ(shown(k), Kind::None) << "the tool did not close the step";
            } else {
                ASSERT_EQ(pair.size(), 2u);
                // The hand stands on the pair cell in the highest row, its leftmost.
                auto hand = pair[0];
                for (auto p : pair)
                    if (p.second > hand.second || (p.second == hand.second && p.first < hand.first)) hand = p;
                auto other = pair[0] == hand ? pair[1] : pair[0];
                int moves = k->moves;
                drag(k, hand.first, hand.second, other.first - hand.first, other.second - hand.second);
                ASSERT_FALSE(k->canTouch) << "the drag made no swap";
                // The swap's end closes the step.
                ASSERT_TRUE(runUntil([&] { return shown(k) == Kind::None; }, 1)) << "the swap did not close the step";
                ASSERT_TRUE(runUntil([&] { return k->canTouch || k->gameOver || k->flowTookOver; }, 60))
                    << "the board did not settle";
                EXPECT_EQ(k->moves, moves - 1) << "the pair's swap is no valid move";
            }
        }
    }

    // Plays the level's tutorial to its end; `onStep` sees every step as it
    // comes, before it is closed. The steps in the order they came.
    std::vector<Seen> playTutorial(GameKernel* k, const std::function<void(const Seen&)>& onStep = nullptr) {
        std::vector<Seen> seen;
        for (int i = 0; i < 8 && nextStep(k); ++i) {
            Seen s;
            s.kind = shown(k, &s.content);
            s.step = k->gradeStep;
            s.showing = k->gradeShowing;
            seen.push_back(s);
            if (onStep) onStep(s);
            close(k);
            if (::testing::Test::HasFatalFailure()) break;
        }
        return seen;
    }
};

} // namespace test
