#pragma once
// Match detection on a board grid (see BoardGrid.h): runs along a row or a
// column, the 2x2 square, the swap rule, the cascade rule, and the small
// marking operations the effects share. Every operation with `apply` only
// answers when it is false and also writes clear marks when it is true.
//
// Marks (BoardCodes.h): clearMarks ClearMark, blockerMarks BlockerMark;
// clearSteps = the stagger step of the cell's hit (step x 0.06 s).
#include "board/BoardGrid.h"
#include <initializer_list>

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
        for (auto& k : kCorners) {
            int dx = k[0], dy = k[1];
            if (sameAt(g, col, row + dy, type, kind) && sameAt(g, col + dx, row, type, kind) &&
                sameAt(g, col + dx, row + dy, type, kind)) {
                if (apply) {
                    g.clearMarks[col][row + dy] = ClearMark::Clear;
                    g.clearMarks[col + dx][row] = ClearMark::Clear;
                    g.clearMarks[col + dx][row + dy] = ClearMark::Clear;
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
        if (b->type == 9) own = ClearMark::Clear;
        else if (x >= 5 || y >= 5) own = ClearMark::ColourBomb;
        else if (x >= 3 && y >= 3) own = ClearMark::Bomb;
        else if (x >= 4) own = ClearMark::ColumnBeam;
        else if (y >= 4) own = ClearMark::RowBeam;
        else if (s) own = ClearMark::ClearStrike;
        else own = ClearMark::Clear;
        return true;
    }

    // ---- the cascade rule

    // The whole board after a refill: columns from the left, rows from the
    // bottom. Probe: true at the first cell that matches. Apply: marks every
    // match and answers false.
    template <BoardGrid G>
    static bool matchAll(G& g, bool apply) {
        for (int c = 0; c < g.cols; ++c)
            for (int r = 0; r < g.rows; ++r)
                if (g.boxes[c][r] && matchAuto(g, c, r, apply) && !apply) return true;
        return false;
    }

    // One cell of the cascade rule. The first cell of a run visited (the
    // leftmost, or the lowest) places the special's mark at a fixed place in
    // the run; the later cells of the run find it and take mark 3.
    template <BoardGrid G>
    static bool matchAuto(G& g, int col, int row, bool apply) {
        auto* b = g.boxes[col][row];
        if (!b || g.paopaos[col][row] || b->type >= 10) return false;
        int h = runLength(g, col, row, 1, 0);
        int v = runLength(g, col, row, 0, 1);
        bool s = matchSquare(g, col, row, false);
        if (h < 3 && v < 3 && !s) return false;
        if (!apply) return true;
        int& own = g.clearMarks[col][row];
        if (b->type == 9) {
            own = ClearMark::Clear;
        } else if (h >= 5) {
            if (!matchAutoX(g, col, row)) {
                own = ClearMark::Clear;
                setMark(g, col + 2, row, ClearMark::ColourBomb);
            }
        } else if (v >= 5) {
            if (!matchAutoY(g, col, row)) {
                own = ClearMark::Clear;
                setMark(g, col, row + 2, ClearMark::ColourBomb);
            }
        } else if (h >= 3 && v >= 3) {
            if (!matchAutoY(g, col, row) && !matchAutoX(g, col, row)) own = ClearMark::Bomb;
        } else if (h == 4) {
            if (!matchAutoX(g, col, row)) {
                own = ClearMark::Clear;
                setMark(g, col + 1, row, ClearMark::ColumnBeam);
            }
        } else if (v == 4) {
            if (!matchAutoY(g, col, row)) {
                own = ClearMark::Clear;
                setMark(g, col, row + 2, ClearMark::RowBeam);
            }
        } else if (s) {
            own = matchAutoSquare(g, col, row) ? ClearMark::Clear : ClearMark::ClearStrike;
        } else {
            own = ClearMark::Clear;
        }
        return true;
    }

    // Whether the row through the cell already carries a special's mark: true
    // when the cell's own mark is 4 or more, or (giving the cell mark 3) when a
    // cell of the same type along the row has a mark above 3.
    template <BoardGrid G>
    static bool matchAutoX(G& g, int col, int row) {
        return autoLine(g, col, row, 1, 0);
    }
    template <BoardGrid G>
    static bool matchAutoY(G& g, int col, int row) {
        return autoLine(g, col, row, 0, 1);
    }

    // Whether a 2x2 square of the cell's type through the cell already has a
    // marked partner (mark above 2); kinds and bubbles are not compared.
    template <BoardGrid G>
    static bool matchAutoSquare(G& g, int col, int row) {
        auto* b = g.boxes[col][row];
        if (!b) return false;
        int type = b->type;
        auto same = [&](int c, int r) { return onBoard(g, c, r) && g.boxes[c][r] && g.boxes[c][r]->type == type; };
        for (auto& k : kCorners) {
            int dx = k[0], dy = k[1];
            if (!same(col, row + dy) || !same(col + dx, row) || !same(col + dx, row + dy)) continue;
            if (g.clearMarks[col][row + dy] >= ClearMark::Clear || g.clearMarks[col + dx][row] >= ClearMark::Clear ||
                g.clearMarks[col + dx][row + dy] >= ClearMark::Clear)
                return true;
        }
        return false;
    }

    // The cascade rule's marks for one shape: 0 square, 1 vertical four,
    // 2 horizontal four, 3 crossing runs, 4 vertical five, 5 horizontal five.
    template <BoardGrid G>
    static void buildEff(G& g, int col, int row, int shape) {
        int& own = g.clearMarks[col][row];
        switch (shape) {
        case 0: own = matchAutoSquare(g, col, row) ? ClearMark::Clear : ClearMark::ClearStrike; break;
        case 1:
            if (!matchAutoY(g, col, row)) {
                own = ClearMark::Clear;
                setMark(g, col, row + 2, ClearMark::RowBeam);
            }
            break;
        case 2:
            if (!matchAutoX(g, col, row)) {
                own = ClearMark::Clear;
                setMark(g, col + 1, row, ClearMark::ColumnBeam);
            }
            break;
        case 3:
            if (!matchAutoY(g, col, row) && !matchAutoX(g, col, row)) own = ClearMark::Bomb;
            break;
        case 4:
            if (!matchAutoY(g, col, row)) {
                own = ClearMark::Clear;
                setMark(g, col, row + 2, ClearMark::ColourBomb);
            }
            break;
        case 5:
            if (!matchAutoX(g, col, row)) {
                own = ClearMark::Clear;
                setMark(g, col + 2, row, ClearMark::ColourBomb);
            }
            break;
        default: break;
        }
    }

    // ---- shared marking operations

    template <BoardGrid G>
    static bool onBoard(const G& g, int col, int row) {
        return col >= 0 && row >= 0 && col < g.cols && row < g.rows;
    }

    // A matching piece of that type and kind, without a bubble; false off the board.
    template <BoardGrid G>
    static bool checkSame(const G& g, int col, int row, int type, int kind) {
        return type >= 0 && type <= 9 && sameAt(g, col, row, type, kind);
    }

    // On the board and idle.
    template <BoardGrid G>
    static bool checkAvail(const G& g, int col, int row) {
        return onBoard(g, col, row) && g.clearMarks[col][row] == ClearMark::Idle;
    }

    // A cell whose hit goes to its blocker: an obstacle, a bubble or a type-10 piece.
    template <BoardGrid G>
    static bool holdsBlocker(const G& g, int col, int row) {
        return g.obstacles[col][row] || g.paopaos[col][row] || (g.boxes[col][row] && g.boxes[col][row]->type >= 10);
    }

    // How an effect marks a cell it reaches: a blocker cell gets only the
    // blocker hit, any other cell is cleared.
    template <BoardGrid G>
    static void markReached(G& g, int col, int row) {
        if (holdsBlocker(g, col, row)) g.blockerMarks[col][row] = BlockerMark::Hit;
        else g.clearMarks[col][row] = ClearMark::Clear;
    }

    // An idle cell on the board is marked as an effect reaches it, with its stagger step.
    template <BoardGrid G>
    static void markAvail(G& g, int col, int row, int step) {
        if (!checkAvail(g, col, row)) return;
        markReached(g, col, row);
        g.clearSteps[col][row] = step;
    }

    // The hit a cleared cell gives its side neighbours (right, left, up, down):
    // an idle neighbour with a blocker gets the blocker mark.
    template <BoardGrid G>
    static void markObstacle(G& g, int col, int row) {
        static constexpr int sides[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (auto& d : sides) {
            int c = col + d[0], r = row + d[1];
            if (checkAvail(g, c, r) && holdsBlocker(g, c, r)) g.blockerMarks[c][r] = BlockerMark::Hit;
        }
    }

    // The neighbour hits of every cleared cell (rows from the bottom, each from
    // the left); a caged cleared cell gives none.
    template <BoardGrid G>
    static void markObstacle(G& g) {
        for (int r = 0; r < g.rows; ++r)
            for (int c = 0; c < g.cols; ++c)
                if (g.clearMarks[c][r] >= ClearMark::Clear && !g.cages[c][r]) markObstacle(g, c, r);
    }

    // Every clear mark idle and every stagger step 0.
    template <BoardGrid G>
    static void resetStatus(G& g) {
        for (int c = 0; c < kMaxCols; ++c)
            for (int r = 0; r < kMaxRows; ++r) {
                g.clearMarks[c][r] = ClearMark::Idle;
                g.clearSteps[c][r] = 0;
            }
    }

    // ---- questions about the pieces on the board

    template <BoardGrid G>
    static bool hasBoxType(const G& g, int type) {
        return anyPiece(g, [&](auto* b, int, int) { return b->type == type; });
    }
    template <BoardGrid G>
    static bool hasBoxTypeAndKind(const G& g, int type, int kind) {
        return anyPiece(g, [&](auto* b, int, int) { return b->type == type && b->kind == kind; });
    }
    // A piece of the type, without a special, in a cell not being cleared.
    template <BoardGrid G>
    static bool hasBoxTypeAndNoAllSpecial(const G& g, int type) {
        return anyPiece(g, [&](auto* b, int c, int r) {
            return b->type == type && b->special == 0 && g.clearMarks[c][r] <= ClearMark::Idle;
        });
    }

private:
    // (dx, dy) of the corner opposite the cell: below-left, below-right, above-left, above-right
    static constexpr int kCorners[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};

    template <BoardGrid G, class F>
    static bool anyPiece(const G& g, F&& test) {
        for (int c = 0; c < g.cols; ++c)
            for (int r = 0; r < g.rows; ++r)
                if (g.boxes[c][r] && test(g.boxes[c][r], c, r)) return true;
        return false;
    }

    // A mark placed in a run's cell; the cell always lies in the run, but a
    // mark is never written off the board.
    template <BoardGrid G>
    static void setMark(G& g, int col, int row, int mark) {
        if (onBoard(g, col, row)) g.clearMarks[col][row] = mark;
    }

    // The run length as the cascade rule counts it: a special's runs are 1.
    template <BoardGrid G>
    static int runLength(G& g, int col, int row, int dx, int dy) {
        if (g.boxes[col][row]->type < 0) return 1;
        return run(g, col, row, dx, dy, false);
    }

    template <BoardGrid G>
    static bool autoLine(G& g, int col, int row, int dx, int dy) {
        auto* b = g.boxes[col][row];
        if (!b) return false;
        if (g.clearMarks[col][row] >= ClearMark::ClearStrike) return true;
        int type = b->type;
        for (int dir : {-1, 1}) {
            for (int c = col + dir * dx, r = row + dir * dy;
                 onBoard(g, c, r) && g.boxes[c][r] && g.boxes[c][r]->type == type && !g.paopaos[c][r];
                 c += dir * dx, r += dir * dy) {
                if (g.clearMarks[c][r] > ClearMark::Clear) {
                    g.clearMarks[col][row] = ClearMark::Clear;
                    return true;
                }
            }
        }
        return false;
    }

    template <BoardGrid G>
    static int run(G& g, int col, int row, int dx, int dy, bool apply) {
        if (!matchable(g, col, row)) return 0;
        int type = g.boxes[col][row]->type, kind = g.boxes[col][row]->kind;
        int count = 1;
        for (int dir : {-1, 1}) {
            for (int c = col + dir * dx, r = row + dir * dy; sameAt(g, c, r, type, kind);
                 c += dir * dx, r += dir * dy) {
                ++count;
                if (apply) g.clearMarks[c][r] = ClearMark::Clear;
            }
        }
        return count;
    }
};
