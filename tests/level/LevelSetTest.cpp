// The shipped level set: every map of res/map loads without a fault, starts
// with a move to make and can reach each of its goals; the tutorial levels
// hold, step by step and on every seed, the cells their steps light and the
// moves they ask for; the level configuration counts the levels and marks
// about one level in ten hard, never a tutorial level.
#include "board/TurnFixture.h"
#include "board/MoveSearch.h"
#include "core/MyUtils.h"
#include "core/TargetUtils.h"
#include "engine/Files.h"
#include "engine/Random.h"
#include "engine/Store.h"
#include <set>
#include <sstream>

namespace {

// The levels whose tutorial the level file lays out by hand.
const std::set<int> kTutorialLevels = {1,  2,  3,  4,  5,  8,  10,  12,  15,  19,  24,  25,
                                       30, 36, 46, 47, 53, 76, 121, 136, 160, 215, 262, 301};

// A log line the level loader writes about a fault of the level file.
bool levelFault(const std::string& line) {
    for (const char* part : {"board:", "tilemap:", "goal", "only the first", "large obstacle"})
        if (line.find(part) != std::string::npos) return true;
    return false;
}

class ShippedLevels : public test::TurnTest {
protected:
    void SetUp() override {
        TurnTest::SetUp();
        eng::Files::instance().setSearchPaths({ZK_TEST_RES});  // the game's own levels
        TargetUtils::getInstance()->initXml();
    }

public:
    // What the board holds (or brings) of a goal; -1 when more keep coming.
    static int supply(GameKernel* k, int code) {
        int n = 0;
        bool endless = false;
        std::set<int> groups;
        for (int c = 0; c < k->cols; ++c) {
            for (int r = 0; r < k->rows; ++r) {
                if (k->holes[c][r] < 0) continue;
                Floor* f = k->floors[c][r];
                Obstacle* o = k->obstacles[c][r];
                BaseBox* b = k->boxes[c][r];
                bool box = b && b->type == 10 && b->kind == 0;
                if (code / 10 == 3 && f && f->kind == code % 10) ++n;
                if (code / 10 == 4 && o && o->kind == 0 && o->type == code % 10) ++n;
                if (code / 10 == 5 && k->orangeGroups[c][r] && k->orangeImages[c][r] / 10 == code % 10)
                    groups.insert(k->orangeGroups[c][r]);
                if (code / 10 == 9 && o && o->kind == 4 && o->type == code % 10) ++n;
                if (code == 83 && k->bigObsGroups[c][r]) groups.insert(k->bigObsGroups[c][r]);
                if (code == 84 && b && b->type == 10 && b->kind == 2) ++n;
                if (code == 21 && box) ++n;
                if (code == 86 && b && b->type == 10 && b->kind == 4) ++n;
                // what keeps coming
                if (code == 31 && o && o->kind == 3 && o->type == 9) endless = true;
                if (code == 61 && o && o->kind == 1 && o->type == 1) endless = true;
                if (code == 62 && o && o->kind == 1 && o->type == 2) endless = true;
                if (code == 81 && o && o->kind == 2) endless = true;
                if (code == 70 && ((b && b->type == 9 && b->kind == 1) || k->sugarBgs[c][r] || (o && o->kind == 6)))
                    endless = true;
                if (code == 21 && ((o && o->kind == 7) || k->ranseColors[c][r] == 10)) endless = true;
                if (code / 10 == 1 && ((o && o->kind == 3 && o->type == code % 10) || k->ranseColors[c][r] == code % 10))
                    endless = true;
                if (code / 10 == 4 && code % 10 >= 5 && k->hasGrow) endless = endless || n > 0;
                if (code == 82 && k->ranseColors[c][r] >= 11) endless = true;
            }
        }
        if (code / 10 == 5 || code == 83) n = int(groups.size());
        if (code / 10 == 1 && GameKernel::ProbType[code % 10 - 1] > 0) endless = true;
        if (code == 21 && GameKernel::ProbType[9] % 100 > 0) endless = true;
        if (code == 70 && k->sugarChance > 0) endless = true;
        if (code == 86 && k->coinChance > 0) endless = true;
        if (code == 82) endless = true;  // every level can make line beams
        return endless ? -1 : n;
    }
};

TEST_F(ShippedLevels, EveryMapLoadsStartsWithAMoveAndCanReachItsGoals) {
    const int levels = TargetUtils::Max_Levels;
    ASSERT_EQ(levels, 320);
    for (int level = 1; level <= levels; ++level) {
        for (int seed : {1, 2, 3}) {
            SCOPED_TRACE("level " + std::to_string(level) + " seed " + std::to_string(seed));
            eng::Random::instance().seed(seed);
            clearLog();
            GameKernel* k = loadLevel(level);
            if (!k) {
                ADD_FAILURE() << "the level does not load";
                continue;
            }
            for (auto& line : logLines()) EXPECT_FALSE(levelFault(line)) << line;
            EXPECT_TRUE(k->cols >= 5 && k->cols <= 9 && k->rows >= 5 && k->rows <= 11) << k->cols << "x" << k->rows;
            EXPECT_EQ(k->mode, 1);
            EXPECT_GE(k->moves, 10);
            EXPECT_TRUE(k->starScores[0] > 0 && k->starScores[0] < k->starScores[1] &&
                        k->starScores[1] < k->starScores[2]);
            EXPECT_TRUE(k->targetCount >= 1 && k->targetCount <= 4) << k->targetCount;
            for (int i = 0; i < k->targetCount; ++i) {
                int code = k->targets[i].code, count = k->targets[i].num;
                EXPECT_GT(count, 0) << "goal " << code;
                EXPECT_FALSE(MyUtils::getNameByTarget(code).empty()) << "goal " << code << " has no icon";
                int held = supply(k, code);
                EXPECT_TRUE(held < 0 || held >= count)
                    << "goal " << code << ":" << count << " but the board holds " << held;
            }
            // The start: no match standing, and a swap that matches.
            EXPECT_FALSE(k->matchAll(false));
            EXPECT_TRUE(MoveSearch::hasValidMove(*k));
            k->removeFromParent();
            frames(1);
        }
    }
}

// One step of a level's tutorial: the mask index it uses and what it asks.
enum class Ask {
    Look,   // lit cells only, the step is tapped away
    Down,   // a vertical pair: the upper gem moves down
    Right,  // a horizontal pair: the left gem moves right
    Tap,    // one cell for an in-level tool
};
struct Step {
    int index;
    Ask ask;
    // What every lit cell holds (Look), or what the tool's cell is (Tap):
    // "milk", "crate", "cage", "ice", "bubble", "ink", "bottle", "dye",
    // "gem" (a plain gem), "cross" (its row and column lit too); "" nothing asked.
    std::string lit = "";
};
struct Tutorial {
    int level;
    std::vector<Step> steps;
};

// The steps of the tutorial table, in the order they come, with the mask
// index each step uses.
const std::vector<Tutorial> kTutorials = {
    {1, {{1, Ask::Down}}},
    {2, {{1, Ask::Down}}},
    {3, {{1, Ask::Down}}},
    {4, {{1, Ask::Down}}},
    {5, {{1, Ask::Down}}},
    {8, {{2, Ask::Down}}},
    {10, {{1, Ask::Right}}},
    {12, {{1, Ask::Look, "milk"}, {2, Ask::Right}}},
    {15, {{1, Ask::Look, "crate"}, {2, Ask::Down}}},
    {19, {{2, Ask::Tap, "gem"}}},
    {24, {{2, Ask::Tap, "cross"}}},
    {25, {{1, Ask::Look, "cage"}, {2, Ask::Down}}},
    {30, {{1, Ask::Look, "ice"}}},
    {36, {{2, Ask::Tap, "gem"}}},
    {46, {{1, Ask::Look, "bubble"}, {2, Ask::Down}}},
    {47, {{2, Ask::Down}}},
    {53, {{1, Ask::Down}, {2, Ask::Down}}},
    {76, {{1, Ask::Look, "ink"}, {2, Ask::Down}, {3, Ask::Look, "ink"}}},
    {121, {{1, Ask::Look, "bottle"}, {2, Ask::Right}, {3, Ask::Right}, {4, Ask::Right}}},
    {136, {{1, Ask::Look, "dye"}}},
    {160, {{1, Ask::Look, "bottle"}, {2, Ask::Right}, {3, Ask::Right}, {4, Ask::Right}}},
    {215, {{1, Ask::Look, "dye"}}},
    {262, {{1, Ask::Look, "dye"}}},
    {301, {{1, Ask::Look, "bottle"}, {2, Ask::Right}, {3, Ask::Down}, {4, Ask::Down}}},
};

bool holds(GameKernel* k, int c, int r, const std::string& what) {
    Obstacle* o = k->obstacles[c][r];
    BaseBox* b = k->boxes[c][r];
    if (what == "milk") return o && o->kind == 1 && o->type == 2;
    if (what == "crate") return o && o->kind == 0 && o->type == 1;
    if (what == "ink") return o && o->kind == 0 && o->type == 6;
    if (what == "bottle") return o && (o->kind == 3 || o->kind == 6);
    if (what == "cage") return k->cages[c][r] != nullptr;
    if (what == "bubble") return k->paopaos[c][r] != nullptr;
    if (what == "ice") return k->floors[c][r] && k->floors[c][r]->kind == 5 && k->orangeGroups[c][r] > 0;
    if (what == "dye") return k->ranseColors[c][r] > 0;
    if (what == "gem") return b && b->type >= 1 && b->type <= 8 && b->special == 0;
    return true;
}

class TutorialLevels : public ShippedLevels {
protected:
    void SetUp() override {
        ShippedLevels::SetUp();
        // The layouts are checked here with the moves played by hand: no tutorial covers them.
        for (int level : kTutorialLevels) eng::Store::instance().setBool("grade_" + std::to_string(level), true);
    }

public:
    // The board drawn in text, top row first, for a failing step.
    static std::string picture(GameKernel* k, int index) {
        std::ostringstream out;
        for (int r = k->rows - 1; r >= 0; --r) {
            for (int c = 0; c < k->cols; ++c) {
                BaseBox* b = k->boxes[c][r];
                char piece = k->holes[c][r] < 0 ? ' ' : k->obstacles[c][r] ? 'O' : !b ? '.'
                             : b->special ? '*' : b->type >= 1 && b->type <= 9 ? char('0' + b->type) : 'x';
                int mask = k->gradeMasks[c][r][index];
                out << (mask >= 2 ? '[' : mask == 1 ? '(' : ' ') << piece << (mask >= 2 ? ']' : mask == 1 ? ')' : ' ');
            }
            out << "\n";
        }
        return out.str();
    }

