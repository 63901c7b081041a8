#pragma once
// Conveyor paths on a board grid (see BoardGrid.h): after a move, everything
// that stands on a path moves one step along it and what stood on its last
// step goes round to the first.
//
// Only the playable cells of a path (on the board, holes 0) take part: a step
// whose cell is no part of the board is skipped, so contents go on to the
// next playable step and such a cell never becomes playable. The cell's own
// features (its holes value, sugar floor, dye, task group, spawn rules,
// portals, double-count tile) stay where they are; what travels is in
// `Contents`. Needs the grid members movePaths, movePathLength,
// movePathCount, pkBgs and ppBgCounters (-1 = no bubble generator).
#include "board/BoardGrid.h"
#include <cstdlib>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

class ConveyorRules {
public:
    static constexpr int kMaxPaths = 20;
    static constexpr int kMaxSteps = 81;

    // One move of a cell's contents; steps are counted from 0.
    struct Step {
        int path = 0;
        int fromStep = 0, toStep = 0;
        int fromCol = 0, fromRow = 0, toCol = 0, toRow = 0;
        // Neighbouring cells (or the same cell) slide; the others shrink, jump and grow.
        bool slide = true;
        // The move from the last playable step round to the first.
        bool wraps = false;
    };

    static bool touching(int c1, int r1, int c2, int r2) { return std::abs(c1 - c2) <= 1 && std::abs(r1 - r2) <= 1; }

    template <BoardGrid G>
    static bool playable(const G& g, int col, int row) {
        return col >= 0 && row >= 0 && col < g.cols && row < g.rows && g.holes[col][row] == 0;
    }

    template <BoardGrid G>
    static int pathCount(const G& g) {
        return g.movePathCount < 0 ? 0 : g.movePathCount > kMaxPaths ? kMaxPaths : g.movePathCount;
    }

    template <BoardGrid G>
    static int pathLength(const G& g, int path) {
        int n = g.movePathLength[path];
        return n < 0 ? 0 : n > kMaxSteps ? kMaxSteps : n;
    }

    // The cell of a step.
    template <BoardGrid G>
    static std::pair<int, int> cellOf(const G& g, int path, int step) {
        return {int(g.movePaths[path][step].x), int(g.movePaths[path][step].y)};
    }

    // The steps of a path whose cells are playable, in step order.
    template <BoardGrid G>
    static std::vector<int> playableSteps(const G& g, int path) {
        std::vector<int> out;
        for (int s = 0; s < pathLength(g, path); ++s) {
            auto [c, r] = cellOf(g, path, s);
            if (playable(g, c, r)) out.push_back(s);
        }
        return out;
    }

    // One conveyor step of a path, in the order it is carried out: the last
    // playable step is lifted, the others move on from the end backwards, and
    // the lifted contents come to the first playable step.
    template <BoardGrid G>
    static std::vector<Step> plan(const G& g, int path) {
        std::vector<int> steps = playableSteps(g, path);
        std::vector<Step> out;
        int n = int(steps.size());
        auto make = [&](int from, int to, bool wraps) {
            Step s;
            s.path = path;
            s.fromStep = from;
            s.toStep = to;
            std::tie(s.fromCol, s.fromRow) = cellOf(g, path, from);
            std::tie(s.toCol, s.toRow) = cellOf(g, path, to);
            s.slide = touching(s.fromCol, s.fromRow, s.toCol, s.toRow);
            s.wraps = wraps;
            return s;
        };
        for (int i = n - 2; i >= 0; --i) out.push_back(make(steps[i], steps[i + 1], false));
        if (n > 0) out.push_back(make(steps[n - 1], steps[0], true));
        return out;
    }

    // Carries out a plan on the grids, step by step as planned (each step's
    // target has been emptied before it, so nothing is overwritten).
    template <BoardGrid G>
    static void shift(G& g, const std::vector<Step>& plan) {
        if (plan.empty()) return;
        const Step& wrap = plan.back();
        auto lifted = lift(g, wrap.fromCol, wrap.fromRow);
        for (size_t i = 0; i + 1 < plan.size(); ++i) move(g, plan[i].fromCol, plan[i].fromRow, plan[i].toCol, plan[i].toRow);
        put(g, wrap.toCol, wrap.toRow, lifted);
    }

    // Takes the travelling contents out of a cell, leaving it empty.
    template <BoardGrid G>
    static auto lift(G& g, int c, int r) {
        auto taken = Contents<Slot<decltype(g.boxes[c][r])>, Slot<decltype(g.floors[c][r])>,
                              Slot<decltype(g.cages[c][r])>, Slot<decltype(g.paopaos[c][r])>,
                              Slot<decltype(g.obstacles[c][r])>, Slot<decltype(g.pkBgs[c][r])>>{
            g.boxes[c][r], g.floors[c][r], g.cages[c][r], g.paopaos[c][r], g.obstacles[c][r], g.pkBgs[c][r],
            g.ppBgCounters[c][r]};
        g.boxes[c][r] = nullptr;
        g.floors[c][r] = nullptr;
        g.cages[c][r] = nullptr;
        g.paopaos[c][r] = nullptr;
        g.obstacles[c][r] = nullptr;
        g.pkBgs[c][r] = nullptr;
        g.ppBgCounters[c][r] = -1;
        return taken;
    }

    // Puts lifted contents into a cell; the piece takes the cell's column and row.
    template <BoardGrid G, class C>
    static void put(G& g, int c, int r, const C& what) {
        g.boxes[c][r] = what.box;
        if (what.box) {
            what.box->col = c;
            what.box->row = r;
        }
        g.floors[c][r] = what.floor;
        g.cages[c][r] = what.cage;
        g.paopaos[c][r] = what.bubble;
        g.obstacles[c][r] = what.obstacle;
        g.pkBgs[c][r] = what.tile;
        g.ppBgCounters[c][r] = what.generator;
    }

    template <BoardGrid G>
    static void move(G& g, int fromCol, int fromRow, int toCol, int toRow) {
        put(g, toCol, toRow, lift(g, fromCol, fromRow));
    }

private:
    template <class T>
    using Slot = std::remove_cvref_t<T>;

    template <class Box, class Floor, class Cage, class Bubble, class Obstacle, class Tile>
    struct Contents {
        Box box;
        Floor floor;
        Cage cage;
        Bubble bubble;
        Obstacle obstacle;
        Tile tile;
        int generator;
    };
};
