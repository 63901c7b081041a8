#pragma once
// A bare board with the extra members the end-of-turn blocker rules read
// (conveyor paths, sugar floors, dye, bubble generators, ownership tiles and
// the depth of each piece), and hooks that record what the rules ask for and
// change the grid the way the board controller does.
#include "board/CellGrid.h"
#include "board/ThrowRules.h"
#include <string>
#include <vector>

namespace test {

struct BlockerGrid : CellGrid {
    BlockerGrid(CellGrid&& g) : CellGrid(std::move(g)) {
        for (auto& col : ppBgCounters)
            for (int& n : col) n = -1;
        for (auto& col : depths)
            for (int& d : col) d = 5;
    }

    // ---- members of the board controller's that CellGrid does not have
    bool sugarBgs[kMaxCols][kMaxRows] = {};
    int ranseColors[kMaxCols][kMaxRows] = {};
    int ppBgCounters[kMaxCols][kMaxRows];
    Blocker* pkBgs[kMaxCols][kMaxRows] = {};
    eng::Vec2 movePaths[20][81] = {};
    int movePathLength[20] = {};
    int movePathCount = 0;
    // The depth of each cell's piece (5 unless a rule reserved it).
    int depths[kMaxCols][kMaxRows];

    int boxDepth(int c, int r) const { return boxes[c][r] ? depths[c][r] : 0; }

    // Lays path p (counted from 0) over the cells, step 1 first.
    void lay(int p, std::initializer_list<std::pair<int, int>> cells) {
        int s = 0;
        for (auto [c, r] : cells) movePaths[p][s++] = eng::Vec2(float(c), float(r));
        movePathLength[p] = s;
        if (p + 1 > movePathCount) movePathCount = p + 1;
    }

    // ---- hooks of ThrowRules, recorded as "kind@col,row>col,row"
    std::vector<std::string> log;
    static std::string cell(int c, int r) { return std::to_string(c) + "," + std::to_string(r); }

    void chargeThrower(int c, int r) {
        Blocker* o = obstacles[c][r];
        log.push_back("charge@" + cell(c, r));
        o->level = o->level >= 4 ? 1 : o->level + 1;
    }
    void throwAt(int c, int r, int tc, int tr) {
        Blocker* o = obstacles[c][r];
        log.push_back("throw@" + cell(c, r) + ">" + cell(tc, tr));
        if (o->kind == ThrowRules::Popcorn) putBox(tc, tr, 9, 2);
        else if (o->kind == ThrowRules::Bottle && o->type != ThrowRules::kJamType) putBox(tc, tr, o->type);
        depths[tc][tr] = o->kind == ThrowRules::Popcorn || (o->kind == ThrowRules::Bottle && o->type != 9)
                             ? ThrowRules::kThrownDepth
                             : ThrowRules::kChosenDepth;
    }
    void chargeCar(int c, int r) {
        Blocker* o = obstacles[c][r];
        log.push_back("car@" + cell(c, r));
        o->level = o->level >= 2 ? 0 : o->level + 1;
    }
    void throwCarBox(int c, int r, int tc, int tr, bool first) {
        log.push_back(std::string(first ? "first" : "box") + "@" + cell(c, r) + ">" + cell(tc, tr));
        putBox(tc, tr, 10);
        depths[tc][tr] = ThrowRules::kThrownDepth;
    }
};

static_assert(BoardGrid<BlockerGrid>);

} // namespace test
