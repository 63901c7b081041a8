#pragma once
// The board controller of one level: a layer of the level scene that owns the
// board's cells, pieces and blockers, the level's goals and counters, the node
// layers that show them, the touch input and the chain of timed actions that
// makes up a turn. The side modes derive from it and change it only through
// its ten virtual operations (initData ... beginCountDown).
//
// The board's rules are templates over the grids below (see BoardGrid.h):
// GameKernel is itself a board grid, and its members of the same names as the
// rule classes' (matchX, matchItem, ...) forward to them. Keep new rules the
// same way, so tests run them on a CellGrid without nodes.
//
// Implementation files: GameKernel.cpp (construction, init, coordinates, clip,
// small operations), GameKernelLoad.cpp (the level file and its loaders),
// GameKernelMatch.cpp (match detection and the shared marks),
// GameKernelRefill.cpp (gravity and refill), GameKernelSettle.cpp (the settle
// cycle and its later steps).
#include "board/BaseBox.h"
#include "board/BigObstacle.h"
#include "board/BoardGrid.h"
#include "board/Cage.h"
#include "board/FillRules.h"
#include "board/Floor.h"
#include "board/NutBox.h"
#include "board/Obstacle.h"
#include "board/PaoPao.h"
#include "board/SugarBox.h"
#include "core/CollectTarget.h"
#include "engine/Geometry.h"
#include "engine/Scene.h"
#include "engine/SkeletonNode.h"
#include "engine/Sprite.h"
#include <string>
#include <vector>

namespace eng {
class ClippingNode;
class Label;
class TileMap;
}

class GameKernel : public eng::Layer {
public:
    static GameKernel* create();

    GameKernel();
    ~GameKernel() override;
    // Builds the board: false when the layer cannot initialise or the level
    // file cannot be loaded (missing, broken, or of a size no board has).
    bool init() override;

    // ---- the ten hooks of the side modes, in slot order
    // Loads the level map (normal levels only) and reads its properties.
    virtual void initData();
    // The heads-up display.
    virtual void initUi();
    virtual void showWin();
    virtual void levelComplete();
    // Flies a collected item to its goal and counts it.
    virtual void boxCollect(int goal, int col, int row, int code, eng::Node* node, float delay);
    // The end-of-turn decision: true when it takes the flow over.
    virtual bool checkGame();
    virtual void showTarget(float dt);
    virtual void hasVideo(int available);
    virtual void auto_start();
    virtual void beginCountDown();

    // ---- cells and points
    // Centre of a cell in boardLayer's coordinates.
    eng::Vec2 getPoint(int col, int row) const;
    // The screen point at which the board point p is drawn under the board scale.
    eng::Vec2 getActualPoint(const eng::Vec2& p) const;
    bool onBoard(int col, int row) const { return col >= 0 && row >= 0 && col < cols && row < rows; }
    void initClip();
    void setClip();

    // ---- the level file (GameKernelLoad.cpp)
    // The objects of the map, initBigObs and the start fill.
    void initMap();
    // One object of the map at its cell: the name rules of the level format.
    void applyLevelObject(const std::string& name, int col, int row);
    void initBigObs();
    void initMoveBoard();
    void initOrange();
    void initTpHole();
    void obstacleUi();
    void initSugarBg();
    void initDoubleBg(int col, int row);
    // The map file initData loads: levelFile when set, else "map/map%d.tmx" of the level.
    std::string levelFileName() const;
    // Reads the level's properties from tileMap (every scene type).
    void readLevelProperties();

    // ---- hooks of the start fill (FillRules)
    BaseBox* newRandomBox(int col, int row);
    void placeNewBox(int col, int row);

    // ---- match probe (MatchRules)
    int matchX(int col, int row, bool apply);
    int matchY(int col, int row, bool apply);
    bool matchSquare(int col, int row, bool apply);
    bool matchItem(int col, int row, bool apply);

