#pragma once
// Filling the board with pieces, on a board grid (see BoardGrid.h): the
// weighted random draw of a new piece, the start fill of a level, and the
// refill after a clear (straight falls, portals, diagonal slides and the new
// pieces of the spawn cells).
#include "board/BoardGrid.h"
#include "board/MatchRules.h"
#include "engine/Geometry.h"
#include "engine/Random.h"
#include <string>

class FillRules {
public:
    // What a weighted draw gives: the piece type and the level it carries.
    struct Draw {
        int type = 1;
        int level = 1;
    };

    // The level file's default spawn weights ("15:0:15:15:15:0:15:0:0:0"),
    // also used when a level's weights add up to nothing.
    static constexpr int kDefaultWeights[10] = {15, 0, 15, 15, 15, 0, 15, 0, 0, 0};
    // A random piece of the start fill is drawn at most this often; the last
    // draw stays even when it still matches (a level of fewer than three
    // colours cannot avoid it).
    static constexpr int kMaxStartDraws = 100;

    // One weighted draw from the ten entries of a weight table (types 1 to 10;
    // the tenth packs the levelled box's level in its hundreds). Uses eng::rand().
    static Draw drawRandom(const int weights[10]);
    // The weight of each type and the level, as the draw reads the table.
    static void readWeights(const int table[10], int weights[10], int& level);

    // Start fill: cells from the bottom row up, each row from the left. A cell
    // marked 0 by the level file stays empty (its mark goes back to 1); an empty
    // cell without an obstacle gets a random piece, drawn again while the swap
    // rule finds a match through it. Needs the hooks
    //   newRandomBox(col, row)  -> a new random piece, not yet on the board
    //   placeNewBox(col, row)   -> shows the piece now in boxes[col][row]
    // Returns how many cells kept a draw that still matches.
    template <BoardGrid G>
    static int startFill(G& g) {
        int stuck = 0;
        for (int r = 0; r < g.rows; ++r) {
            for (int c = 0; c < g.cols; ++c) {
                if (g.holes[c][r] < 0) continue;
                if (g.clearMarks[c][r] == ClearMark::SetUp) {
                    g.clearMarks[c][r] = ClearMark::Idle;
                    continue;
                }
                if (g.obstacles[c][r] || g.boxes[c][r]) continue;
                for (int draw = 1;; ++draw) {
                    g.boxes[c][r] = g.newRandomBox(c, r);
                    if (!g.boxes[c][r] || !MatchRules::matchItem(g, c, r, false)) break;
                    if (draw >= kMaxStartDraws) {
                        ++stuck;
                        break;
                    }
                }
                if (g.boxes[c][r]) g.placeNewBox(c, r);
                g.clearMarks[c][r] = ClearMark::Idle;
            }
        }
        return stuck;
    }

    // ---- refill

    // What a spawn cell makes. The grid turns it into a piece through its hook
    //   makeSpawnBox(col, row, const Spawn&) -> a new piece, not yet in boxes
    struct Spawn {
        enum What { Random, Plain, Special, SugarBox, Egg, Jelly, Coin, Levelled };
        What what = Random;
        int type = 0;
        int special = 0;
        int level = 1;
    };

    // One refill moves at most this many pieces. A sound board needs far fewer
    // (every move takes a piece at least one row down); a portal whose source
    // lies at or below its target can pass pieces round for ever.
    static constexpr int kMaxRefillMoves = 4 * kMaxCols * kMaxRows * kMaxRows;

    struct RefillResult {
        int moves = 0;       // pieces pulled into a cell
        bool cut = false;    // the bound above stopped the planning
    };

    // A playable cell that wants a piece: no piece, no obstacle, no bubble.
    template <BoardGrid G>
    static bool needsFill(const G& g, int col, int row) {
        return g.holes[col][row] == 0 && !g.boxes[col][row] && !g.obstacles[col][row] && !g.paopaos[col][row];
    }

