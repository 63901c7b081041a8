#pragma once
// Builds a board controller from a level file on the engine's test stage and
// describes its cells in a short text the tests compare.
#include "EngineTest.h"
#include "board/GameKernel.h"
#include "core/SpinAnimation.h"
#include "level/GameScene.h"
#include "engine/Files.h"
#include "meta/LevelScene.h"
#include <string>

namespace test {

class BoardTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The board fixtures stand in tests/fixtures/levels/map under their level
        // numbers and are found before the game's own levels of res/map.
        eng::Files::instance().setSearchPaths({fixtureLevels(), ZK_TEST_RES});
        GameScene::g_sceneType = GameScene::kNormal;
        GameKernel::levelFile.clear();
    }
    void TearDown() override {
        GameKernel::levelFile.clear();
        EngineTest::TearDown();
    }

    // Puts stand-in skeletons of these names into the skeleton cache (they accept
    // any animation name), as the loading screen would.
    static void cacheSkeletons(std::initializer_list<const char*> names) {
        for (const char* n : names) SpinAnimation::getInstance()->addSkeletonData(n, "none.atlas", "none.json");
    }

    static std::string fixtureLevels() { return std::string(ZK_TEST_FIXTURES) + "/levels"; }

    // The broken levels of the loader's tests.
    static std::string badMap(const std::string& name) {
        return std::string(ZK_TEST_FIXTURES) + "/../board/maps/" + name;
    }

    // A board of fixture level <level> (map/map<level>.tmx), added to the running
    // scene; null when it fails.
    GameKernel* loadLevel(int level) {
        LevelScene::curLevel = level;
        return addKernel(GameKernel::create());
    }
    GameKernel* loadFile(const std::string& file) {
        GameKernel::levelFile = file;
        return addKernel(GameKernel::create());
    }
    GameKernel* addKernel(GameKernel* k) {
        if (k) scene()->addChild(k, 2);
        return k;
    }

public:
    // The blockers and marks of a cell: h<hole> F<kind><level> O<kind>:<type>:<level>
    // C<level> P<kind><level> m<mark>, in that order; empty for a plain cell.
    static std::string blockers(GameKernel* k, int c, int r) {
        std::string s;
        auto add = [&](const std::string& t) { s += (s.empty() ? "" : " ") + t; };
        if (k->holes[c][r]) add("h" + std::to_string(k->holes[c][r]));
        if (Floor* f = k->floors[c][r]) add("F" + std::to_string(f->kind) + std::to_string(f->level));
        if (Obstacle* o = k->obstacles[c][r])
            add("O" + std::to_string(o->kind) + ":" + std::to_string(o->type) + ":" + std::to_string(o->level));
        if (Cage* g = k->cages[c][r]) add("C" + std::to_string(g->kind) + std::to_string(g->level));
        if (PaoPao* p = k->paopaos[c][r]) add("P" + std::to_string(p->kind) + std::to_string(p->level));
        if (k->clearMarks[c][r] != 1) add("m" + std::to_string(k->clearMarks[c][r]));
        return s;
    }

    // The piece: type/kind/special/level, or empty.
    static std::string piece(GameKernel* k, int c, int r) {
        BaseBox* b = k->boxes[c][r];
        if (!b) return "";
        return std::to_string(b->type) + "/" + std::to_string(b->kind) + "/" + std::to_string(b->special) + "/" +
               std::to_string(b->level);
    }
};

} // namespace test
