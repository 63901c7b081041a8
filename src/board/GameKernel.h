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
// same way, so tests run them on a CellGrid without nodes, and list their files
// in zk_board_rules (src/CMakeLists.txt), whose include root holds no node header.
//
// Implementation files: GameKernel.cpp (construction, init, coordinates, clip,
// small operations), GameKernelLoad.cpp (the level file and its loaders),
// GameKernelMatch.cpp (match detection and the shared marks),
// GameKernelRefill.cpp (gravity and refill), GameKernelSettle.cpp (the settle
// cycle and its later steps), GameKernelTouch.cpp (touch input and swapping),
// GameKernelCombine.cpp (special combinations), GameKernelSearch.cpp (valid-move
// test, hint, reshuffle, cascade praise), GameKernelSpecial.cpp (firing special gems),
// GameKernelClear.cpp (the clear pass), GameKernelDamage.cpp (blocker hits),
// GameKernelEffects.cpp (clear effects and fireworks), GameKernelGoals.cpp
// (goals, flights, the heads-up display and the level-start sequence),
// GameKernelThrow.cpp (throwers, cars, gift boxes, large obstacles and eggs),
// GameKernelConveyor.cpp (conveyors and task groups), GameKernelSpread.cpp
// (sugar, dye, bubble generators and growth), GameKernelOpponent.cpp (the
// computer opponent).
// The level flow's members are in src/level: GameKernelEnd.cpp (the end-of-turn
// decision, bonus time and the win screens), GameKernelContinue.cpp (out of
// moves and the continues), GameKernelVideo.cpp (video rewards and the +1-move
// bubble), GameKernelIntro.cpp (the goal intro and the start offer),
// GameKernelBoosters.cpp (the boosters brought into a level and the free ones),
// GameKernelTools.cpp (the in-level tools), GameKernelSettings.cpp (the
// settings button, the settings panel and the quit panel), GameKernelTutorial.cpp
// (the tutorial table, its dispatcher, the tool gift and the step operations),
// GameKernelTutorialTemplates.cpp (the tutorial overlays and their touch filters).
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
#include <functional>
#include <string>
#include <vector>

namespace eng {
class Button;
class ClippingNode;
class ColorLayer;
class Layout;
class Touch;
class FiniteTimeAction;
class Label;
class ParticleSystem;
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
    // The +1-move video offer at a threshold; true.
    virtual bool hasVideo(int available);
    virtual void auto_start();
    virtual void beginCountDown();

    // The automatic level test plays this board: auto_start runs at every idle
    // point. Set once by the scene that builds the board, before play begins.
    bool automaticTest = false;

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
    // Steps 6 to 10 of the settle cycle (bubble generators to the reshuffle), shared
    // with the dye step's continuation; true when one of them stopped the cycle.
    bool settleLateSteps();
    // The board came to rest and the level flow took it over (checkGame
    // answered true); cleared by the next move, or when a continue gives input back.
    bool flowTookOver = false;

    // Steps of the settle cycle; the blockers' steps are in GameKernelThrow.cpp,
    // GameKernelConveyor.cpp, GameKernelSpread.cpp and GameKernelOpponent.cpp.
    // Conveyors move one step, then refill 0.5 s later.
    void moveBoard();
    // Armed popcorn machines and bottles throw: true when one fired (it refills 1.0 s later).
    bool sprayPopcorn();
    // Dye repaints its pieces and goes on with the turn itself 0.4 s later (afterRanSe).
    void doRanSe();
    // Uncovered bubble generators step on and grow bubbles.
    void doPPBg();
    // Large obstacles and eggs that are finished leave the board: true when one
    // did (it refills 0.5 s later).
    bool doBigObj();
    bool doNut();
    // One spreading obstacle overgrows a piece.
    void extendObstacle();
    // Large obstacles may take a hit again.
    void setBigObjCan();
    // The tutorial dispatcher (src/level/GameKernelTutorial.cpp).
    void showGrade();
    // Bonus time: a special still on the board.
    bool hasSpecial();
    // Cars charge, and charged ones throw boxes.
    void doCar();
    // The computer opponent's move and the player's turn banner.
    void doAI(int strength);
    void yourRound();
    // ==== end of refill and settle ====