    // A spawn cell: a playable cell on the top row or right below a -2 hole.
    template <BoardGrid G>
    static bool isSpawnCell(const G& g, int col, int row) {
        if (g.holes[col][row] != 0) return false;
        return row == g.rows - 1 || (row + 1 < g.rows && g.holes[col][row + 1] == -2);
    }

    // What the spawn cell makes now. Takes the last character of its drop queue.
    template <BoardGrid G>
    static Spawn nextSpawn(G& g, int col, int row) {
        Spawn s;
        if (g.harvesting) {
            s.what = Spawn::Plain;
            s.type = eng::rand() % 8 + 1;
            return s;
        }
        std::string& queue = g.dropQueues[col][row];
        if (!queue.empty()) {
            char ch = queue.back();
            queue.pop_back();
            switch (ch) {
            case 'a': return {Spawn::Special, 1, 2, 1};
            case 'b': return {Spawn::Special, 1, 1, 1};
            case 'c': return {Spawn::Special, 1, 3, 1};
            case 'd': return {Spawn::Special, 1, 4, 1};
            default:
                if (ch >= '0' && ch <= '9') return {Spawn::Plain, ch - '0', 0, 1};
                // Not a piece of the queue notation: the cell's own rules decide.
                break;
            }
        }
        int kind = g.onlyKinds[col][row];
        if (kind <= 0) {
            int r = eng::rand() % 100;
            if (r < g.sugarChance) return {Spawn::SugarBox, 9, 0, 1};
            if (r < g.sugarChance + g.eggChance) return {Spawn::Egg, 10, 0, 1};
            if (r < g.sugarChance + g.eggChance + g.coinChance) return {Spawn::Coin, 10, 0, 1};
            return s;
        }
        if (kind >= 11 && kind <= 14) return {Spawn::Special, kind - 10, kind - 10, 1};
        if (kind == 203) return {Spawn::Egg, 10, 0, 1};
        if (kind == 204) return {Spawn::Jelly, 10, 0, 1};
        if (kind == 205) return {Spawn::Coin, 10, 0, 1};
        if (kind <= 100) return {Spawn::Levelled, kind, 0, 0};
        return {Spawn::Levelled, 10, 0, kind % 10};
    }

    // The new piece of a spawn cell, unless the cell holds one: it stands in
    // the cell above, waits for the pieces made before it in this column and
    // drops into the cell.
    template <BoardGrid G>
    static void addNewBox(G& g, int col, int row) {
        if (g.boxes[col][row]) return;
        auto* b = g.makeSpawnBox(col, row, nextSpawn(g, col, row));
        if (!b) return;
        b->col = col;
        b->row = row;
        int& waits = g.spawnCounts[col];
        for (int i = 0; i < waits; ++i) b->fallPath.push_back({0, 0});
        b->fallPath.push_back({0, -1});
        ++waits;
        g.boxes[col][row] = b;
    }

    // With doIt false: can a piece be brought into the empty cell? With doIt
    // true: brings one piece into it (or into an empty cell on its way) and
    // answers whether a piece moved. Both fill the spawn cells they visit.
    template <BoardGrid G>
    static bool fill(G& g, int col, int row, bool doIt) {
        Trail t;
        return pull(g, col, row, doIt, t);
    }

    // The refill: pulls pieces until no empty cell can get one, scanning from
    // the top row down, each row from the left, and starting again from the top
    // after every pull. The pieces' fall paths hold what they do; nothing is
    // animated here.
    template <BoardGrid G>
    static RefillResult refill(G& g) {
        RefillResult res;
        for (int& n : g.spawnCounts) n = 0;
        int col = 0, row = 0;
        while (findNeedFill(g, col, row)) {
            if (res.moves >= kMaxRefillMoves) {
                res.cut = true;
                break;
            }
            Trail t;
            pull(g, col, row, true, t);
            ++res.moves;
        }
        return res;
    }

