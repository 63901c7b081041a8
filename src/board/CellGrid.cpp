/*
 * Keeps a board as plain values, without nodes, and converts it from and to text. Pieces and
 * blockers live in the two stores, while the grids hold raw pointers into them, so the stores must
 * keep their elements in place as they grow. parse() fills a board through putBox() and
 * putBlocker(); newRandomBox() and makeSpawnBox() create the pieces that FillRules asks for.
 */
#include "board/CellGrid.h"
#include "board/FillRules.h"
#include <cctype>
#include <sstream>

// The size must stay within kMaxCols and kMaxRows, the bounds of the arrays. Marks start at 1, the
// idle value of both mark kinds, and exits at (-1, -1), which is no cell.
CellGrid::CellGrid(int c, int r) : cols(c), rows(r) {
    for (auto& col : clearMarks)
        for (int& m : col) m = 1;
    for (auto& col : blockerMarks)
        for (int& m : col) m = 1;
    for (auto& p : tpHoleOut) p = {-1, -1};
}

// A nonzero special overrides the given type with -1. A piece already in the cell stays in the
// store; only the grid's pointer changes.
CellGrid::Box* CellGrid::putBox(int col, int row, int type, int kind, int special) {
    Box& b = boxStore_.emplace_back();
    b.col = col;
    b.row = row;
    b.type = special ? -1 : type;
    b.kind = kind;
    b.special = special;
    boxes[col][row] = &b;
    return &b;
}

CellGrid::Blocker* CellGrid::putBlocker(Blocker* (&grid)[kMaxCols][kMaxRows], int col, int row,
                                        int type, int kind, int level) {
    Blocker& b = blockerStore_.emplace_back();
    b.type = type;
    b.kind = kind;
    b.level = level;
    grid[col][row] = &b;
    return &b;
}

// Unlike putBox(), this leaves boxes untouched and only returns the piece.
CellGrid::Box* CellGrid::newRandomBox(int col, int row) {
    FillRules::Draw d = FillRules::drawRandom(probType);
    Box& b = boxStore_.emplace_back();
    b.col = col;
    b.row = row;
    b.type = d.type;
    b.level = d.level;
    return &b;
}

CellGrid::Box* CellGrid::makeSpawnBox(int col, int row, const FillRules::Spawn& s) {
    using S = FillRules::Spawn;
    Box* b = nullptr;
    switch (s.what) {
    case S::Random: return newRandomBox(col, row);
    case S::Plain: return putBox(col, row, s.type);
    case S::Special: b = putBox(col, row, s.type, 0, s.special); break;
    case S::SugarBox: b = putBox(col, row, 9, 1); break;
    case S::Egg: b = putBox(col, row, 10, 1); b->level = 3; break;
    case S::Jelly: b = putBox(col, row, 10, 2); break;
    case S::Coin: b = putBox(col, row, 10, 4); break;
    case S::Levelled:
        b = putBox(col, row, s.type);
        b->level = s.level;
        break;
    }
    return b;
}

CellGrid CellGrid::parse(std::initializer_list<std::string> lines) {
    std::vector<std::vector<std::string>> rowsText;
    for (auto& line : lines) {
        std::istringstream in(line);
        std::vector<std::string> tokens;
        for (std::string t; in >> t;) tokens.push_back(t);
        rowsText.push_back(tokens);
    }
    int r = int(rowsText.size());
    // The first line sets the width: longer lines are cut, and shorter ones leave their last cells
    // empty.
    int c = rowsText.empty() ? 0 : int(rowsText[0].size());
    CellGrid g(c, r);
    for (int i = 0; i < r; ++i) {
        // Text runs from the top down while row 0 is the bottom: of three lines, the first becomes
        // row 2.
        int row = r - 1 - i;
        for (int col = 0; col < c && col < int(rowsText[i].size()); ++col) {
            const std::string& t = rowsText[i][col];
            if (t == "#") {
                g.holes[col][row] = -1;
                continue;
            }
            // p is the read position in the token. For "10k1c" the digits give type 10, k1 gives
            // kind 1, and the loop below starts at c and adds a cage. For "s3p" it starts at 2,
            // after special 3. Kind is a single digit.
            size_t p = 0;
            if (t[0] == 's' && t.size() > 1 && std::isdigit((unsigned char)t[1])) {
                g.putBox(col, row, -1, 0, t[1] - '0');
                p = 2;
            } else if (std::isdigit((unsigned char)t[0])) {
                int type = 0;
                while (p < t.size() && std::isdigit((unsigned char)t[p])) type = type * 10 + (t[p++] - '0');
                int kind = 0;
                if (p + 1 < t.size() && t[p] == 'k' && std::isdigit((unsigned char)t[p + 1])) {
                    kind = t[p + 1] - '0';
                    p += 2;
                }
                g.putBox(col, row, type, kind);
            }
            for (; p < t.size(); ++p) {
                switch (t[p]) {
                case 'p': g.putBlocker(g.paopaos, col, row, 0, 1, 1); break;
                case 'c': g.putBlocker(g.cages, col, row, 0, 1, 1); break;
                case 'f': g.putBlocker(g.floors, col, row, 0, 0, 1); break;
                case 'o': g.putBlocker(g.obstacles, col, row, 1, 0, 1); break;
                // Other characters are skipped, so "." leaves the cell empty.
                default: break;
                }
            }
        }
    }
    return g;
}

// Writes the notation parse() reads, top row first, with each row ended by a newline. Levels and
// the blockers' type and kind are not written, so two different boards can give the same text.
std::string CellGrid::toText() const {
    std::string out;
    for (int row = rows - 1; row >= 0; --row) {
        for (int col = 0; col < cols; ++col) {
            std::string t;
            if (holes[col][row] < 0) {
                t = "#";
            } else if (const Box* b = boxes[col][row]) {
                t = b->type == -1 ? "s" + std::to_string(b->special) : std::to_string(b->type);
                if (b->type != -1 && b->kind) t += "k" + std::to_string(b->kind);
            }
            if (paopaos[col][row]) t += "p";
            if (cages[col][row]) t += "c";
            if (floors[col][row]) t += "f";
            if (obstacles[col][row]) t += "o";
            if (t.empty()) t = ".";
            out += t;
            out += col + 1 < cols ? " " : "\n";
        }
    }
    return out;
}
