#pragma once
// Small boards for the clear pass, the specials and the goals: a level file
// written from a few lines of text, loaded into a board controller on the test
// stage, and the board described back in a short notation.
#include "BoardFixture.h"
#include "board/MatchRules.h"
#include "engine/Audio.h"
#include "engine/AudioRecorder.h"
#include <algorithm>
#include <fstream>
#include <sstream>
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
        std::vector<std::vector<std::string>> cells;
        for (const std::string& line : lines) {
            std::istringstream in(line);
            cells.emplace_back();
            for (std::string t; in >> t;) cells.back().push_back(t);
        }
        int rows = int(cells.size()), cols = rows ? int(cells[0].size()) : 0;
        int w = cols + 2, h = rows + 2;
        std::ostringstream tmx;
        tmx << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            << "<map version=\"1.2\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\"" << w
            << "\" height=\"" << h << "\" tilewidth=\"78\" tileheight=\"78\" infinite=\"0\">\n"
            << " <properties>\n  <property name=\"condition\" value=\"" << condition << "\"/>\n"
            << extraProperties << " </properties>\n"
            << " <tileset firstgid=\"1\" name=\"cell\" tilewidth=\"78\" tileheight=\"78\" tilecount=\"1\" "
               "columns=\"1\">\n  <image source=\"cell.png\" width=\"78\" height=\"78\"/>\n </tileset>\n"
            << " <layer id=\"1\" name=\"bg\" width=\"" << w << "\" height=\"" << h << "\">\n  <data encoding=\"csv\">\n";
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) tmx << (x && y && x < w - 1 && y < h - 1) << (y == h - 1 && x == w - 1 ? "\n" : ",");
        tmx << "</data>\n </layer>\n <objectgroup id=\"2\" name=\"obj\">\n";
        int id = 1;
        for (int i = 0; i < rows; ++i) {
            int row = rows - 1 - i;
            for (int col = 0; col < cols; ++col) {
                const std::string& t = cells[i][col];
                std::vector<std::string> names;
                if (t == "#") {
                    names = {"-1"};
                } else {
                    names = {"0"};  // nothing is drawn in
                    if (t != ".") {
                        std::stringstream parts(t);
                        for (std::string p; std::getline(parts, p, '+');) names.push_back(p);
                    }
                }
                for (const std::string& n : names)
                    tmx << "  <object id=\"" << id++ << "\" name=\"" << n << "\" gid=\"1\" x=\"" << (col + 1) * 78
                        << "\" y=\"" << (h - 1 - row) * 78 << "\" width=\"78\" height=\"78\"/>\n";
            }
        }
        tmx << " </objectgroup>\n</map>\n";
        std::string file = ::testing::TempDir() + "/clear_" +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
                           std::to_string(files_++) + ".tmx";
        std::ofstream(file) << tmx.str();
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

private:
    int files_ = 0;
};

} // namespace test