    // ==== touch and swapping (GameKernelTouch.cpp) ====
    // True claims the touch, so that its moves and its end follow.
    bool onTouchesBegan(eng::Touch* touch);
    void onTouchesMoved(eng::Touch* touch);
    void onTouchesEnded(eng::Touch* touch);
    // The second tap within 0.6 s on a line or bomb special sets it off.
    bool dblclick(int col, int row);
    // Swaps two neighbouring pieces and resolves the swap; a is the piece moved.
    void swapCenter(BaseBox* a, BaseBox* b);
    // What follows a swap when its move has ended: a combination, a match, a
    // special swapped with a piece, or the swap back.
    void resolveSwap(BaseBox* a, BaseBox* b);
    // The free neighbour piece in a direction (SwipeDir), or null.
    BaseBox* getBox2ByDirection(BaseBox* box, char direction);
    // A shown tutorial step goes away when its move is made.
    void dismissTutorialOverlay();
    // One move less, and the once-per-move steps armed again.
    void spendMove();
    // ==== end of touch and swapping ====

    // ==== special combinations (GameKernelCombine.cpp) ====
    // Resolves a swap of two specials, or of a colour bomb and a gem: true when
    // the pair was handled here (the swap costs a move and is never undone).
    // Sets superWait (and clearWait for the line combinations).
    bool matchSuper(BaseBox* a, BaseBox* b);
    // The colour bomb with a line beam (with a bomb): the colour's pieces turn
    // into beams (bombs) that go off one after another; always -1.
    float markColorAndCol(int col, int row, int type);
    float markColorAndArea(int col, int row, int type);
    // The two bombs' 5x5 blast.
    void markAreaAndArea(int col, int row);
    // The most common colour on the board that no goal collects; 0 when none.
    int getBoxTypeNoTarget();
    // The colour tool: every idle piece of the type and kind; seconds until done.
    float matchColorTool(int col, int row, int type, int kind);
    // Every playable cell: blockers take a hit, everything else is cleared.
    void markAllClear();
    void markAreaAndCol(int col, int row, int unused);
    void markAreaAndRow(int col, int row, int unused);
    void markColAndCol(int col, int row);
    // ==== end of special combinations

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

    // ==== special gems (GameKernelSpecial.cpp)
    // A piece a beam has swept away and scored carries this node tag; the
    // clear pass removes it without scoring it again.
    static constexpr int kSweptTag = 10086;
    // How the piece a colour streak reaches reacts when it lands.
    enum class StreakHit { Shake, None, Grow, ShakeForever };
    // Sets off the special (or the square mark) of a marked cell; the seconds
    // the clear pass waits before it runs again, -1 when nothing went off.
    float matchSpecial(int col, int row, int unused = 0);
    // The row (column) sweep of a beam from the cell; countGoal counts a line-beam goal item.
    void matchRow(int col, int row, int unused, bool countGoal);
    void matchCol(int col, int row, int unused, bool countGoal);
    // Sweeps one piece: after step x 0.06 s it is scored, counted and shrinks;
    // it stays in its cell for the clear pass to remove.
    void clearItem(int col, int row, int step);
    // The bomb's 3x3 blast.
    void matchArea(int col, int row, int unused = 0);
    // The colour effect from the cell on every idle piece of the type and kind;
    // the seconds until it is over.
    float matchColor(int col, int row, int type, int kind);
    // The colour a colour bomb set off by the clear pass takes.
    int pickBombColor();
    // The streak from a colour bomb's cell to a target cell, 0.6 s, then the arrival mark.
    void colorStreak(int fromCol, int fromRow, int toCol, int toRow, StreakHit hit);
    // The arrival mark on a cell, and the reaction of the piece there now.
    void colorArrival(int col, int row, StreakHit hit);
    // The square strike launched from the cell at a chosen target.
    void buildSquare(int col, int row, int unused = 0);
    // The egg strike: turns a random plain gem into a beam or a bomb.
    void buildSquare2(int col, int row, int unused = 0);
    // ==== end of special gems

