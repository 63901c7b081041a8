#pragma once
// Filling the board with pieces, on a board grid (see BoardGrid.h): the
// weighted random draw of a new piece and the start fill of a level.
#include "board/BoardGrid.h"
#include "board/MatchRules.h"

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
                if (g.clearMarks[c][r] == 0) {
                    g.clearMarks[c][r] = 1;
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
                g.clearMarks[c][r] = 1;
            }
        }
        return stuck;
    }
};
