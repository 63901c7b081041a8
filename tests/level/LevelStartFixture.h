#pragma once
// Small levels for the goal intro, the boosters, the tools and the panels: a
// level file written from a few lines of text (or a fixture map), built on its
// level layer as the level scene builds it, with the engine clock counted from
// the build; and the analytics the board sent, in order.
#include "GridLevel.h"
#include "LevelFlowFixture.h"
#include "core/LifeSystem.h"
#include "engine/Store.h"
#include "host/JavaHalf.h"
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace test {

class LevelStartTest : public LevelFlowTest {
protected:
    void SetUp() override {
        LevelFlowTest::SetUp();
        for (bool& b : LevelScene::g_bringBoots) b = false;
        LevelScene::freeBoots = 0;
    }
    void TearDown() override {
        for (bool& b : LevelScene::g_bringBoots) b = false;
        LevelScene::freeBoots = 0;
        LevelFlowTest::TearDown();
    }

    // Writes a level: rows top first, one token a cell ("3" a gem of type 3, "."
    // an empty cell, "#" no cell, or level object names joined by '+', as the
    // level file names them: "3+cage_11", "obstacle_11", "13" a bomb of type 1).
    std::string levelFile(std::initializer_list<std::string> lines, const std::string& condition = "11:50",
                          int moves = 20) {
        std::ostringstream properties;
        properties << "  <property name=\"mode\" value=\"1\"/>\n  <property name=\"move\" value=\"" << moves << "\"/>\n"
                   << "  <property name=\"condition\" value=\"" << condition << "\"/>\n"
                   << "  <property name=\"show\" value=\"15:15:15:15:15:15:0:0:0:0\"/>\n";
        return writeGridLevel(lines, properties.str(), "start_");
    }
    // A map of tests/fixtures/levelflow.
    static std::string fixture(const char* name) { return std::string(ZK_TEST_FIXTURES) + "/levelflow/" + name; }

    // The level layer with the level's board, just built; `built` is the engine time of the build.
    GameKernel* build(const std::string& file, int number = 1) {
        LevelScene::curLevel = number;
        GameKernel::levelFile = file;
        layer = GameScene::create();
        EXPECT_NE(layer, nullptr);
        if (!layer) return nullptr;
        scene()->addChild(layer);
        built = stage().now();
        GameKernel* k = childOf<GameKernel>(layer);
        EXPECT_NE(k, nullptr) << file;
        return k;
    }
    // The same once play has begun (input on) and the start has settled.
    GameKernel* start(const std::string& file, int number = 1) {
        GameKernel* k = build(file, number);
        return k ? ready(k) : nullptr;
    }
    // Runs the clock until `s` seconds after `from`.
    void until(double from, double s) {
        double left = from + s - stage().now();
        if (left > 0) seconds(left);
    }

    // The ("use" or "bonus", name) pairs the board sent, in order, with the
    // content selections as ("use", item).
    static std::vector<std::pair<std::string, std::string>> analytics() {
        std::vector<std::pair<std::string, std::string>> out;
        for (auto& c : host::JavaHalf::instance().calls()) {
            if (c.method == "UMUserAgent") out.emplace_back(c.args[0].asString(), c.args[1].asString());
            if (c.method == "FirebaselogEvent" && c.args[0].asString() == "select_content")
                out.emplace_back(c.args[1].asString(), c.args[2].asString());
        }
        return out;
    }
    static int calls(const std::string& method) { return int(host::JavaHalf::instance().callsTo(method).size()); }

    // A touch down (and up) at a board cell, as the player taps it.
    void tapCell(GameKernel* k, int c, int r) {
        eng::Vec2 p = k->boardLayer->convertToWorldSpace(k->getPoint(c, r));
        auto& in = eng::Input::instance();
        in.touchBegan(p.x, p.y);
        frames(1);
        in.touchEnded(p.x, p.y);
        frames(1);
    }
    // The cells whose piece is special `kind`.
    static std::vector<std::pair<int, int>> specials(GameKernel* k, int kind) {
        std::vector<std::pair<int, int>> out;
        for (int r = 0; r < k->rows; ++r)
            for (int c = 0; c < k->cols; ++c)
                if (BaseBox* b = k->boxes[c][r]; b && b->special == kind) out.emplace_back(c, r);
        return out;
    }

    double built = 0;
};

} // namespace test
