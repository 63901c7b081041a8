/*
 * Sets up the playing board as an engine layer and keeps its grids. The init method prepares the
 * clip and the level data first, and goes on to the map, interface and tools only when the map
 * fits. A class-wide pointer leads to the current board; init takes it and the destructor gives it
 * up. Match tests are passed to MatchRules, which works directly on this object's grids, while the
 * other methods convert cells to screen points, reset or fade the board and thin out the spawn
 * weights.
 */
#include "board/GameKernel.h"
#include "board/MatchRules.h"
#include "bridge/SDKUtil.h"
#include "core/ParticalPool.h"
#include "engine/Actions.h"
#include "engine/ClippingNode.h"
#include "engine/Log.h"
#include "engine/Notifications.h"
#include "engine/Stage.h"
#include "engine/TileMap.h"
#include "core/CollectTarget.h"
#include <algorithm>

GameKernel* GameKernel::myGameKernel = nullptr;
int GameKernel::ProbType[10] = {};
std::string GameKernel::levelFile;

GameKernel* GameKernel::create() { return eng::makeRef<GameKernel>(); }

GameKernel::GameKernel() {
    for (int c = 0; c < kMaxCols; ++c) {
        for (int r = 0; r < kMaxRows; ++r) {
            clearMarks[c][r] = ClearMark::Idle;
            blockerMarks[c][r] = BlockerMark::Idle;
            ppBgCounters[c][r] = -1;
        }
    }
    // Coordinates of -1 lie outside the board, so the portal step in FillRules skips an exit that
    // was never set.
    for (auto& p : tpHoleOut) p = {-1, -1};
    for (bool& open : orangeOpen) open = true;
    selectedCell = targetCell = {0, 0};
}

GameKernel::~GameKernel() {
    // A newer board may already have taken the class-wide pointer.
    if (myGameKernel == this) myGameKernel = nullptr;
    // The callback registered in init captures this object, so it must not outlive the board.
    eng::Notifications::instance().removeObserver(this, "VideoCallback");
    // Bursts still on the board go back to the pool, so it does not drain across levels.
    ParticalPool::getInstance()->recoverFrom(this);
}

bool GameKernel::init() {
    if (!eng::Layer::init()) return false;
    setName("GameKernel");
    // Kept so that a failed load can hand the pointer back; the destructor of the failed board
    // then leaves it alone.
    GameKernel* previous = myGameKernel;
    myGameKernel = this;
    visibleSize = eng::Stage::instance().getVisibleSize();
    SDKUtil::getInstance()->videoFuhuoUsed = false;
    initClip();
    initData();
    if (!tileMap || !mapSizeFits()) {
        eng::log("board: level %d could not be loaded; no board is shown", level);
        // The board that was running before stays the running one.
        myGameKernel = previous;
        return false;
    }
    initMap();
    setClip();
    initUi();
    initListen();
    initMoveBoard();
    initOrange();
    initTool();
    initPause();
    initTpHole();
    obstacleUi();
    initSugarBg();
    schedule([this](float dt) { updateScore(dt); }, 0, "updateScore");
    eng::Notifications::instance().addObserver(this, "VideoCallback",
                                               [this](void* payload) { videoResult(payload); });
    return true;
}

// The grids are fixed arrays of kMaxCols by kMaxRows, so a larger map would index past their ends.
bool GameKernel::mapSizeFits() const {
    if (cols >= 1 && cols <= kMaxCols && rows >= 1 && rows <= kMaxRows) return true;
    eng::log("board: a map of %d x %d cells does not fit a board of at most %d x %d", cols, rows, kMaxCols,
             kMaxRows);
    return false;
}

// ---- the hooks' base behaviour

void GameKernel::auto_start() {}
void GameKernel::beginCountDown() {}

// ---- cells and points

eng::Vec2 GameKernel::getPoint(int col, int row) const {
    // Without a map the size is worked out with one border cell on each side.
    eng::Size map = tileMap ? tileMap->getContentSize()
                            : eng::Size(float((cols + 2) * kCellSize), float((rows + 2) * kCellSize));
    // The 117 is one and a half steps of 78: the border cell plus half a cell, which gives the
    // cell's centre. With a map 858 wide in a view 720 wide, column 4 lands at 312 + 117 - 429 +
    // 360 = 360, the middle.
    return {col * 78.f + 117.f - map.width / 2 + visibleSize.width / 2,
            row * 78.f + 117.f - map.height / 2 - 150.f + visibleSize.height / 2};
}