    // ==== the clear pass (GameKernelClear.cpp)
    // One run of the pass over the marks; with refill the last run refills the board.
    void doClear(bool refill);
    // Turns the piece of a cell with a special mark (5 to 8) into its special.
    void makeCombine(int col, int row, int mark);
    // Cleared sugar boxes coat their neighbours after their stagger delay.
    void doSugar();
    // Single steps of the pass: specials (returns the longest wait), bubbles,
    // floors, obstacles, cages.
    float doSpecial();
    void doPaoPao();
    void doFloor();
    void doObstacle();
    void doCage();
    // Every clear mark 1 and every stagger step 0.
    void resetStatus();
    void resetClearLv();
    // Refills the board 2.0 s later.
    void fillDown();
    void clearItem(int, int) {}
    bool hasBoxType(int type);
    bool hasBoxTypeAndKind(int type, int kind);
    bool hasBoxTypeAndNoAllSpecial(int type);
    void shakeRow(int, int) {}
    void shakeCol(int, int) {}
    // Every piece but colour bombs ripples away from the cell and back.
    void shakeAll(int col, int row);
    // A hook of the level flow for every piece the pass removes; does nothing.
    void lightBoard(int col, int row);
    // ==== end of the clear pass

    // ==== blocker damage (GameKernelDamage.cpp)
    // Each schedules its blocker's hit after the cell's stagger step x 0.06 s.
    void clearPaoPao(int col, int row);
    void clearFloor(int col, int row);
    void clearObstacle(int col, int row);
    void clearCage(int col, int row);
    // The hits themselves; each re-reads the cell when it runs.
    void hitPaoPao(int col, int row);
    void hitFloor(int col, int row);
    void growJamFloor(int col, int row);
    void hitObstacle(int col, int row);
    void hitCage(int col, int row);
    // Removes the join sprites of spreading obstacles that touch the cell.
    void removeObstacleUi(int col, int row);
    // Obstacle hits on the four neighbours, then on the cell.
    void doObstacle(int col, int row);
    // ==== end of blocker damage

    // ==== clear effects (GameKernelEffects.cpp)
    void boxAction(int type, int col, int row);
    void floorSound(int kind);
    void floorAction(int kind, int col, int row);
    void obstacleSound(int type);
    void obstacleAction(int type, int col, int row);
    void cageAction(int kind, int col, int row);
    void paopaoAction(int kind, int col, int row);
    // The fireworks of a won level: 100 bursts over the upper half of the screen.
    void yanhuaAction();
    // ==== end of clear effects

    // ==== goals and heads-up display (GameKernelGoals.cpp)
    // The goal panel, then the level-start sequence.
    void initTarget();
    // Reports a collected item at a cell; every goal still open for it counts it
    // and flies its own copy. True when a goal took it.
    bool setTarget(int col, int row, int code, eng::Node* node);
    // Whether a goal code takes an item code.
    static bool goalTakes(int goalCode, int item);
    // A colour piece on a double-count tile: two pieces fly to every colour goal open for it.
    bool doDouble(int col, int row, int colour);
    // Some goal collects pieces of the colour.
    bool isTarget(int colour);
    // The centre of the large obstacle of a group.
    eng::Vec2 getBigObsPoint(int group);
    void initStar(eng::Node* node);
    void initGift();
    void initPkTarget() {}
    void initCollects() {}
    void setCollects() {}
    void collectAdd1(int, int) {}
    // Shows the moves left (the member `moves`); n decides the 5-moves banner and the video offer.
    void setMove(int n);
    // The counts the goal labels show; fall when a flight lands.
    int targetShown[4] = {};
    eng::Sprite* goalBoxes[4] = {};
    eng::Sprite* goalIcons[4] = {};
    eng::Label* goalLabels[4] = {};
    eng::SkeletonNode* goalBursts[4] = {};
    eng::SkeletonNode* goalRoles[4] = {};
    eng::Sprite* topBackground = nullptr;
    eng::Sprite* fieldBackground = nullptr;
    // ==== end of goals and heads-up display