    // ==== match detection (GameKernelMatch.cpp; the rules are MatchRules)
    // The cascade rule over the whole board; apply mode marks and answers false.
    bool matchAll(bool apply);
    bool matchAuto(int col, int row, bool apply);
    bool matchAutoX(int col, int row);
    bool matchAutoY(int col, int row);
    bool matchAutoSquare(int col, int row);
    // The cascade marks of one shape code (0 square ... 5 horizontal five).
    void buildEff(int col, int row, int shape);
    // A matching piece of the type and kind without a bubble; false off the board.
    bool checkSame(int col, int row, int type, int kind);
    // On the board and idle (clear mark 1).
    bool checkAvail(int col, int row);
    // An idle cell takes the hit of an effect (blocker mark or clear mark) with a stagger step.
    void markAvail(int col, int row, int step);
    // The blocker marks a cleared cell gives its four side neighbours.
    void markObstacle(int col, int row);
    // The neighbour marks of every cleared, uncaged cell of the board.
    void markObstacle();
    // ==== end of match detection
    // ==== refill and settle (GameKernelRefill.cpp, GameKernelSettle.cpp) ====
    // Plans every fall of the refill on the grids, starts them together and runs
    // the settle cycle after the longest. Nothing once the level has ended.
    void fillBox();
    // Probe (doIt false) or pull one piece into an empty cell (FillRules::fill).
    bool fill(int col, int row, bool doIt);
    // The new piece of a spawn cell, unless it holds one.
    void addNewBox(int col, int row);
    // Hook of the refill: makes the node of a spawn cell's new piece, invisible
    // in the cell above, on the board clip.
    BaseBox* makeSpawnBox(int col, int row, const FillRules::Spawn& spawn);
    // The first cell the refill would fill; false when there is none.
    bool findNeedFill(int& col, int& row);
    // Starts every piece's fall path, row by row from the bottom; the longest time.
    float runAllBoxAction();
    // Makes the new piece of a spawn cell and answers whether the cell is empty.
    bool isExistDown(int col, int row);
    // Moves the piece of (fromCol, fromRow) into (toCol, toRow), then probes the cell it left.
    bool replare(int toCol, int toRow, int fromCol, int fromRow);
    // The cascade step of the settle cycle: marks and clears what the refill
    // matched; false when nothing matches.
    bool settleCascade();
    // The settle cycle: after every refill, until the board is quiet. Each step
    // that fires stops this pass; what it started runs the next refill itself.
    void settleBoard();
    // The end of a settled turn: the turn flags, the tutorial, the cascade
    // praise, the hint and input back.
    void endTurn();
    // The board came to rest and the level flow took it over (checkGame
    // answered true); cleared by the next move.
    bool flowTookOver = false;

    // Steps of the settle cycle that later parts of the game fill in. Until
    // then each answers "nothing fired" and the cycle goes on.
    // Conveyors move one step, then refill (here only the refill).
    void moveBoard();
    // Popcorn machines and bottles throw: true when something fired.
    bool sprayPopcorn();
    // Dye repaints its pieces and goes on with the settle cycle itself (here it
    // only goes on).
    void doRanSe();
    // Bubble generators grow bubbles.
    void doPPBg();
    // Large obstacles and eggs that are finished leave the board: true when one
    // did (it refills itself).
    bool doBigObj();
    bool doNut();
    // One spreading obstacle overgrows a piece.
    void extendObstacle();
    // Large obstacles take the hits of a cascade.
    void setBigObjCan();
    // The tutorial dispatcher.
    void showGrade();
    // Bonus time: a special still on the board, and firing them.
    bool hasSpecial();
    void doHarvest();
    // Charged cars throw.
    void doCar();
    // The computer opponent's move and the player's turn banner.
    void doAI(int strength);
    void yourRound();
    // ==== end of refill and settle ====

    // ==== move search (GameKernelSearch.cpp) ====
    // The special-swap rule (MoveSearch::specialSwap): a is the piece moved.
    bool matchSpical(BaseBox* a, BaseBox* b, bool apply);
    // Exchanges two pieces' cells, columns and rows at once, without animation.
    void changeBoxWithBox(BaseBox* a, BaseBox* b);
    // The rating of a cell after a trial swap; writes prediction marks.
    int checkAILv(int col, int row);
    bool matchTipSquare(int col, int row, bool mark);
    bool checkSwap(BaseBox* a, BaseBox* b, int minRating);
    // A good enough swap exists; with show the hint plays on the first one.
    bool checkTip(bool show, int minRating);
    // The same scan; with show the computer's move is presented.
    bool checkCanMatch(bool show, int minRating);
    // The valid-move test.
    bool validateBox();
    // The hint timer's step (every 5 s while the board takes moves).
    void showTip(float dt);
    void scheduleTip();
    void unscheduleTip();
    // The hint nudge of a pair.
    void showTipAction(BaseBox* a, BaseBox* b);
    // The reshuffle, with its banner; it goes on with the turn itself.
    void exchangeBox();
    // The reshuffle's continuation, 2.9 s after it started.
    void afterReshuffle();
    // A match made by the shuffle: marked and cleared; false when there is none.
    bool settleCascadeAfterShuffle();
    // The cascade praise; resets combo.
    void doCombo();
    bool checkColorSwap(int col, int row);
    int matchToTipX(int col, int row, bool mark);
    int matchToTipY(int col, int row, bool mark);
    void resetTip();
    void getTipVector(std::vector<eng::Vec2>&) {}
    // The computer's move presentation (its own part of the game).
    void showAiAction(BaseBox* a, BaseBox* b);
    // Reshuffles in a row that found no valid move; after kMaxReshuffles the
    // board is handed back as it is.
    int failedReshuffles = 0;
    static constexpr int kMaxReshuffles = 3;
    // ==== end of move search ====

    // ---- small operations
    void changeMap() {}
    void resetAllStatus();
    // Empties the obstacle cells of a large-obstacle group (its first digit).
    void resetBigObs(int group);
    void reduceProbType();
    void allBoxHide();

    // ---- steps other parts of the turn fill in
    void initListen();
    void initTool();
    void initPause();
    void updateScore(float dt);
    void videoResult(void* payload);
    void doSugarBg();