    // Checks one step on the board as it stands and, for a move, plays it.
    void runStep(GameKernel* k, const Step& step) {
        std::vector<std::pair<int, int>> lit, pair;
        for (int r = 0; r < k->rows; ++r)
            for (int c = 0; c < k->cols; ++c) {
                int v = k->gradeMasks[c][r][step.index];
                if (v >= 1) lit.push_back({c, r});
                if (v >= 2) pair.push_back({c, r});
            }
        SCOPED_TRACE("mask index " + std::to_string(step.index) + "\n" + picture(k, step.index));
        ASSERT_FALSE(lit.empty()) << "the step lights no cell";
        if (step.ask == Ask::Look) {
            EXPECT_TRUE(pair.empty()) << "a step that is tapped away has no pair cells";
            // It lights exactly the cells that hold what it tells of.
            for (int r = 0; r < k->rows; ++r)
                for (int c = 0; c < k->cols; ++c)
                    EXPECT_EQ(k->gradeMasks[c][r][step.index] >= 1, holds(k, c, r, step.lit))
                        << step.lit << " at " << c << "," << r;
            return;
        }
        if (step.ask == Ask::Tap) {
            ASSERT_EQ(pair.size(), 1u) << "a tool step has one cell to tap";
            auto [c, r] = pair[0];
            EXPECT_NE(k->boxes[c][r], nullptr) << "nothing to tap";
            if (step.lit == "cross") {
                for (int cc = 0; cc < k->cols; ++cc)
                    if (k->holes[cc][r] == 0) {
                        EXPECT_GE(k->gradeMasks[cc][r][step.index], 1) << cc << "," << r;
                    }
                for (int rr = 0; rr < k->rows; ++rr)
                    if (k->holes[c][rr] == 0) {
                        EXPECT_GE(k->gradeMasks[c][rr][step.index], 1) << c << "," << rr;
                    }
            } else {
                EXPECT_TRUE(holds(k, c, r, step.lit)) << step.lit;
            }
            return;
        }
        ASSERT_EQ(pair.size(), 2u) << "a move step has two pair cells";
        // The hand stands on the pair cell in the highest row, the leftmost there.
        auto hand = pair[0];
        for (auto p : pair)
            if (p.second > hand.second || (p.second == hand.second && p.first < hand.first)) hand = p;
        auto other = pair[0] == hand ? pair[1] : pair[0];
        int dc = step.ask == Ask::Right ? 1 : 0, dr = step.ask == Ask::Down ? -1 : 0;
        ASSERT_EQ(other, std::make_pair(hand.first + dc, hand.second + dr))
            << "the pair does not lie as the gesture shows it";
        BaseBox* a = k->boxes[hand.first][hand.second];
        BaseBox* b = k->boxes[other.first][other.second];
        ASSERT_TRUE(MoveSearch::freeAt(*k, hand.first, hand.second) && MoveSearch::freeAt(*k, other.first, other.second))
            << "a pair cell holds no piece that can be swapped";
        ASSERT_TRUE(MoveSearch::trySwap(*k, a, b, 1)) << "the pair's swap makes no match";
        int moves = k->moves;
        drag(k, hand.first, hand.second, dc, dr);
        ASSERT_FALSE(k->canTouch) << "the drag made no swap";
        ASSERT_TRUE(runUntil([&] { return k->canTouch || k->flowTookOver || k->gameOver; }, 60))
            << "the board did not settle";
        EXPECT_EQ(k->moves, moves - 1) << "the swap cost no move";
    }
};

// The charge of the level's first bottle, -1 when it has none.
int bottleCharge(GameKernel* k) {
    for (int c = 0; c < k->cols; ++c)
        for (int r = 0; r < k->rows; ++r)
            if (holds(k, c, r, "bottle")) return k->obstacles[c][r]->level;
    return -1;
}

int inkCells(GameKernel* k) {
    int n = 0;
    for (int c = 0; c < k->cols; ++c)
        for (int r = 0; r < k->rows; ++r) n += holds(k, c, r, "ink");
    return n;
}

TEST_F(TutorialLevels, EveryStepFindsItsCellsAndItsMoveOnEverySeed) {
    for (const Tutorial& t : kTutorials) {
        for (int seed = 1; seed <= 6; ++seed) {
            SCOPED_TRACE("level " + std::to_string(t.level) + " seed " + std::to_string(seed));
            eng::Random::instance().seed(seed);
            GameKernel* k = level(t.level);
            if (!k) continue;
            int ink = inkCells(k);
            int moved = 0;
            const int landings = effectsPlayed("music/luodi.mp3");
            for (const Step& step : t.steps) {
                runStep(k, step);
                if (HasFatalFailure()) break;
                if (step.ask == Ask::Down || step.ask == Ask::Right) ++moved;
                if (bottleCharge(k) < 0) continue;
                // every taught move hits the bottles once; the third arms them and they throw
                if (moved < 3) {
                    EXPECT_EQ(bottleCharge(k), moved + 1) << "after move " << moved;
                }
                EXPECT_EQ(effectsPlayed("music/luodi.mp3") > landings, moved == 3) << "after move " << moved;
            }
            if (t.level == 53) {
                for (int i = 0; i < k->targetCount; ++i)
                    if (k->targets[i].code == 70) {
                        EXPECT_LT(k->targetLeft[i], k->targets[i].num) << "no coated gem collected";
                    }
            }
            if (t.level == 76) {
                EXPECT_EQ(inkCells(k), ink + 1) << "the ink did not spread once";
            }
            k->removeFromParent();
            frames(1);
        }
    }
}

TEST_F(ShippedLevels, AboutOneLevelInTenIsHardAndNoneOfThemTeaches) {
    const auto& hard = TargetUtils::getInstance()->getHardList();
    const int levels = TargetUtils::Max_Levels;
    EXPECT_GE(int(hard.size()), levels / 12);
    EXPECT_LE(int(hard.size()), levels / 8);
    std::set<int> seen;
    for (auto& piece : hard) {
        int level = std::atoi(piece.c_str());
        EXPECT_TRUE(level >= 1 && level <= levels) << piece;
        EXPECT_EQ(kTutorialLevels.count(level), 0u) << "tutorial level " << level << " is hard";
        EXPECT_TRUE(seen.insert(level).second) << "hard twice: " << level;
    }
}

} // namespace