    // ==== throwers, cars and collected blockers (GameKernelThrow.cpp; the rules are ThrowRules) ====
    // The depth of a cell's piece on the board clip: 5, 8 while a thrown piece
    // flies, 6 while a bottle's target waits for its throw; 0 for an empty cell.
    int boxDepth(int col, int row) const;
    // Hooks of ThrowRules: the charge steps and one throw.
    void chargeThrower(int col, int row);
    void throwAt(int col, int row, int toCol, int toRow);
    void chargeCar(int col, int row);
    void throwCarBox(int col, int row, int toCol, int toRow, bool first);
    // What a car's first landing does: input back, or the reshuffle when no move is left.
    void carLanded();
    // Opens a gift-box group once no part of it has a cover left: every part
    // counts toward the goals and leaves. False while a part still has a cover.
    bool checkGiftBox(int group);
    // Some cell a jam bottle could throw at.
    bool hasEmptyFloor();
    // ==== end of throwers, cars and collected blockers ====

    // ==== conveyors and task groups (GameKernelConveyor.cpp; the rules are ConveyorRules) ====
    // Moves the contents and the tile of one step of a path on to another
    // step (steps counted from 0), with the slide or the jump between them.
    void replaceBoard(int path, int fromStep, int toStep);
    // Checks every task group (after each clear pass).
    void doOrange();
    // Checks task group g (counted from 0) 0.1 s later and completes it when no floor is left.
    void checkOrange(int group);
    // The board-point vector from a step of a path to the next step.
    eng::Vec2 getMoveVec(int path, int step);
    // The picture number of a task group's first cell in board order; 0 when it has none.
    int orangeIndex(int group);
    // The mean board point of a task group's cells; (0, 0) when it has none.
    eng::Vec2 getOrangePoint(int group);
    // ==== end of conveyors and task groups ====

    // ==== sugar, dye, bubble generators and growth (GameKernelSpread.cpp; the rules are SpreadRules) ====
    // Sugar floors coat their pieces (once per move, and when the board is laid out).
    void doSugarBg();
    // The rest of the turn after the dye step, 0.4 s after it.
    void afterRanSe();
    // Overgrows one cell with a spreading obstacle of the type; true when it did.
    bool extendObstacle(int col, int row, int type, int direction);
    // A cleared sugar box coats its idle neighbours.
    void doSugar(int col, int row);
    // The sugar sparkle of a coated cell.
    void sugarLizi(int col, int row);
    // The join sprites of one obstacle cell towards its neighbours.
    void extendObstacleUi(int col, int row);
    // ==== end of sugar, dye, bubble generators and growth ====

    // ==== the computer opponent (GameKernelOpponent.cpp); it plays only with pkMode ====
    // The minimum ratings the computer tries, in order, at a strength.
    static std::vector<int> aiTries(int strength);
    // Paints a cleared cell for the side that moved.
    void setPkBackguand(int col, int row);
    void pkShowWin();
    bool matchSuperAI(BaseBox* a, BaseBox* b);
    bool checkSuperAI();
    // The idle wave over the board.
    void daiji(float dt);
    // A dimming pulse over the board.
    void setMengbang();
    // ==== end of the computer opponent ====

    // ---- small operations
    void changeMap() {}
    void resetAllStatus();
    // Empties the obstacle cells of a large-obstacle group (its first digit).
    void resetBigObs(int group);
    void reduceProbType();
    void allBoxHide();

    // The board's touch listener (GameKernelTouch.cpp).
    void initListen();

    // ==== the end of a level (src/level/GameKernelEnd.cpp)
    // The bonus time: every move left turns a plain gem into a beam, 4.5 s in.
    void harvestTime();
    // One conversion of the bonus time: a move spent, 1000 points, a beam of `kind` (1 row, 2 column).
    void harvestConvert(int col, int row, int kind);
    // Fires up to three specials, from the top row down.
    void doHarvest();
    // A gem the bonus time may convert.
    bool plainGem(int col, int row) const;
    // The fireworks of a won level, then the win decision.
    void winSequence();
    // Hooks no flow calls (kept as the level flow has them).
    bool checkWin();
    bool checkLose();
    bool firstFail3Times();
    void showSkip();
    void playOn();
    // The layer the first-clear reward and the coin shop go on: the level's
    // layer, else the running scene.
    eng::Node* levelHost();
    // ==== end of the end of a level

