#pragma once
// Small boards for the clear pass, the specials and the goals: a level file
// written from a few lines of text, loaded into a board controller on the test
// stage, and the board described back in a short notation.
#include "BoardFixture.h"
#include "GridLevel.h"
#include "board/MatchRules.h"
#include "engine/Audio.h"
#include "engine/AudioRecorder.h"
#include <algorithm>
#include <vector>

namespace test {

class ClearTest : public BoardTest {
protected:
    // Rows top first, one token a cell:
    //   .     an empty cell              #     no part of the board (hole -1)
    //   3     a gem of type 3            13    a type-1 piece made special 3 (the level file's numbers:
    //                                          11 row beam, 12 column beam, 13 bomb, 10 colour bomb)
    //   name  any level object name (floor_12, cage_11, paopao_11, obstacle_11, nut_1, jelly_1, ...)
    //   several joined by '+', e.g. "3+cage_11+floor_31".
    // Nothing else is drawn in: cells without a piece stay empty.
    GameKernel* board(std::initializer_list<std::string> lines, const std::string& condition = "11:50",
                      const std::string& extraProperties = "") {
        std::string file = writeGridLevel(
            lines, "  <property name=\"condition\" value=\"" + condition + "\"/>\n" + extraProperties, "clear_");
        GameKernel* k = loadFile(file);
        if (k) seconds(0.6);  // the goal panel is up: goals count from now on
        return k;
    }

    eng::AudioRecorder& sounds() { return *eng::Audio::instance().recorder(); }
    int played(const std::string& name) {
        auto all = sounds().effectsPlayed();
        return int(std::count(all.begin(), all.end(), name));
    }

public:
    // Pieces, top row first: "." empty, the type, "s<n>" a special, "x" a special
    // that went off and was left on the board.
    static std::string pieces(GameKernel* k) {
        std::string out;
        for (int r = k->rows - 1; r >= 0; --r) {
            for (int c = 0; c < k->cols; ++c) {
                BaseBox* b = k->boxes[c][r];
                std::string t = !b ? "." : b->special ? "s" + std::to_string(b->special)
                                        : b->type < 0 ? "x" : std::to_string(b->type);
                out += t + (c + 1 < k->cols ? " " : "\n");
            }
        }
        return out;
    }
    static std::string grid(GameKernel* k, int (&g)[kMaxCols][kMaxRows]) {
        std::string out;
        for (int r = k->rows - 1; r >= 0; --r) {
            for (int c = 0; c < k->cols; ++c) out += std::to_string(g[c][r]) + (c + 1 < k->cols ? " " : "");
            out += "\n";
        }
        return out;
    }
    static std::string lines(std::initializer_list<const char*> rows) {
        std::string out;
        for (const char* r : rows) out += std::string(r) + "\n";
        return out;
    }
};

} // namespace test
