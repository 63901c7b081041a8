#pragma once
// What the throwing blockers do once a move's cascades are over, on a board
// grid (see BoardGrid.h): popcorn machines, colour and jam bottles and sugar
// bottles that are armed throw at up to three cells, charged cars throw
// boxes, and the question of which cells each of them may pick.
//
// A piece that has just been thrown onto the board stands at depth 8 until it
// lands, and a piece a jam or sugar bottle has chosen stands at depth 6: the
// later throwers of the same call read these depths to skip cells already
// taken. The grid answers the depth of a cell's piece through
//   boxDepth(col, row) -> int
// and carries out what the rules decide through its hooks
//   chargeThrower(col, row)                -> the thrower's charge step
//   throwAt(col, row, toCol, toRow)        -> one throw of the thrower at (col, row)
//   chargeCar(col, row)                    -> the car's charge step
//   throwCarBox(col, row, toCol, toRow, first) -> one box of a charged car
// Everything random goes through eng::rand().
#include "board/BoardGrid.h"
#include "engine/Random.h"
#include <vector>

class ThrowRules {
public:
    struct Cell {
        int col = 0, row = 0;
        bool operator==(const Cell&) const = default;
    };

    // Obstacle kinds that act at the end of a turn.
    enum Kind { Popcorn = 2, Bottle = 3, SugarBottle = 6, Car = 7 };
    // A bottle of this type throws jam; the others throw a piece of their colour.
    static constexpr int kJamType = 9;
    // A thrower fires at this charge.
    static constexpr int kArmed = 4;
    // A car throws at this charge.
    static constexpr int kCarCharged = 2;
    // One thrower or car throws at most this often per call.
    static constexpr int kMaxThrows = 3;
    // Depths of a reserved piece.
    static constexpr int kThrownDepth = BoardDepth::Thrown;
    static constexpr int kChosenDepth = BoardDepth::Chosen;

    // A piece of colour 1 to 8 without a special.
    template <class B>
    static bool plain(const B* b) {
        return b && b->type >= 1 && b->type <= 8 && b->special == 0;
    }

    // The obstacle of the cell is one of the four throwers.
    template <BoardGrid G>
    static bool isThrower(const G& g, int col, int row) {
        auto* o = g.obstacles[col][row];
        return o && (o->kind == Popcorn || o->kind == Bottle || o->kind == SugarBottle);
    }

    // Whether the thrower at (col, row) may throw at (c, r).
    template <BoardGrid G>
    static bool canTarget(const G& g, int col, int row, int c, int r) {
        auto* o = g.obstacles[col][row];
        auto* b = g.boxes[c][r];
        if (!o || !b) return false;
        if (o->kind == Bottle && o->type == kJamType)
            return g.clearMarks[c][r] == ClearMark::Idle && !g.floors[c][r] && g.boxDepth(c, r) != kChosenDepth;
        if (g.clearMarks[c][r] > ClearMark::Idle || !plain(b) || g.cages[c][r]) return false;
        switch (o->kind) {
        case Popcorn: return g.boxDepth(c, r) != kThrownDepth;
        case Bottle: return b->type != o->type && g.boxDepth(c, r) != kThrownDepth;
        case SugarBottle: return !b->sugared && g.boxDepth(c, r) != kChosenDepth;
        default: return false;
        }
    }

    // The cells the thrower at (col, row) may throw at, in board order.
    template <BoardGrid G>
    static std::vector<Cell> candidates(const G& g, int col, int row) {
        std::vector<Cell> out;
        for (int r = 0; r < g.rows; ++r)
            for (int c = 0; c < g.cols; ++c)
                if (canTarget(g, col, row, c, r)) out.push_back({c, r});
        return out;
    }

    // The cells a charged car may throw a box at, in board order.
    template <BoardGrid G>
    static std::vector<Cell> carCandidates(const G& g) {
        std::vector<Cell> out;
        for (int r = 0; r < g.rows; ++r)
            for (int c = 0; c < g.cols; ++c)
                if (g.clearMarks[c][r] <= ClearMark::Idle && plain(g.boxes[c][r]) && !g.cages[c][r] &&
                    g.boxDepth(c, r) != kThrownDepth)
                    out.push_back({c, r});
        return out;
    }

    // Takes up to kMaxThrows entries out of the list, each at rand() modulo
    // the entries left.
    static std::vector<Cell> pick(std::vector<Cell> list) {
        std::vector<Cell> out;
        while (int(out.size()) < kMaxThrows && !list.empty()) {
            size_t i = size_t(eng::rand()) % list.size();
            out.push_back(list[i]);
            list.erase(list.begin() + long(i));
        }
        return out;
    }

    // Every armed thrower fires, in board order; each one's list is made when
    // it fires, so it sees the throws of those before it. True when one fired
    // (also when it found nothing to throw at).
    template <BoardGrid G>
    static bool spray(G& g) {
        bool fired = false;
        for (int r = 0; r < g.rows; ++r) {
            for (int c = 0; c < g.cols; ++c) {
                if (!isThrower(g, c, r) || g.obstacles[c][r]->level < kArmed) continue;
                fired = true;
                std::vector<Cell> list = candidates(g, c, r);
                g.chargeThrower(c, r);
                for (const Cell& t : pick(std::move(list))) g.throwAt(c, r, t.col, t.row);
            }
        }
        return fired;
    }

    // What the cars did in one call.
    struct CarResult {
        int charged = 0;  // cars that were charged
        int thrown = 0;   // boxes thrown
    };

    // Every car in board order: a charged one throws, then each takes its
    // charge step. Only the first box of the call is `first`: its landing gives
    // input back (two landings could start two reshuffles at once).
    template <BoardGrid G>
    static CarResult cars(G& g) {
        CarResult res;
        for (int r = 0; r < g.rows; ++r) {
            for (int c = 0; c < g.cols; ++c) {
                auto* o = g.obstacles[c][r];
                if (!o || o->kind != Car) continue;
                if (o->level == kCarCharged) {
                    ++res.charged;
                    for (const Cell& t : pick(carCandidates(g))) {
                        g.throwCarBox(c, r, t.col, t.row, res.thrown == 0);
                        ++res.thrown;
                    }
                }
                g.chargeCar(c, r);
            }
        }
        return res;
    }
};