    // ==== out of moves and continues (src/level/GameKernelContinue.cpp)
    // Which out-of-moves screen is open.
    enum class OutScreen { None, First, SecondChance };
    // The first continue screen (for coins, or a discount for a video).
    void showVideoOutofMove();
    // The second chance: one goal left, at most 5 short.
    void showOutOfMove();
    // After the first screen is closed: the second chance, or the level is lost.
    void giveUpStep();
    // The level is lost: the lose screen, or back to the event route.
    void loseLevel();
    // The coin button of an out-of-moves screen.
    void coinContinue(bool firstScreen);
    // Closes the open out-of-moves screen; `then` runs when it has gone.
    void closeOutScreen(float dimFade, std::function<void()> then);
    // The add-moves animations: 5 for coins, 2 for a video, 3 (no flow asks for it).
    void add5Step();
    void add2Step();
    void add3Step();
    // The coin price of one continue.
    static int continuePrice(int bought, bool firstScreen, bool discounted);
    // The coin button's image; "" keeps the layout's own.
    static std::string priceImage(int bought, bool discounted);
    // The level's coin bar raised over the screens (and touchable) or put back.
    void raiseCoinBar(bool up);

    // Continues bought with coins in this level (a video continue does not count).
    int continuesBought = 0;
    // The discount video of the first continue screen was watched; the next
    // coin continue there that succeeds pays the discounted price.
    bool continueDiscount = false;
    OutScreen outScreen = OutScreen::None;
    // The level was given up: the lose screen is up, or the event route is on its way.
    bool levelLost = false;
    // ==== end of out of moves and continues

    // ==== video rewards inside a level (src/level/GameKernelVideo.cpp)
    // The observer of "VideoCallback": the rewards of types 3, 5, 6 and 7.
    void videoResult(void* payload);
    void videoResultStep1();
    void videoResultChange();
    void videoFuhuoStep2();
    void videoTargetStep3();
    // The gift of a watched +1-move video: 1 one move; 2 a colour bomb on a
    // plain gem, by the boosters' comet (no flow asks for it).
    void rewardGift(int kind);
    // The two moves of the start offer wait here until the board next takes input.
    bool add2Held = false;
    // ==== end of video rewards

    // ==== the goal intro and the start offer (src/level/GameKernelIntro.cpp)
    // The goal icons jump into their boxes on the goal panel, which pop in.
    void targetJump();
    // The banner of the play-against-the-computer mode (no flow starts that mode).
    void showPkTarget(float dt);
    // The goal card and the guide character of the intro; null when the cache lacks them.
    eng::SkeletonNode* introCard = nullptr;
    eng::SkeletonNode* introCaptain = nullptr;
    // The large goal icons and their counts; null for a goal whose icon has no size.
    eng::Sprite* introIcons[4] = {};
    eng::Label* introLabels[4] = {};
    // The start offer was taken, dismissed or timed out; taps on it do nothing more.
    bool startOfferDecided = false;
    // ==== end of the goal intro

    // ==== boosters brought into a level (src/level/GameKernelBoosters.cpp)
    // Free boosters won by a video: a column beam and a bomb on plain gems.
    void initFreeBoots();
    // The pre-level boosters chosen: +3 moves, a column beam and a bomb, a colour bomb.
    void initBringTools();
    // Start effects that have not landed yet; input comes back when the last one has.
    int startEffectsPending = 0;
    // ==== end of boosters brought into a level

