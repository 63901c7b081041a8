#pragma once
// Move search on a board grid (see BoardGrid.h): the special-swap rule, the
// trial swap of two neighbours rated by what it would match, the scan for a
// good enough swap (valid-move test, hint, computer move) and the reshuffle's
// arrangement. The grid needs `tipMarks` besides the board-grid members.
#include "board/BoardGrid.h"
#include "board/MatchRules.h"
#include "engine/Random.h"
#include <vector>

class MoveSearch {
public:
    // Two neighbouring cells whose pieces a swap would exchange; `a` is the
    // piece the player moves.
    struct Swap {
        int colA = -1, rowA = -1, colB = -1, rowB = -1;
        bool found() const { return colA >= 0; }
    };

    // A piece whose cell has neither a cage nor a bubble.
    template <BoardGrid G>
    static bool freeAt(const G& g, int col, int row) {
        return col >= 0 && row >= 0 && col < g.cols && row < g.rows && g.boxes[col][row] && !g.cages[col][row] &&
               !g.paopaos[col][row];
    }

    // The special-swap rule: is the swap of a (the piece moved) with b valid
    // because of a special? With apply, the special that fires gets mark 3.
    template <BoardGrid G, class B>
    static bool specialSwap(G& g, B* a, B* b, bool apply) {
        if (!a || !b || g.paopaos[a->col][a->row] || g.paopaos[b->col][b->row]) return false;
        B* fires = nullptr;
        if (a->special >= 1 && a->special <= 3) fires = a;
        else if (a->special == 4) fires = b->type < 10 ? a : nullptr;
        else if (b->special >= 1 && b->special <= 3) fires = b;
        else if (b->special == 4) fires = a->type < 10 ? b : nullptr;
        if (!fires) return false;
        if (apply) g.clearMarks[fires->col][fires->row] = ClearMark::Clear;
        return true;
    }

    // Exchanges two pieces' cells, columns and rows at once.
    template <BoardGrid G, class B>
    static void exchange(G& g, B* a, B* b) {
        int ac = a->col, ar = a->row;
        a->col = b->col;
        a->row = b->row;
        b->col = ac;
        b->row = ar;
        g.boxes[a->col][a->row] = a;
        g.boxes[b->col][b->row] = b;
    }

