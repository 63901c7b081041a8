#pragma once
// A bare board of values with the board controller's member names, so the
// rules (BoardGrid.h) run on it without any node. For tests and benchmarks.
//
// CellGrid::parse reads a board from lines of text, top row first; tokens are
// separated by spaces, one per cell:
//   .        empty playable cell          #      not part of the board (hole -1)
//   o        an obstacle, no piece        3      a piece of type 3, kind 0
//   9k1      type 9, kind 1 (a sugar box) s2     a special (type -1): 1 row beam,
//                                                2 column beam, 3 bomb, 4 colour bomb
// and after a piece, any of:  p a bubble over it, c a cage, f a floor under it,
// o an obstacle in the cell.  Example: "1 1 2p s4 # ."
#include "board/BoardGrid.h"
#include "board/FillRules.h"
#include "engine/Geometry.h"
#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

class CellGrid {
public:
    struct Box {
        int col = 0, row = 0, type = 0, special = 0, level = 1, kind = 0;
        bool sugared = false;
        std::vector<eng::Vec2> fallPath;
    };
    struct Blocker {
        int level = 1, type = 0, kind = 0;
    };

    CellGrid(int cols = kMaxCols, int rows = kMaxRows);
    CellGrid(const CellGrid&) = delete;
    CellGrid& operator=(const CellGrid&) = delete;
    CellGrid(CellGrid&&) = default;
    CellGrid& operator=(CellGrid&&) = default;

    // Lines top row first; every line must have the same number of tokens.
    // An unknown token is an empty cell (tests keep to the tokens above).
    static CellGrid parse(std::initializer_list<std::string> lines);
    // The same notation back, top row first, one line per row.
    std::string toText() const;

    Box* putBox(int col, int row, int type, int kind = 0, int special = 0);
    Blocker* putBlocker(Blocker* (&grid)[kMaxCols][kMaxRows], int col, int row, int type = 0,
                        int kind = 0, int level = 1);

    // Hooks of the start fill: new random pieces come from `probType`.
    Box* newRandomBox(int col, int row);
    void placeNewBox(int, int) {}
    // Hook of the refill: the new piece of a spawn cell (a value, as the board
    // controller would make it).
    Box* makeSpawnBox(int col, int row, const FillRules::Spawn& spawn);

    int cols = kMaxCols, rows = kMaxRows;
    Box* boxes[kMaxCols][kMaxRows] = {};
    Blocker* floors[kMaxCols][kMaxRows] = {};
    Blocker* obstacles[kMaxCols][kMaxRows] = {};
    Blocker* cages[kMaxCols][kMaxRows] = {};
    Blocker* paopaos[kMaxCols][kMaxRows] = {};
    int clearMarks[kMaxCols][kMaxRows];
    int blockerMarks[kMaxCols][kMaxRows];
    int clearSteps[kMaxCols][kMaxRows] = {};
    int holes[kMaxCols][kMaxRows] = {};
    int tpHoleIn[kMaxCols][kMaxRows] = {};
    eng::Vec2 tpHoleOut[20];
    int onlyKinds[kMaxCols][kMaxRows] = {};
    std::string dropQueues[kMaxCols][kMaxRows];
    // Spawn weights of types 1 to 10, as GameKernel::ProbType.
    int probType[10] = {15, 0, 15, 15, 15, 0, 15, 0, 0, 0};
    // Refill state, as the board controller's.
    int spawnCounts[kMaxCols] = {};
    bool harvesting = false;
    int sugarChance = 0, eggChance = 0, coinChance = 0;
    // Prediction marks of the move search.
    int tipMarks[kMaxCols][kMaxRows] = {};

private:
    std::deque<Box> boxStore_;
    std::deque<Blocker> blockerStore_;
};

static_assert(BoardGrid<CellGrid>);
