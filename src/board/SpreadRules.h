#pragma once
// The blockers that change the pieces around them, on a board grid (see
// BoardGrid.h): sugar floors and sugar boxes that coat pieces, dye cells that
// repaint them, bubble generators that grow bubbles, and spreading obstacles
// that overgrow a neighbour. Needs the grid members sugarBgs, ranseColors and
// ppBgCounters (-1 = no generator) for the steps that read them.
#include "board/BoardGrid.h"
#include <vector>

class SpreadRules {
public:
    struct Cell {
        int col = 0, row = 0;
        bool operator==(const Cell&) const = default;
    };

    template <BoardGrid G>
    static bool onBoard(const G& g, int col, int row) {
        return col >= 0 && row >= 0 && col < g.cols && row < g.rows;
    }

    // A piece of colour 1 to 8 without a special and without a sugar coat.
    template <class B>
    static bool coatable(const B* b) {
        return b && b->type >= 1 && b->type <= 8 && b->special == 0 && !b->sugared;
    }

    // ---- sugar

    // The sugar floors' pieces that get a coat, in column order.
    template <BoardGrid G>
    static std::vector<Cell> sugarFloorTargets(const G& g) {
        std::vector<Cell> out;
        for (int c = 0; c < g.cols; ++c)
            for (int r = 0; r < g.rows; ++r)
                if (g.sugarBgs[c][r] && coatable(g.boxes[c][r])) out.push_back({c, r});
        return out;
    }

    // The neighbours (right, left, up, down) a cleared sugar box at (col, row) coats.
    template <BoardGrid G>
    static std::vector<Cell> sugarBoxTargets(const G& g, int col, int row) {
        static constexpr int sides[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        std::vector<Cell> out;
        for (auto& d : sides) {
            int c = col + d[0], r = row + d[1];
            if (onBoard(g, c, r) && g.clearMarks[c][r] == ClearMark::Idle && coatable(g.boxes[c][r])) out.push_back({c, r});
        }
        return out;
    }

    // ---- dye

    // What a dye cell does to its piece. Every answer but Nothing shows the
    // dye's burst; a special keeps its look when recoloured.
    struct Dye {
        enum What { Nothing, Recolour, Levelled, Special, Unchanged };
        What what = Nothing;
        int value = 0;  // the new type, or the new special
    };

    // Dye colours that make a piece: 1 to 9 a type, 10 a levelled box, 11 to
    // 14 the specials 1 to 4. The level loader refuses the others.
    static bool validDye(int colour) { return colour >= 1 && colour <= 14; }

    // What the dye of (col, row) does now.
    template <BoardGrid G>
    static Dye dyeAt(const G& g, int col, int row) {
        int d = g.ranseColors[col][row];
        auto* b = g.boxes[col][row];
        if (!validDye(d) || !b || b->type > 8 || b->type == d || b->special == 4) return {};
        if (d <= 9) return {Dye::Recolour, d};
        if (d == 10) return b->special == 0 ? Dye{Dye::Levelled, 1} : Dye{Dye::Unchanged, 0};
        if (b->special == d - 10) return {};
        return {Dye::Special, d - 10};
    }

    // ---- bubble generators

    // One step of an uncovered generator whose counter is `counter`.
    struct Generator {
        enum What { Nothing, Warn, Bubble };
        What what = Nothing;
        int counter = 0;  // the counter after the step
    };
    static Generator generatorStep(int counter) {
        if (counter >= 3) return {Generator::Bubble, 0};
        return {counter == 2 ? Generator::Warn : Generator::Nothing, counter + 1};
    }

    // The generators that step now (a covered one waits), in board order.
    template <BoardGrid G>
    static std::vector<Cell> activeGenerators(const G& g) {
        std::vector<Cell> out;
        for (int r = 0; r < g.rows; ++r)
            for (int c = 0; c < g.cols; ++c)
                if (g.ppBgCounters[c][r] >= 0 && !g.paopaos[c][r]) out.push_back({c, r});
        return out;
    }

    // ---- growth

    // A plain obstacle of type 5 or more spreads.
    template <BoardGrid G>
    static bool spreads(const G& g, int col, int row) {
        auto* o = g.obstacles[col][row];
        return o && o->kind == 0 && o->type >= 5;
    }

    // A cell a spreading obstacle may overgrow: idle, a piece of type 7 or
    // lower without a special, no cage.
    template <BoardGrid G>
    static bool canOvergrow(const G& g, int col, int row) {
        if (!onBoard(g, col, row) || g.clearMarks[col][row] != ClearMark::Idle || g.cages[col][row]) return false;
        auto* b = g.boxes[col][row];
        return b && b->special == 0 && b->type <= 7;
    }

    struct Growth {
        bool found = false;
        int fromCol = 0, fromRow = 0;
        int col = 0, row = 0;
        int type = 0;
        int direction = 0;  // 1 right, 2 left, 3 up, 4 down
    };

    // The cell the growth takes: rows from the bottom, each row from the left
    // (leftFirst) or from the right; the first spreading obstacle with a
    // neighbour it may take, tried right, left, up, down.
    template <BoardGrid G>
    static Growth growth(const G& g, bool leftFirst) {
        static constexpr int sides[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (int r = 0; r < g.rows; ++r) {
            for (int i = 0; i < g.cols; ++i) {
                int c = leftFirst ? i : g.cols - 1 - i;
                if (!spreads(g, c, r)) continue;
                for (int d = 0; d < 4; ++d) {
                    int nc = c + sides[d][0], nr = r + sides[d][1];
                    if (canOvergrow(g, nc, nr)) return {true, c, r, nc, nr, g.obstacles[c][r]->type, d + 1};
                }
            }
        }
        return {};
    }
};
