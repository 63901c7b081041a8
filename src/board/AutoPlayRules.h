#pragma once
// The automatic level test's player on a board grid (see BoardGrid.h): every
// swap of two free neighbours is tried on the grid, weighed with a fixed
// heuristic, and the heaviest is the move to play.
//
// A trial writes its own marks (`Marks`, [column][row]) in the codes of the
// clear marks (ClearMark): 0 untouched, 3 cleared, 4 cleared with a square
// strike, 5 / 6 a line special from a row / a column of four, 7 a bomb,
// 8 a colour bomb. The board's own clearMarks are only read (checkAvail).
//
// Cells are named by a code, row x 10 + column (columns are fewer than 10).
// A candidate is keyed (scanned cell, neighbour cell) and played as the swap of
// the scanned cell's piece with the neighbour's. `goals` are the level's goal
// codes (a colour goal is 10 + colour, an obstacle goal 40 + obstacle type).
#include "board/BoardGrid.h"
#include "board/MatchRules.h"
#include "board/MoveSearch.h"
#include <algorithm>
#include <map>
#include <span>
#include <utility>
#include <vector>

class AutoPlayRules {
public:
    using Marks = int[kMaxCols][kMaxRows];
    // (scanned cell code, neighbour cell code)
    using Key = std::pair<int, int>;
    // Ordered by the first code, then the second; the first weight put in stays.
    using Candidates = std::map<Key, int>;
    using Ranked = std::vector<std::pair<Key, int>>;

    // What a trial swap found.
    struct Trial {
        bool found = false;    // the swap clears something
        bool special = false;  // through a special (the special-swap rule)
        int weight = 0;
    };

    static constexpr int code(int col, int row) { return row * 10 + col; }
    static constexpr int colOf(int code) { return code % 10; }
    static constexpr int rowOf(int code) { return code / 10; }

    static void clearMarks(Marks& m) {
        for (auto& col : m)
            for (int& v : col) v = 0;
    }

    // Whether the level has a goal of this code.
    static bool hasGoal(std::span<const int> goals, int goal) {
        return std::find(goals.begin(), goals.end(), goal) != goals.end();
    }

    // ---- the match of a trial swap (matchAutomatic, matchAutomaticSquare)

    // Whether the piece at the cell makes a line of three or a square; marks
    // what it would clear and gives the cell the mark of the special it makes.
    template <BoardGrid G>
    static bool matchAutomatic(G& g, Marks& m, int col, int row) {
        auto* b = g.boxes[col][row];
        if (!b) return false;
        int h = MatchRules::matchX(g, col, row, false);
        int v = MatchRules::matchY(g, col, row, false);
        bool s = MatchRules::matchSquare(g, col, row, false);
        if (h < 3 && v < 3 && !s) return false;
        bool plain = b->type >= 0 && b->type <= 9;
        if (h >= 3 && plain) markWalk(g, m, col, row, 1, 0);
        if (v >= 3 && plain) markWalk(g, m, col, row, 0, 1);
        if (s) matchAutomaticSquare(g, m, col, row);
        int& own = m[col][row];
        if (h > 4 || v > 4) own = ClearMark::ColourBomb;
        else if (h >= 3 && v >= 3) own = ClearMark::Bomb;
        else if (h >= 4) own = ClearMark::ColumnBeam;
        else if (v >= 4) own = ClearMark::RowBeam;
        else if (s) own = ClearMark::ClearStrike;
        else own = ClearMark::Clear;
        return true;
    }

    // The first 2x2 square of the cell's piece, below before above and left
    // before right; its other three cells are marked 3.
    template <BoardGrid G>
    static bool matchAutomaticSquare(G& g, Marks& m, int col, int row) {
        auto* b = g.boxes[col][row];
        if (!b) return false;
        int type = b->type, kind = b->kind;
        auto same = [&](int c, int r) { return MatchRules::checkSame(g, c, r, type, kind); };
        for (int dy : {-1, 1}) {
            int r = row + dy;
            if (r < 0 || r >= g.rows || !same(col, r)) continue;
            for (int dx : {-1, 1}) {
                int c = col + dx;
                if (c < 0 || c >= g.cols || !same(c, row) || !same(c, r)) continue;
                m[col][r] = ClearMark::Clear;
                m[c][row] = ClearMark::Clear;
                m[c][r] = ClearMark::Clear;
                return true;
            }
        }
        return false;
    }

