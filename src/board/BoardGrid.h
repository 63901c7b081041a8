#pragma once
// How the board's rules are written.
//
// The rules of the board (the start fill, match detection, gravity and refill
// planning, move search) are function templates over a "board grid": any type
// that has the board controller's own per-cell members under the same names.
// Two types are grids:
//
//   - GameKernel itself: the rules read and write its live grids (`boxes`,
//     `paopaos`, `clearMarks`, ...), so there is no copy to keep in step and
//     the node tree only shows what the rules decided;
//   - CellGrid: a bare value board with the same members, no nodes, for tests
//     and benchmarks (CellGrid::parse builds one from a few lines of text).
//
// A rule is written once, e.g.
//
//     template <BoardGrid G> static int matchX(G& g, int col, int row, bool apply);
//
// in a small class of static templates (MatchRules, FillRules, ...), and
// GameKernel forwards its member of the same name to it:
//
//     int GameKernel::matchX(int col, int row, bool apply) { return MatchRules::matchX(*this, col, row, apply); }
//
// What a grid must offer is the concept below: board size, the piece in a cell
// (null or a pointer to something with col, row, type, kind, special, level),
// the blockers (null or a pointer; only presence, level, kind and type are
// read) and the int grids. Rules that create pieces ask the grid through a
// named hook (for example `newRandomBox`), so the kernel makes a node and the
// bare grid makes a value. Everything random goes through eng::rand().
#include "board/BoardCodes.h"
#include <concepts>

template <class G>
concept BoardGrid = requires(G& g, int c, int r) {
    { g.cols } -> std::convertible_to<int>;
    { g.rows } -> std::convertible_to<int>;
    // the piece: null or a pointer with the piece encoding
    { g.boxes[c][r] == nullptr } -> std::convertible_to<bool>;
    { g.boxes[c][r]->col } -> std::convertible_to<int>;
    { g.boxes[c][r]->row } -> std::convertible_to<int>;
    { g.boxes[c][r]->type } -> std::convertible_to<int>;
    { g.boxes[c][r]->kind } -> std::convertible_to<int>;
    { g.boxes[c][r]->special } -> std::convertible_to<int>;
    { g.boxes[c][r]->level } -> std::convertible_to<int>;
    // blockers: null or a pointer
    { g.floors[c][r] == nullptr } -> std::convertible_to<bool>;
    { g.obstacles[c][r] == nullptr } -> std::convertible_to<bool>;
    { g.cages[c][r] == nullptr } -> std::convertible_to<bool>;
    { g.paopaos[c][r] == nullptr } -> std::convertible_to<bool>;
    // int grids, indexed [column][row]
    { g.clearMarks[c][r] } -> std::same_as<int&>;
    { g.blockerMarks[c][r] } -> std::same_as<int&>;
    { g.clearSteps[c][r] } -> std::same_as<int&>;
    { g.holes[c][r] } -> std::same_as<int&>;
};

// Board limits shared by the grids.
inline constexpr int kMaxCols = 9;
inline constexpr int kMaxRows = 11;
inline constexpr int kCellSize = 78;