    // Whether a 2x2 square of the cell's piece exists; with mark its three
    // other cells get prediction mark 2.
    template <BoardGrid G>
    static bool tipSquare(G& g, int col, int row, bool mark) {
        if (!MatchRules::matchable(g, col, row)) return false;
        int type = g.boxes[col][row]->type, kind = g.boxes[col][row]->kind;
        static constexpr int corners[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
        for (auto& k : corners) {
            int dx = k[0], dy = k[1];
            if (MatchRules::sameAt(g, col, row + dy, type, kind) && MatchRules::sameAt(g, col + dx, row, type, kind) &&
                MatchRules::sameAt(g, col + dx, row + dy, type, kind)) {
                if (mark) {
                    g.tipMarks[col][row + dy] = 2;
                    g.tipMarks[col + dx][row] = 2;
                    g.tipMarks[col + dx][row + dy] = 2;
                }
                return true;
            }
        }
        return false;
    }

    // The rating of a cell as it stands: -1 no piece, 0 no match, 1 a run of
    // exactly three, 2 a run of four, a square or runs both ways, 3 a run of
    // five or more. Writes the prediction marks of what it would clear.
    template <BoardGrid G>
    static int rateCell(G& g, int col, int row) {
        if (!g.boxes[col][row]) return -1;
        int e = MatchRules::matchX(g, col, row, false);
        int f = MatchRules::matchY(g, col, row, false);
        bool square = MatchRules::matchSquare(g, col, row, false);
        if (!square && e <= 2 && f <= 2) return 0;
        if (e >= 3) markWalk(g, col, row, 1, 0);
        if (f >= 3) markWalk(g, col, row, 0, 1);
        if (square) tipSquare(g, col, row, true);
        if (e >= 5 || f >= 5) return 3;
        if (square || e == 4 || f == 4 || (e >= 3 && f >= 3)) return 2;
        return 1;
    }

    // The trial swap: is the swap of a with b good enough for the rating? The
    // pieces are back in their cells afterwards; a failed trial clears every
    // prediction mark.
    template <BoardGrid G, class B>
    static bool trySwap(G& g, B* a, B* b, int minRating) {
        if (!a || !b) return false;
        if (specialSwap(g, a, b, false)) return true;
        exchange(g, a, b);
        int ra = rateCell(g, a->col, a->row);
        int rb = rateCell(g, b->col, b->row);
        bool good = ra >= minRating || rb >= minRating || (a->special == 4 && b->type <= 9) ||
                    (b->special == 4 && a->type <= 9) || (a->special && b->special);
        if (!good) clearTipMarks(g);
        exchange(g, a, b);
        return good;
    }

    // The first good enough swap in board order (rows from the bottom, each
    // row from the left; for one piece its right neighbour before the upper).
    template <BoardGrid G>
    static Swap findSwap(G& g, int minRating) {
        for (int r = 0; r < g.rows; ++r) {
            for (int c = 0; c < g.cols; ++c) {
                if (!freeAt(g, c, r)) continue;
                if (c + 1 < g.cols && open(g, c + 1, r) && trySwap(g, g.boxes[c][r], g.boxes[c + 1][r], minRating))
                    return {c, r, c + 1, r};
                if (r + 1 < g.rows && open(g, c, r + 1) && trySwap(g, g.boxes[c][r], g.boxes[c][r + 1], minRating))
                    return {c, r, c, r + 1};
            }
        }
        return {};
    }

    // The valid-move test: some swap of neighbouring free pieces matches or is
    // a valid special swap.
    template <BoardGrid G>
    static bool hasValidMove(G& g) {
        return findSwap(g, 1).found();
    }

    // The swap the hint shows: the first of rating 2 or more, else the first
    // of rating 1; none when no swap matches.
    template <BoardGrid G>
    static Swap hintSwap(G& g) {
        Swap s = findSwap(g, 2);
        return s.found() ? s : findSwap(g, 1);
    }

    template <BoardGrid G>
    static void clearTipMarks(G& g) {
        for (int c = 0; c < kMaxCols; ++c)
            for (int r = 0; r < kMaxRows; ++r) g.tipMarks[c][r] = 0;
    }

    // The reshuffle's arrangement: the cells whose pieces may move, in board
    // order (idle, a plain piece of type 8 or less, no special, no cage, no
    // bubble, and not held back by `held(col, row)`), paired off at random and
    // exchanged; with an odd count one stays. Returns the exchanged pairs.
    template <BoardGrid G, class Held>
    static std::vector<Swap> shuffle(G& g, Held held) {
        struct Cell {
            int col, row;
        };
        std::vector<Cell> cells;
        for (int r = 0; r < g.rows; ++r)
            for (int c = 0; c < g.cols; ++c) {
                auto* b = g.boxes[c][r];
                if (b && g.clearMarks[c][r] <= ClearMark::Idle && b->type <= 8 && b->special == 0 && !g.cages[c][r] &&
                    !g.paopaos[c][r] && !held(c, r))
                    cells.push_back({c, r});
            }
        std::vector<Swap> pairs;
        while (!cells.empty()) {
            Cell first = cells.front();
            cells.erase(cells.begin());
            if (cells.empty()) break;
            size_t pick = size_t(eng::rand()) % cells.size();
            Cell other = cells[pick];
            cells.erase(cells.begin() + long(pick));
            exchange(g, g.boxes[first.col][first.row], g.boxes[other.col][other.row]);
            pairs.push_back({first.col, first.row, other.col, other.row});
        }
        return pairs;
    }

private:
    // A neighbour the scan may swap with: on the board, neither cage nor bubble.
    template <BoardGrid G>
    static bool open(const G& g, int col, int row) {
        return !g.cages[col][row] && !g.paopaos[col][row];
    }

    // Prediction marks along a run through the cell: the same type, no bubble.
    template <BoardGrid G>
    static void markWalk(G& g, int col, int row, int dx, int dy) {
        int type = g.boxes[col][row]->type;
        for (int dir : {-1, 1}) {
            for (int c = col + dir * dx, r = row + dir * dy;
                 c >= 0 && r >= 0 && c < g.cols && r < g.rows && g.boxes[c][r] && g.boxes[c][r]->type == type &&
                 !g.paopaos[c][r];
                 c += dir * dx, r += dir * dy)
                g.tipMarks[c][r] = 2;
        }
    }
};
