#pragma once
// Match detection on a board grid (see BoardGrid.h): runs along a row or a
// column, the 2x2 square and the swap rule. Every operation with `apply`
// only answers when it is false and also writes clear marks when it is true.
#include "board/BoardGrid.h"

class MatchRules {
public:
    // Same type and kind, no bubble: the test every walk uses for its partners.
    template <BoardGrid G>
    static bool sameAt(const G& g, int col, int row, int type, int kind) {
        if (col < 0 || row < 0 || col >= g.cols || row >= g.rows) return false;
        auto* b = g.boxes[col][row];
        return b && b->type == type && b->kind == kind && !g.paopaos[col][row];
    }

    // Only pieces of types 0 to 9 take part in matches.
    template <BoardGrid G>
    static bool matchable(const G& g, int col, int row) {
        auto* b = g.boxes[col][row];
        return b && b->type >= 0 && b->type <= 9;
    }

    // Length of the horizontal run through the cell, the cell included.
    template <BoardGrid G>
    static int matchX(G& g, int col, int row, bool apply) {
        return run(g, col, row, 1, 0, apply);
    }

    // Length of the vertical run through the cell, the cell included.
    template <BoardGrid G>
    static int matchY(G& g, int col, int row, bool apply) {
        return run(g, col, row, 0, 1, apply);
    }

    // Whether the cell is part of a 2x2 square; the first square found is taken.
    template <BoardGrid G>
    static bool matchSquare(G& g, int col, int row, bool apply) {
        if (!matchable(g, col, row)) return false;
        int type = g.boxes[col][row]->type, kind = g.boxes[col][row]->kind;
        // (dx, dy) of the corner opposite the cell: below-left, below-right, above-left, above-right
        static constexpr int corners[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
        for (auto& k : corners) {
            int dx = k[0], dy = k[1];
            if (sameAt(g, col, row + dy, type, kind) && sameAt(g, col + dx, row, type, kind) &&
                sameAt(g, col + dx, row + dy, type, kind)) {
                if (apply) {
                    g.clearMarks[col][row + dy] = 3;
                    g.clearMarks[col + dx][row] = 3;
                    g.clearMarks[col + dx][row + dy] = 3;
                }
                return true;
            }
        }
        return false;
    }

    // The swap rule: is the cell part of a line of three or a square? In apply
    // mode the partners get mark 3 and the cell the mark of the special it makes.
    template <BoardGrid G>
    static bool matchItem(G& g, int col, int row, bool apply) {
        auto* b = g.boxes[col][row];
        if (!b || g.paopaos[col][row] || b->type > 9) return false;
        int x = matchX(g, col, row, false);
        int y = matchY(g, col, row, false);
        bool s = matchSquare(g, col, row, false);
        bool matches = x >= 3 || y >= 3 || s;
        if (!apply || !matches) return matches;
        if (x >= 3) matchX(g, col, row, true);
        if (y >= 3) matchY(g, col, row, true);
        if (s) matchSquare(g, col, row, true);
        int& own = g.clearMarks[col][row];
        if (b->type == 9) own = 3;
        else if (x >= 5 || y >= 5) own = 8;
        else if (x >= 3 && y >= 3) own = 7;
        else if (x >= 4) own = 5;
        else if (y >= 4) own = 6;
        else if (s) own = 4;
        else own = 3;
        return true;
    }

private:
    template <BoardGrid G>
    static int run(G& g, int col, int row, int dx, int dy, bool apply) {
        if (!matchable(g, col, row)) return 0;
        int type = g.boxes[col][row]->type, kind = g.boxes[col][row]->kind;
        int count = 1;
        for (int dir : {-1, 1}) {
            for (int c = col + dir * dx, r = row + dir * dy; sameAt(g, c, r, type, kind);
                 c += dir * dx, r += dir * dy) {
                ++count;
                if (apply) g.clearMarks[c][r] = 3;
            }
        }
        return count;
    }
};
