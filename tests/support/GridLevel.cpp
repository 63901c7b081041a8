/*
 * Turns rows of text tokens into a TMX map file. The tokens are first split into a grid, which
 * fixes the map's size; a background layer and one object per name are then written from it. The
 * text is built in memory and saved under a name taken from the running test, so a test must be
 * running when this is called.
 */
#include "GridLevel.h"
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <vector>

namespace test {

std::string writeGridLevel(std::initializer_list<std::string> lines, const std::string& properties,
                           const std::string& prefix) {
    // Keeps the paths apart when one test writes several levels with the same prefix.
    static int files = 0;
    std::vector<std::vector<std::string>> cells;
    for (const std::string& line : lines) {
        std::istringstream in(line);
        cells.emplace_back();
        for (std::string t; in >> t;) cells.back().push_back(t);
    }
    // The first row sets the width. Later rows need at least as many tokens, since the object loop
    // indexes them up to `cols`.
    int rows = int(cells.size()), cols = rows ? int(cells[0].size()) : 0;
    int w = cols + 2, h = rows + 2;
    std::ostringstream tmx;
    tmx << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<map version=\"1.2\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\"" << w
        << "\" height=\"" << h << "\" tilewidth=\"78\" tileheight=\"78\" infinite=\"0\">\n"
        << " <properties>\n" << properties << " </properties>\n"
        << " <tileset firstgid=\"1\" name=\"cell\" tilewidth=\"78\" tileheight=\"78\" tilecount=\"1\" "
           "columns=\"1\">\n  <image source=\"cell.png\" width=\"78\" height=\"78\"/>\n </tileset>\n"
        << " <layer id=\"1\" name=\"bg\" width=\"" << w << "\" height=\"" << h << "\">\n  <data encoding=\"csv\">\n";
    // The one-cell border gets 0 and the inside 1: a 3x2 board makes a 5x4 map.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) tmx << (x && y && x < w - 1 && y < h - 1) << (y == h - 1 && x == w - 1 ? "\n" : ",");
    tmx << "</data>\n </layer>\n <objectgroup id=\"2\" name=\"obj\">\n";
    int id = 1;
    for (int i = 0; i < rows; ++i) {
        // Rows count from the bottom. With 3 rows, the top line has i = 0, row = 2 and y = (5 - 1
        // - 2) * 78 = 156, the lower edge of the first line inside the border.
        int row = rows - 1 - i;
        for (int col = 0; col < cols; ++col) {
            const std::string& t = cells[i][col];
            std::vector<std::string> names;
            if (t == "#") {
                names = {"-1"};
            } else {
                names = {"0"};  // nothing is drawn in
                // "3+cage_11" ends up as three objects on one cell: "0", "3" and "cage_11".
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
    std::string file = ::testing::TempDir() + "/" + prefix +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
                       std::to_string(files++) + ".tmx";
    std::ofstream(file) << tmx.str();
    return file;
}

} // namespace test