    // ==== in-level tools (src/level/GameKernelTools.cpp)
    // The three tool buttons at the bottom, with their badges.
    void initTool();
    // Tool mode on for selectedTool: the dimming, the snow, no hint, no settings button.
    void perpareTool();
    // The dimming layer of the tool mode, made on first use and kept.
    void initToolBg();
    // The selected tool used on a cell: its stock spent, its effect, the clear pass.
    void useTool(int col, int row);
    // Tool mode off.
    void toolOver();
    // Every frame: the button counts follow the stock (a bought tool is selected at once).
    void updateScore(float dt);
    // doTool2 marks a row and a column without the clear pass (tool 1 then
    // runs it); nothing calls doTool3, which does nothing.
    void doTool2(int col, int row);
    void doTool3(int, int) {}
    eng::Button* toolButtons[3] = {};
    eng::Sprite* toolBadges[3] = {};
    eng::Label* toolCountLabels[3] = {};
    eng::Sprite* toolBacks[3] = {};
    // Exists while a tool mode is on.
    eng::Sprite* toolModeMarker = nullptr;
    eng::ColorLayer* toolDim = nullptr;
    // ==== end of in-level tools

    // ==== the settings and quit panels (src/level/GameKernelSettings.cpp)
    // The settings button and the backdrop behind the panels.
    void initPause();
    // Opens the settings panel (the button, and the return from the background).
    void initSetting();
    // Opens the quit confirmation of a normal level.
    void showQuit();
    eng::Button* settingButton = nullptr;
    eng::Layout* settingMask = nullptr;
    // The panel's copies of the music and sound switches.
    bool musicOn = true;
    bool soundOn = true;
    // ==== end of the settings and quit panels

    // ==== tutorials (src/level/GameKernelTutorial.cpp, GameKernelTutorialTemplates.cpp)
    // The tool gift of levels 19, 24 and 36: three of tool `tool`, flown to its
    // button, which it unlocks; then the level's first step.
    void openTools(int tool);
    // Step operations the dispatcher calls: the tool spotlights and the goal spotlights.
    void showGrade19_1();
    void showGrade24_1();
    void showGrade36_1();
    void showGrade47_1();
    void showGrade53_3();
    // Not reached: nothing calls them. Each shows one row of the tutorial table
    // as the dispatcher would, without its event and its key.
    void showGrade1_1();
    void showGrade2_1();
    void showGrade3_1();
    void showGrade4_1();
    void showGrade5_1();
    void showGrade8_1();
    void showGrade8_2();
    void showGrade10_1();
    void showGrade12_1();
    void showGrade12_2();
    void showGrade15_1();
    void showGrade15_2();
    void showGrade19_2();
    void showGrade24_2();
    void showGrade25_1();
    void showGrade25_2();
    void showGrade30_1();
    void showGrade36_2();
    void showGrade46_1();
    void showGrade46_2();
    void showGrade47_2();
    void showGrade53_1();
    void showGrade53_2();
    void showGrade76_1();
    void showGrade76_2();
    void showGrade76_3();
    void showGrade121_1();
    void showGrade121_2();
    void showGrade121_3();
    void showGrade121_4();
    void showGrade136_1();
    void showGrade160_1();
    void showGrade160_2();
    void showGrade160_3();
    void showGrade160_4();
    void showGrade215_1();
    void showGrade262_1();
    void showGrade301_1();
    void showGrade301_2();
    void showGrade301_3();
    void showGrade301_4();
    // Not reached either: goal spotlights that come a little after their step is counted.
    void showGrade1_2();
    void showGrade4_3();
    void showGrade5_2();