    // ---- the weight (auto_clear and its passes)

    // Pass 1 for one cleared cell: the side neighbours (right, left, up, down)
    // that are idle and hold an obstacle, a bubble or a piece of type 10 or
    // more would take a hit.
    template <BoardGrid G>
    static void auto_match_obstacle(G& g, Marks& m, int col, int row) {
        static constexpr int sides[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (auto& d : sides) {
            int c = col + d[0], r = row + d[1];
            if (MatchRules::checkAvail(g, c, r) && MatchRules::holdsBlocker(g, c, r)) m[c][r] = ClearMark::Clear;
        }
    }

    // Pass 2 for one cleared cell: what its special would sweep, and the
    // special's value (a beam 1, a bomb 2, a colour bomb 5, none 0). A beam
    // stops before a jelly and passes every other piece and blocker.
    template <BoardGrid G>
    static int auto_match_specail(G& g, Marks& m, int col, int row) {
        auto* b = g.boxes[col][row];
        if (!b) return 0;
        switch (b->special) {
        case 1:
        case 2: {
            int dx = b->special == 1 ? 1 : 0, dy = 1 - dx;
            m[col][row] = ClearMark::Clear;
            for (int dir : {-1, 1})
                for (int c = col + dir * dx, r = row + dir * dy; MatchRules::onBoard(g, c, r) && !jelly(g, c, r);
                     c += dir * dx, r += dir * dy)
                    m[c][r] = ClearMark::Clear;
            return 1;
        }
        case 3:
            for (int c = col - 1; c <= col + 1; ++c)
                for (int r = row - 1; r <= row + 1; ++r)
                    if (MatchRules::checkAvail(g, c, r)) m[c][r] = ClearMark::Clear;
            return 2;
        case 4: return 5;
        default: return 0;
        }
    }

    // The points of one marked cell (pass 3).
    template <BoardGrid G>
    static int cellPoints(const G& g, const Marks& m, std::span<const int> goals, int col, int row) {
        int mark = m[col][row];
        int p = mark == ClearMark::ClearStrike || mark == ClearMark::ColourBomb ? 2
                : mark >= ClearMark::ColumnBeam && mark <= ClearMark::Bomb ? 1
                                                                           : 0;
        if (auto* b = g.boxes[col][row]) {
            if (hasGoal(goals, b->type + 10)) p += 2;
            if (b->type >= 9) p += 1;
        }
        if (g.floors[col][row]) p += 2;
        if (auto* o = g.obstacles[col][row]) p += hasGoal(goals, o->type + 40) ? 2 : 1;
        if (g.cages[col][row]) p += 3;
        if (g.paopaos[col][row]) p += 1;
        return p;
    }

    // The weight of the marks as they stand: blockers beside cleared cells,
    // then specials, then the points of every marked cell. Each pass runs rows
    // from the bottom, each from the left; a mark made in a pass counts for
    // the cells the same pass reaches later.
    template <BoardGrid G>
    static int auto_clear(G& g, Marks& m, std::span<const int> goals) {
        forEachCell(g, [&](int c, int r) {
            if (m[c][r] >= ClearMark::Clear && !g.cages[c][r]) auto_match_obstacle(g, m, c, r);
        });
        int specials = 0;
        forEachCell(g, [&](int c, int r) {
            if (m[c][r] >= ClearMark::Clear && g.boxes[c][r] && !g.cages[c][r])
                specials += auto_match_specail(g, m, c, r);
        });
        int points = 0;
        forEachCell(g, [&](int c, int r) {
            if (m[c][r] >= ClearMark::Clear) points += cellPoints(g, m, goals, c, r);
        });
        return specials + points;
    }

    // ---- the trials and the scan

    // The trial swap of the scanned piece a with its neighbour b: the pieces
    // are exchanged, a swap with a special is weighed on both cells, else the
    // match of a (or, only when a makes none, of b); then they go back and
    // every mark is cleared.
    template <BoardGrid G, class B>
    static Trial auto_check_swap(G& g, Marks& m, std::span<const int> goals, B* a, B* b) {
        Trial t;
        if (!a || !b) return t;
        MoveSearch::exchange(g, a, b);
        if (MoveSearch::specialSwap(g, a, b, false)) {
            m[a->col][a->row] = ClearMark::Clear;
            m[b->col][b->row] = ClearMark::Clear;
            t = {true, true, auto_clear(g, m, goals)};
            if (a->type == -1 && b->type == -1) t.weight += 5;
        } else if (matchAutomatic(g, m, a->col, a->row) || matchAutomatic(g, m, b->col, b->row)) {
            t = {true, false, auto_clear(g, m, goals)};
        }
        MoveSearch::exchange(g, a, b);
        clearMarks(m);
        return t;
    }

    // The piece of a cell (free) tried with its right neighbour and then its
    // upper one (free too). Each swap that clears something goes into `out`;
    // `report(trial, scanned code, neighbour code)` hears of each.
    template <BoardGrid G, class Report>
    static void auto_check_swap(G& g, Marks& m, std::span<const int> goals, Candidates& out, Report&& report, int col,
                                int row) {
        if (!MoveSearch::freeAt(g, col, row)) return;
        if (MoveSearch::freeAt(g, col + 1, row)) tryPair(g, m, goals, out, report, col, row, col + 1, row);
        if (MoveSearch::freeAt(g, col, row + 1)) tryPair(g, m, goals, out, report, col, row, col, row + 1);
    }

    // Every cell of the board, rows from the bottom and each row from the
    // left, as auto_check_swap(col, row) tries it, in that order.
    template <BoardGrid G, class Report>
    static void auto_check_map(G& g, Marks& m, std::span<const int> goals, Candidates& out, Report&& report) {
        for (int r = 0; r < g.rows; ++r)
            for (int c = 0; c < g.cols; ++c) auto_check_swap(g, m, goals, out, report, c, r);
    }
    template <BoardGrid G>
    static void auto_check_map(G& g, Marks& m, std::span<const int> goals, Candidates& out) {
        auto_check_map(g, m, goals, out, [](const Trial&, int, int) {});
    }

    // Higher weight first.
    static bool cmp(const std::pair<Key, int>& a, const std::pair<Key, int>& b) { return a.second > b.second; }

    // The candidates in key order, sorted by weight with a stable sort, so
    // equal weights keep key order. The first is the move to play.
    template <class Less = decltype(&cmp)>
    static Ranked ranked(const Candidates& candidates, Less less = &cmp) {
        Ranked list(candidates.begin(), candidates.end());
        std::stable_sort(list.begin(), list.end(), less);
        return list;
    }

private:
    template <BoardGrid G, class F>
    static void forEachCell(const G& g, F&& f) {
        for (int r = 0; r < g.rows; ++r)
            for (int c = 0; c < g.cols; ++c) f(c, r);
    }

    template <BoardGrid G>
    static bool jelly(const G& g, int col, int row) {
        auto* b = g.boxes[col][row];
        return b && b->type >= 10 && b->kind == 2;
    }

    // Marks the equal cells on both sides of the cell along a line; each side
    // stops at its first unequal cell or the edge.
    template <BoardGrid G>
    static void markWalk(G& g, Marks& m, int col, int row, int dx, int dy) {
        int type = g.boxes[col][row]->type, kind = g.boxes[col][row]->kind;
        for (int dir : {-1, 1})
            for (int c = col + dir * dx, r = row + dir * dy; MatchRules::checkSame(g, c, r, type, kind);
                 c += dir * dx, r += dir * dy)
                m[c][r] = ClearMark::Clear;
    }

    template <BoardGrid G, class Report>
    static void tryPair(G& g, Marks& m, std::span<const int> goals, Candidates& out, Report& report, int c, int r,
                        int nc, int nr) {
        Trial t = auto_check_swap(g, m, goals, g.boxes[c][r], g.boxes[nc][nr]);
        if (!t.found) return;
        int from = code(c, r), to = code(nc, nr);
        report(t, from, to);
        out.emplace(Key{from, to}, t.weight);
    }
};