// Pulls a point towards the view's centre by the board's scale, for use outside the scaled layer.
// At scale 0.5 and a centre of 180, x = 0 becomes 90.
eng::Vec2 GameKernel::getActualPoint(const eng::Vec2& p) const {
    eng::Vec2 centre(visibleSize.width / 2, visibleSize.height / 2);
    return p + (centre - p) * (1 - boardScale);
}

void GameKernel::initClip() {
    boardLayer = eng::Node::create();
    addChild(boardLayer, 0);
    boardClip = eng::ClippingNode::create();
    boardClip->setAlphaThreshold(0.5f);
    boardClip->setInverted(false);
    boardLayer->addChild(boardClip, BoardLayerZ::Clip);
}

void GameKernel::setClip() {
    // The cells show only where the board's shape is opaque.
    auto* stencil = eng::Layer::create();
    auto* shape = eng::Sprite::create("grade/bai.png");
    shape->setAnchorPoint({0.5f, 1.f});
    shape->setPosition(visibleSize.width / 2, visibleSize.height);
    shape->setScale(16.410257f);
    stencil->addChild(shape);
    boardClip->setStencil(stencil);

    float w = visibleSize.width;
    // Only views narrower than 720 shrink the board. A width of 540 gives scale 0.75 and shifts
    // the layer by 67.5 across and 160 up.
    if (w < 720) boardScale = w / 720;
    if (boardScale < 1) {
        boardLayer->setScale(boardScale);
        boardLayer->setPosition(boardScale * (720 - w) / 2, (1 - boardScale) * 1280 / 2);
    }
}

// ---- match probe

int GameKernel::matchX(int col, int row, bool apply) { return MatchRules::matchX(*this, col, row, apply); }
int GameKernel::matchY(int col, int row, bool apply) { return MatchRules::matchY(*this, col, row, apply); }
bool GameKernel::matchSquare(int col, int row, bool apply) {
    return MatchRules::matchSquare(*this, col, row, apply);
}
bool GameKernel::matchItem(int col, int row, bool apply) { return MatchRules::matchItem(*this, col, row, apply); }

// ---- small operations

void GameKernel::resetAllStatus() {
    for (int c = 0; c < kMaxCols; ++c) {
        for (int r = 0; r < kMaxRows; ++r) {
            boxes[c][r] = nullptr;
            clearMarks[c][r] = ClearMark::Idle;
            blockerMarks[c][r] = BlockerMark::Idle;
            clearSteps[c][r] = 0;
            holes[c][r] = 0;
            floors[c][r] = nullptr;
            obstacles[c][r] = nullptr;
            cages[c][r] = nullptr;
            moveSteps[c][r] = 0;
            orangeGroups[c][r] = 0;
            orangeImages[c][r] = 0;
            pkBgs[c][r] = nullptr;
            tipMarks[c][r] = 0;
            for (int& m : gradeMasks[c][r]) m = 0;
        }
    }
    // A length of 0 is enough to switch a path off, so its stored cells can stay.
    for (int& n : movePathLength) n = 0;
    gradeShowing = false;
    gradeStep = 0;
    combo = 0;
    harvesting = false;
    for (int& n : targetLeft) n = 0;
}

// The tens of a cell's entry hold its group: 23 belongs to group 2. Entries 0 to 9 count as group
// 0.
void GameKernel::resetBigObs(int group) {
    for (int c = 0; c < kMaxCols; ++c)
        for (int r = 0; r < kMaxRows; ++r)
            if (bigObsGroups[c][r] / 10 == group) obstacles[c][r] = nullptr;
}

// Takes at most one type out of the spawn draw per call: the lowest one that still has a weight
// and is no colour goal. With weights 15, 0, 15 and type 1 as a goal, type 3 goes to 0. The table
// is static, so the change outlasts this board.
void GameKernel::reduceProbType() {
    for (int t = 1; t <= 10; ++t) {
        if (ProbType[t - 1] <= 0) continue;
        bool colourGoal = false;
        for (int i = 0; i < targetCount && i < 4; ++i) colourGoal |= targets[i].code == GoalCode::Colour + t;
        if (colourGoal) continue;
        ProbType[t - 1] = 0;
        return;
    }
}

// Pieces under a cage or bubble are left out of the fade.
void GameKernel::allBoxHide() {
    if (tileMap) tileMap->runAction(eng::FadeOut::create(0.3f));
    for (int c = 0; c < kMaxCols; ++c)
        for (int r = 0; r < kMaxRows; ++r)
            if (boxes[c][r] && !cages[c][r] && !paopaos[c][r]) boxes[c][r]->runAction(eng::FadeOut::create(0.3f));
}