    // The five overlays. Gestures: 0 swipe down, 1 swipe right, 2 tap, 3 diagonal.
    // A picture card and a hand over the step's lit cells.
    void gradeTemp5(const std::string& picture, int gesture);
    // The guide's card with a text and a hand over the lit cells; top puts the card in the upper half.
    void gradeTemp2(const std::string& text, int gesture, int top);
    // The guide's card over the lit cells, tapped away.
    void gradeTemp3(const std::string& text);
    // A spotlight on a tool button with the guide's card; the button's tap closes it.
    void gradeTemp4(const eng::Vec2& point, const eng::Vec2& centre, const std::string& text, float scaleX,
                    float scaleY);
    // A spotlight on a point with the guide's card, tapped away once "Tap to continue" shows.
    void gradeTemp1(const eng::Vec2& point, const eng::Vec2& centre, const std::string& text, float scaleX,
                    float scaleY);
    // Not reached: a short spotlight on a point, gone by itself (showToolTip calls it).
    void gradeTip(const eng::Vec2& point, const eng::Vec2& centre, float scaleX, float scaleY);
    // Not reached: with 4 moves left, a spotlight on a tool button and its wobble.
    void showToolTip();
    // The mask index of the step on screen (gradeStep within the masks' range).
    int gradeIndex() const { return gradeStep >= 0 && gradeStep < 9 ? gradeStep : 0; }
    // ==== end of tutorials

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
    // ==== helpers of the specials, the clear pass, the damage, the effects and the goals
    // Runs fn after `seconds` on this layer's clock.
    void runLater(float seconds, std::function<void()> fn);
    // A cached skeleton playing at a point of `parent`, removed after `life`
    // seconds (0: kept); null when the cache does not hold it.
    eng::SkeletonNode* effectSkeleton(const std::string& name, const std::string& animation, bool loop,
                                      eng::Node* parent, const eng::Vec2& at, int z, float life);
    // A particle effect that removes itself when it ends.
    eng::ParticleSystem* effectParticle(const std::string& file, eng::Node* parent, const eng::Vec2& at, int z,
                                        float scale = 1);
    // The burst of a cleared piece of a type and kind.
    void pieceBurst(int type, int kind, int col, int row);
    void playSpecialSound(const std::string& file, bool throttledPlayer);
    // A beam along its row (across) or its column.
    void sweep(int col, int row, bool across, bool countGoal);
    void showBeam(int col, int row, bool across, int low, int high);
    void wobbleJelly(BaseBox* jelly, const eng::Vec2& squash, const eng::Vec2& away, float delay = 0);
    eng::Node* addDarkLayer(bool sharesDarkness);
    void launchStreak(int fromCol, int fromRow, int toCol, int toRow, StreakHit hit, eng::RefPtr<BaseBox> target);
    void streakLanded(int col, int row, StreakHit hit, BaseBox* target);
    void scheduleHit(int col, int row, void (GameKernel::*hit)(int, int));
    void hitObstacleKind(Obstacle* o, int col, int row);
    void hitLevelledPiece(BaseBox* b, int col, int row);
    void startPlay();
    // The node that flies to a goal for an item: the caller's node for the first
    // goal that takes it (`given`), else a new one.
    eng::Node* flyingCopy(int col, int row, int code, eng::Node* given, eng::Node* original);
    void flightLanded(int goal);
    void doubleLanded(int goal, bool second);
    void pulseIcon(int goal);
    void addCheckMark(int goal, const eng::Vec2& offset, float scale);
    // ==== end of helpers

    // Parts of the level flow (src/level/GameKernel*.cpp).
    // The goal intro's offer (GameKernelIntro.cpp): whether it is made, the
    // offer on the card, its choice (watch or dismiss) and the backdrop's fade.
    bool startOfferShown() const;
    void showStartOffer();
    void endStartOffer();
    void takeStartOffer();
    void dismissStartOffer();
    void closeIntroBackdrop(float wait);
    // A goal icon has landed: its box pops in.
    void goalLanded(int goal);
    eng::RefPtr<eng::Node> introBackdrop, offerPicture, offerButton;

    // The boosters' gems and comets (GameKernelBoosters.cpp).
    struct BoosterComet {
        eng::Vec2 from;
        int z;
        float wait;    // before it sets off
        float travel;  // seconds to the gem
        bool arc;      // a jump 200 high instead of a straight move
    };
    // Every plain gem, rows from the bottom, each row from the left.
    std::vector<eng::RefPtr<BaseBox>> boosterGems() const;
    // A random gem taken out of the list and reserved; null when the list is empty.
    eng::RefPtr<BaseBox> pickBoosterGem(std::vector<eng::RefPtr<BaseBox>>& gems);
    void launchBoosterComet(const BoosterComet& how, eng::RefPtr<BaseBox> gem, int kind, std::function<void()> landed);
    void boosterGemEffect(const eng::RefPtr<BaseBox>& gem, int col, int row, int kind);
    // The flash over a gem that has just become a special.
    void specialFlash(const eng::Vec2& at);
    // A column beam and then a bomb on two picked gems, their comets `wait`
    // and `wait` + 0.3 s on; `landed` runs as each lands. The gems picked (0 to 2).
    int launchBeamAndBomb(float wait, const BoosterComet& how, std::function<void()> landed);
    // A start effect is on its way (input off) / has landed (input back after the last).
    void startEffectBegan();
    void startEffectLanded();
    int freeBootsLanded = 0;

