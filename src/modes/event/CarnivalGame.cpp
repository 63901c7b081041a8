/*
 * Fits the event's maps, backgrounds and win screen onto GameKernel. The route screen passes the
 * level in through Carnival::g_curLevel, and initData loads a map for it before the base class
 * sets up its own data.
 */
#include "modes/event/CarnivalGame.h"
#include "core/AudioUtils.h"
#include "engine/Format.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/TileMap.h"
#include "level/GameScene.h"
#include "modes/event/Carnival.h"
#include "modes/event/CarnivalWinLayer.h"

CarnivalGame* CarnivalGame::create() { return eng::makeRef<CarnivalGame>(); }

bool CarnivalGame::init() { return GameKernel::init(); }

std::string CarnivalGame::mapFile(int level, int variant) {
    return eng::format("jiannianhua/map/map%d_%d.tmx", level, variant);
}

void CarnivalGame::initData() {
    if (GameScene::g_sceneType == GameScene::kEvent) {
        level = Carnival::g_curLevel;
        const int drawn = eng::rand() % kVariants + 1;
        // A variant that cannot be read gives way to the level's other variants.
        for (int k = 0; k < kVariants && !tileMap; ++k) {
            // Steps through the variants from the drawn one and wraps round, so each is tried at
            // most once: with three variants, a draw of 3 tries 3, 1, 2.
            const int v = (drawn - 1 + k) % kVariants + 1;
            tileMap = eng::TileMap::create(mapFile(level, v));
            if (!tileMap)
                eng::log("event level %d: the map %s could not be read%s", level, mapFile(level, v).c_str(),
                         k + 1 < kVariants ? "; another variant is tried" : "");
        }
        if (tileMap) {
            tileMap->setAnchorPoint({0.5f, 0.5f});
            tileMap->setPosition(visibleSize.width / 2, visibleSize.height / 2 - 150);
            boardLayer->addChild(tileMap, 0);
            // The board is two smaller than the map each way: 11 tiles give 9.
            rows = int(tileMap->getMapSize().height) - 2;
            cols = int(tileMap->getMapSize().width) - 2;
        }
    }
    GameKernel::initData();
}

void CarnivalGame::initUi() {
    // The base runs first, so the event's pictures replace whatever it set.
    GameKernel::initUi();
    if (topBackground) topBackground->setTexture("jiannianhua/game_top_bg.png");
    if (fieldBackground) fieldBackground->setTexture("jiannianhua/gamebg.png");
}

void CarnivalGame::showWin() {
    AudioUtils::playWinMusic();
    CarnivalWinLayer* win = CarnivalWinLayer::create();
    if (!win) {
        eng::log("event level %d won: the win screen could not be made", level);
        return;
    }
    addChild(win, 100);
}
