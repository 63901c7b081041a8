/*
 * Turns the numbers typed into a popup's text fields into the static settings of an automatic
 * level test, then switches scenes. Two buttons check their levels first, write the statics of
 * GameScene, AutomaticGame and LevelScene and leave through startTest; they differ in the mode
 * number, 1 for one level and 2 for a range. The other two close the popup, one to show
 * statistics, the other to return to the map if a level is open. The statics have to be complete
 * before startTest, which takes no arguments.
 */
#include "modes/test/AutomaticLayer.h"
#include "board/GameKernel.h"
#include "core/TargetUtils.h"
#include "engine/Files.h"
#include "engine/Format.h"
#include "engine/Log.h"
#include "engine/Stage.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextField.h"
#include "level/GameScene.h"
#include "level/JumpScene.h"
#include "meta/LevelScene.h"
#include "modes/test/AutomaticData.h"
#include "modes/test/AutomaticGame.h"
#include <algorithm>
#include <climits>
#include <cstdlib>

using namespace eng;

AutomaticLayer* AutomaticLayer::create() { return makeRef<AutomaticLayer>(); }

AutomaticLayer* AutomaticLayer::openOn(Node* host) {
    AutomaticLayer* console = create();
    if (console && host) host->addChild(console, kZ, kTag);
    return console;
}

bool AutomaticLayer::init() {
    if (!initPopup("AutomaticLayer", "automatic/automatic_scene.csb", Entrance::Fit)) return false;
    initUi();
    return true;
}

void AutomaticLayer::initUi() {
    root = getLayout();
    onButton("Button_1", [this] { repeatLevel(); });
    onButton("Button_2", [this] { runRange(); });
    onButton("Button_3", [this] { showStatistics(); });
    onButton("Button_close", [this] { closeConsole(); });
}

int AutomaticLayer::fieldNumber(const std::string& text, int fallback) {
    // atoi's reading, without its undefined overflow: out of range clamps.
    long n = std::strtol(text.c_str(), nullptr, 10);
    // Where long is wider than int, 9999999999 would change its value in the cast below, so it
    // becomes INT_MAX first.
    if (n > INT_MAX) n = INT_MAX;
    // "-3", "0", "abc" and an empty text all take the fallback, while "12abc" gives 12.
    return n < 1 ? fallback : int(n);
}

bool AutomaticLayer::playable(int level) {
    // A levelFile that is set is looked for whatever the level is; otherwise level 7 needs
    // map/map7.tmx.
    std::string file = GameKernel::levelFile.empty() ? format("map/map%d.tmx", level) : GameKernel::levelFile;
    if (level <= TargetUtils::Max_Levels && Files::instance().exists(file)) return true;
    log("test: level %d has no level file", level);
    return false;
}

int AutomaticLayer::field(int index, int fallback) {
    auto* f = find<TextField>(format("TextField_%d", index));
    return fieldNumber(f ? f->getString() : "", fallback);
}

void AutomaticLayer::startTest() {
    JumpScene::leaveUi([] { Stage::instance().replaceScene(GameScene::createScene()); });
}

void AutomaticLayer::repeatLevel() {
    int runs = field(2, kDefaultRuns);
    int level = field(1, kDefaultLevel);
    // Tested before the first static is written, so a refused level leaves the earlier settings as
    // they were.
    if (!playable(level)) return;
    GameScene::g_automaticMode = true;
    AutomaticGame::g_autoMode = 1;
    AutomaticGame::g_autoTestNums = runs;
    LevelScene::curLevel = level;
    startTest();
}

void AutomaticLayer::runRange() {
    int passes = field(5, kDefaultPasses);
    int first = field(3, kDefaultFirst);
    // With 5 typed as first and 3 as last, only level 5 is checked, yet the test still receives 5
    // and 3 as its bounds.
    int last = field(4, kDefaultLast);
    // Every level a pass plays; with the last below the first only the first.
    for (int level = first; level <= std::max(first, last); ++level)
        if (!playable(level)) return;
    GameScene::g_automaticMode = true;
    AutomaticGame::g_autoMode = 2;
    AutomaticGame::g_autoTestNums = passes;
    AutomaticGame::g_autoStartLv = first;
    AutomaticGame::g_autoEndLv = last;
    LevelScene::curLevel = first;
    startTest();
}

void AutomaticLayer::showStatistics() {
    // popOut finishes at once, so close() may release the popup; this reference keeps it alive
    // until the method returns.
    RefPtr<AutomaticLayer> self(this);
    LevelScene::curLevel = field(6, kDefaultLevel);
    close();
    Node* scene = Stage::instance().getRunningScene();
    if (AutomaticData* data = AutomaticData::create()) {
        if (scene) scene->addChild(data, AutomaticData::kZ, AutomaticData::kTag);
    }
}

void AutomaticLayer::closeConsole() {
    RefPtr<AutomaticLayer> self(this);
    close();
    // From a level the tester goes back to the map at once.
    if (GameScene::myGameScene) Stage::instance().replaceScene(LevelScene::createScene());
}