    // ---- class-wide state
    // The running board controller, or null.
    static GameKernel* myGameKernel;
    // Spawn weights of piece types 1 to 10, from the level's "show".
    static int ProbType[10];
    // A level file to load in place of "map/map%d.tmx" (the headless runner's
    // --level-file); empty for the normal levels.
    static std::string levelFile;

    // ---- per-cell grids, [column][row], row 0 at the bottom
    BaseBox* boxes[kMaxCols][kMaxRows] = {};
    int clearMarks[kMaxCols][kMaxRows];
    int holes[kMaxCols][kMaxRows] = {};
    int blockerMarks[kMaxCols][kMaxRows];
    int clearSteps[kMaxCols][kMaxRows] = {};
    Floor* floors[kMaxCols][kMaxRows] = {};
    Obstacle* obstacles[kMaxCols][kMaxRows] = {};
    Cage* cages[kMaxCols][kMaxRows] = {};
    PaoPao* paopaos[kMaxCols][kMaxRows] = {};
    int moveSteps[kMaxCols][kMaxRows] = {};
    int orangeGroups[kMaxCols][kMaxRows] = {};
    int orangeImages[kMaxCols][kMaxRows] = {};
    eng::Sprite* pkBgs[kMaxCols][kMaxRows] = {};
    int gradeMasks[kMaxCols][kMaxRows][9] = {};
    int tipMarks[kMaxCols][kMaxRows] = {};
    int tpHoleIn[kMaxCols][kMaxRows] = {};
    // Joins towards the neighbour above, to the right and diagonally up-right.
    eng::Node* obstacleBorders[kMaxCols][kMaxRows][3] = {};
    int bigObsGroups[kMaxCols][kMaxRows] = {};
    bool sugarBgs[kMaxCols][kMaxRows] = {};
    int ranseColors[kMaxCols][kMaxRows] = {};
    int ppBgCounters[kMaxCols][kMaxRows];
    int onlyKinds[kMaxCols][kMaxRows] = {};
    int doubleBgs[kMaxCols][kMaxRows] = {};
    eng::Sprite* doubleBgSprites[kMaxCols][kMaxRows] = {};
    std::string dropQueues[kMaxCols][kMaxRows];

    // ---- level tables
    // Source cell (column, row) of portal n; (-1, -1) when there is none.
    eng::Vec2 tpHoleOut[20];
    // Conveyor path p (file path p + 1), step s (file step s + 1): a cell.
    eng::Vec2 movePaths[20][81] = {};
    int movePathLength[20] = {};
    int movePathCount = 0;
    int orangeCount = 0;
    bool orangeOpen[20];
    int spawnCounts[20] = {};

    // ---- level values and counters
    int rows = 0, cols = 0;
    int level = 0;
    int mode = 0;
    int moves = 0;
    int targetCount = 0;
    CollectTarget targets[4] = {};
    int targetLeft[4] = {};
    float starScores[3] = {};
    int score = 0;
    int combo = 0;
    int sugarChance = 0, eggChance = 0, coinChance = 0;
    bool hasGrow = false;
    bool hasConveyor = false;
    bool hasRanse = false;
    bool pkMode = false;
    bool aiTurn = false, keepTurn = false;
    int aiLevel = 0;
    int pkPlayerTiles = 0, pkAiTiles = 0;
    // The kernel's copy of the three in-level tool counts; -1 = locked.
    int toolCounts[3] = {};
    int selectedTool = -1;

    // ---- turn state
    bool canTouch = false;
    bool pieceSelected = false;
    eng::Vec2 touchStart;
    eng::Vec2 selectedCell, targetCell;
    bool doubleTapArmed = false;
    float superWait = 0;
    float clearWait = -1;
    bool moveBoardPending = false;
    bool growPending = false;
    bool ranseDone = false, sugarBgDone = false, ppBgDone = false;
    bool gradeShowing = false;
    int gradeStep = 0;
    bool harvesting = false;
    bool gameOver = false;
    int videoGiftStage = 0;

    // ---- geometry and nodes
    eng::Size visibleSize;
    eng::TileMap* tileMap = nullptr;
    eng::Node* boardLayer = nullptr;
    eng::ClippingNode* boardClip = nullptr;
    float boardScale = 1.0f;
    eng::Label* movesLabel = nullptr;

private:
    // Puts a node into a cell's slot of the board clip, at the cell's centre;
    // what the slot held before leaves the board unless another cell still holds it.
    template <class T>
    void putInCell(T* (&grid)[kMaxCols][kMaxRows], int col, int row, T* node, int z);
    void putPiece(BaseBox* box, int col, int row);
    // Whether the map gives a board of 1..9 columns and 1..11 rows.
    bool mapSizeFits() const;
    // A skeleton from the skeleton cache, or null when the cache does not have it.
    static eng::SkeletonNode* skeletonFromCache(const std::string& name);
    // Decorations of the level file drawn by skeletons, armatures and particles.
    void addPkSparkle(eng::Sprite* tile);
    void addBubbleGenerator(int col, int row);
    void addDyeCell(int col, int row);
};

static_assert(BoardGrid<GameKernel>);