    // The tutorials (GameKernelTutorial.cpp, GameKernelTutorialTemplates.cpp).
    // One row of the tutorial table shown as a step operation of its own: the
    // step counted, the board restricted where the row says so, its overlay.
    void showTableStep(int forLevel, int atStep);
    // The guide's card: the guide character and the text, shown at once.
    eng::Sprite* guideCard(const std::string& text);
    // The dimming over the whole screen but the step's lit cells, for the
    // overlays of the board layer. With pairs, the pair cells' stencil pieces
    // are listed and the hand's start (the last pair cell in the scan) is set.
    eng::ClippingNode* litCellsClip(const char* stencilImage, bool rightToLeft, uint8_t dimTo, eng::Node*& dim,
                                    std::vector<eng::RefPtr<eng::Sprite>>* pairs, eng::Vec2* handStart);
    // A dimming with a square hole at a point that shrinks from `from` times its scale in `shrink` seconds.
    eng::ClippingNode* pointClip(const eng::Vec2& point, float scaleX, float scaleY, float from, float shrink,
                                 eng::Node*& dim, eng::Sprite*& square);
    // The hand of a hand step, playing its gesture from `start` for ever.
    eng::Sprite* gestureHand(const eng::Vec2& start, int gesture);
    // The touch filter of the hand steps: only touches that begin in a pair cell reach the board.
    void passPairTouches(eng::Node* dim, std::vector<eng::RefPtr<eng::Sprite>> pairs);
    // The "Tap to continue" label.
    static eng::Label* tapPrompt();

    // The tools (GameKernelTools.cpp): a tap on tool t's button, and its badge and count.
    void toolTapped(int t);
    void showToolCount(int t);

    // The panels (GameKernelSettings.cpp).
    void showSettingMask(bool on);
    // A panel layout at the centre at z 521, popping in; null when it cannot be loaded.
    eng::Node* openPanel(const char* layout, const char* name);
    void closePanel(const char* name);
    // The panel closed with its backdrop: the level is in play again.
    void resumeFromPanel(const char* name);
    // Raises the coin bar, dims the board and loads an out-of-moves screen as
    // "fuhuo_layer"; null (everything put back) when its layout is missing.
    eng::Node* openOutScreen(bool first);
    // The add-moves animation; `done` replaces the end step that hands the board back.
    void addMovesStep(const std::string& icon, float startScale, float endScale, int count,
                      std::function<void()> done = nullptr);
    void add2WhenIdle();
    // Taken when the first continue screen opens: goals unfinished and the sum still to collect.
    int giveUpGoals = 0;
    int giveUpShortfall = 0;

    // Parts of the combinations (GameKernelCombine.cpp).
    bool blockerCell(int col, int row) const;
    void threeBeams(BaseBox* a, BaseBox* b, BaseBox* beam, bool rowsSwept);
    void twoBombs(BaseBox* a, BaseBox* b);
    void twoColourBombs(BaseBox* a, BaseBox* b);
    void markAllPlayable();
    void colourWithSpecial(BaseBox* bomb, BaseBox* other);
    void colourChain(int col, int row, int type, bool bombs);
    // ==== helpers of the end-of-turn blockers (GameKernelThrow.cpp, GameKernelConveyor.cpp,
    //      GameKernelSpread.cpp, GameKernelOpponent.cpp)
    // The motion of a conveyor step between two cells, for one node.
    eng::FiniteTimeAction* conveyorMotion(bool slide, const eng::Vec2& to);
    // The nodes a conveyor step carries from a cell, with the generator's animation.
    std::vector<eng::Node*> cellNodes(int col, int row);
    // Carries a cell's nodes to another cell: the motion and the new names.
    void carryNodes(const std::vector<eng::Node*>& nodes, int fromCol, int fromRow, int toCol, int toRow, bool slide);
    // ==== end of helpers of the end-of-turn blockers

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