    // The first cell the refill would fill next, by its scan and test.
    template <BoardGrid G>
    static bool findNeedFill(G& g, int& col, int& row) {
        for (int r = g.rows - 1; r >= 0; --r) {
            for (int c = 0; c < g.cols; ++c) {
                if (!needsFill(g, c, r)) continue;
                if (r == g.rows - 1 || fill(g, c, r, false)) {
                    col = c;
                    row = r;
                    return true;
                }
            }
        }
        return false;
    }

private:
    // The empty cells a pull is trying to fill, from the first call down: a
    // pull that comes back to one of them has found a loop of portals.
    struct Trail {
        bool on[kMaxCols][kMaxRows] = {};
    };

    template <BoardGrid G>
    static bool freeAt(const G& g, int col, int row) {
        return g.boxes[col][row] && !g.cages[col][row] && !g.paopaos[col][row];
    }

    // An empty playable cell a pull may go on through.
    template <BoardGrid G>
    static bool openAt(const G& g, int col, int row) {
        return g.holes[col][row] == 0 && !g.boxes[col][row] && !g.obstacles[col][row] && !g.paopaos[col][row];
    }

    // Moves the free piece of (fromCol, fromRow) into (col, row) with one step.
    template <BoardGrid G>
    static bool take(G& g, int fromCol, int fromRow, int col, int row, bool doIt, Trail& t) {
        if (!doIt) return true;
        auto* b = g.boxes[fromCol][fromRow];
        g.boxes[fromCol][fromRow] = nullptr;
        g.boxes[col][row] = b;
        b->col = col;
        b->row = row;
        b->fallPath.push_back(eng::Vec2(float(col - fromCol), float(row - fromRow)));
        // The cell left behind makes its new piece now when it is a spawn cell.
        pull(g, fromCol, fromRow, false, t);
        return true;
    }

    template <BoardGrid G>
    static bool pull(G& g, int col, int row, bool doIt, Trail& t) {
        if (isSpawnCell(g, col, row)) addNewBox(g, col, row);
        if (g.boxes[col][row]) return false;
        if (t.on[col][row]) return false;
        t.on[col][row] = true;
        bool moved = pullInto(g, col, row, doIt, t);
        t.on[col][row] = false;
        return moved;
    }

    template <BoardGrid G>
    static bool pullInto(G& g, int col, int row, bool doIt, Trail& t) {
        // straight down
        for (int r = row + 1; r < g.rows; ++r) {
            if (g.boxes[col][r]) {
                if (!freeAt(g, col, r)) break;
                return take(g, col, r, col, row, doIt, t);
            }
            int h = g.holes[col][r];
            if (h == 0) {
                if (g.obstacles[col][r] || g.paopaos[col][r]) break;
                if (pull(g, col, r, doIt, t)) return true;
                break;
            }
            if (h == -3) break;
            // not part of the board: pieces fall through unless something stands in it
            if (g.obstacles[col][r] || g.cages[col][r] || g.paopaos[col][r]) break;
        }
        // through a portal
        int n = g.tpHoleIn[col][row];
        if (n > 0 && n < 20) {
            int sc = int(g.tpHoleOut[n].x), sr = int(g.tpHoleOut[n].y);
            if (sc >= 0 && sr >= 0 && sc < g.cols && sr < g.rows && (sc != col || sr != row)) {
                if (g.boxes[sc][sr]) {
                    if (freeAt(g, sc, sr)) return take(g, sc, sr, col, row, doIt, t);
                } else if (openAt(g, sc, sr) && pull(g, sc, sr, doIt, t)) {
                    return true;
                }
            }
        }
        // diagonally from above: right first on the right half of the board
        int first = col > g.cols / 2 ? 1 : -1;
        int r = row + 1;
        auto exists = [&](int c) { return c >= 0 && c < g.cols && r < g.rows; };
        int c = col + first;
        if (exists(c)) {
            if (freeAt(g, c, r)) return take(g, c, r, col, row, doIt, t);
            if (openAt(g, c, r) && pull(g, c, r, doIt, t)) return true;
        }
        c = col - first;
        if (!exists(c)) return false;
        if (freeAt(g, c, r)) return take(g, c, r, col, row, doIt, t);
        if (!openAt(g, c, r)) return false;
        return pull(g, c, r, doIt, t);
    }
};
