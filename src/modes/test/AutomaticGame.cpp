/*
 * Plays a level without a player and strings such runs into a test. At an idle point auto_start()
 * clears the marks and auto_check_map() collects the candidate swaps, using AutoPlayRules, and
 * plays the heaviest. watch() retries a move that had to wait and ends runs that hang. Wins,
 * losses and stuck runs meet in finish(), which counts them in the store, tells the listener and
 * calls step() for the next run or the statistics. The settings are static because each run gets a
 * new scene and board.
 */
#include "modes/test/AutomaticGame.h"
#include "engine/Format.h"
#include "engine/Log.h"
#include "engine/Stage.h"
#include "engine/Store.h"
#include "level/GameScene.h"
#include "level/JumpScene.h"
#include "meta/LevelScene.h"
#include "modes/test/AutomaticData.h"
#include <algorithm>
#include <vector>

int AutomaticGame::g_autoMode = 0;
int AutomaticGame::g_autoTestNums = 10;
int AutomaticGame::g_autoStartLv = 1;
int AutomaticGame::g_autoEndLv = 10;
AutomaticGame::Listener AutomaticGame::listener;

namespace {

using Rules = AutoPlayRules;

// The engine log's lines for each candidate found.
void logTrial(const Rules::Trial& t, int from, int to) {
    // Both numbers are cell codes, row x 10 + column.
    if (t.special) eng::log("spical---- xx: %d, yy: %d ---- weight: %d ", from, to, t.weight);
    else eng::log("---- xx: %d, yy: %d ---- weight: %d ", from, to, t.weight);
}

} // namespace

bool cmp(const std::pair<AutomaticGame::Key, int>& a, const std::pair<AutomaticGame::Key, int>& b) {
    return AutoPlayRules::cmp(a, b);
}

AutomaticGame* AutomaticGame::create() { return eng::makeRef<AutomaticGame>(); }

bool AutomaticGame::init() {
    if (!GameKernel::init()) return false;
    // Interval 0 means every frame. Outside test mode the watch only adds up runSeconds.
    schedule([this](float dt) { watch(dt); }, 0, "autoWatch");
    return true;
}

// ---- the goals as the weight reads them

AutomaticGame::Goals AutomaticGame::goals() const {
    Goals g;
    // Clamped to the four entries that Goals::codes can hold.
    g.count = std::clamp(targetCount, 0, 4);
    for (int i = 0; i < g.count; ++i) g.codes[i] = targets[i].code;
    return g;
}

int AutomaticGame::missing() const {
    int sum = 0;
    // A goal that was overfilled counts as 0 and cannot hide another's lack: -2 and 3 left give 3,
    // not 1.
    for (int i = 0; i < std::clamp(targetCount, 0, 4); ++i) sum += std::max(0, targetLeft[i]);
    return sum;
}

// ---- the search

bool AutomaticGame::matchAutomatic(int col, int row) { return Rules::matchAutomatic(*this, marks, col, row); }

bool AutomaticGame::matchAutomaticSquare(int col, int row) {
    return Rules::matchAutomaticSquare(*this, marks, col, row);
}

void AutomaticGame::auto_match_obstacle(int col, int row) { Rules::auto_match_obstacle(*this, marks, col, row); }

int AutomaticGame::auto_match_specail(int col, int row) { return Rules::auto_match_specail(*this, marks, col, row); }

int AutomaticGame::auto_clear() {
    // Kept in a local because span() points into it; it must outlive the call.
    const Goals g = goals();
    return Rules::auto_clear(*this, marks, g.span());
}

void AutomaticGame::auto_check_swap(BaseBox* a, BaseBox* b) {
    if (!a || !b) return;
    const Goals g = goals();
    int from = Rules::code(a->col, a->row), to = Rules::code(b->col, b->row);
    Rules::Trial t = Rules::auto_check_swap(*this, marks, g.span(), a, b);
    if (!t.found) return;
    logTrial(t, from, to);
    candidates.emplace(Key{from, to}, t.weight);
}

void AutomaticGame::auto_check_swap(int col, int row) {
    const Goals g = goals();
    Rules::auto_check_swap(*this, marks, g.span(), candidates, logTrial, col, row);
}

void AutomaticGame::auto_check_map() {
    const Goals g = goals();
    Rules::auto_check_map(*this, marks, g.span(), candidates, logTrial);
    eng::log("%s", "");
    eng::log("======================================");
    eng::log("%s", "");
    // With no swap to play, a test run ends as stuck; outside test mode the board is simply left
    // as it is.
    if (candidates.empty()) {
        if (testing()) {
            eng::log("AutomaticGame: level %d: no swap clears anything", LevelScene::curLevel);
            finish(Result::Stuck);
        }
        return;
    }
    // Copied out before the candidates are emptied. They must be emptied each time, since an entry
    // already present would keep its old weight at the next idle point.
    Key best = Rules::ranked(candidates, cmp).front().first;
    candidates.clear();
    // Turns the codes back into cells: 43 is column 3, row 4.
    BaseBox* a = boxes[Rules::colOf(best.first)][Rules::rowOf(best.first)];
    BaseBox* b = boxes[Rules::colOf(best.second)][Rules::rowOf(best.second)];
    // As a player's drag: the board takes no input until the move has settled.
    canTouch = false;
    pieceSelected = false;
    ++movesPlayed;
    // Starts the wait for the next idle point, which watch() times with idleFor.
    moveOut = true;
    idleFor = 0;
    swapCenter(a, b);
}

void AutomaticGame::auto_start() {
    if (outcomeCounted) return;
    // Reaching an idle point settles the last move, even if the next one has to wait below.
    moveOut = false;
    idleFor = 0;
    // The end of a turn calls here right after the cars: a car's throw takes
    // input away until its first box lands. A swap played under the flying
    // boxes would clear and refill their cells, and the landing would then
    // remove a piece the grid still holds; the move waits, as a finger would.
    if (!canTouch) {
        // watch() calls auto_start() again on a frame where the board takes input.
        startWaiting = true;
        return;
    }
    startWaiting = false;
    // The trials must start from a clean grid, without marks left from an earlier search.
    Rules::clearMarks(marks);
    unscheduleTip();
    auto_check_map();
}

// ---- the end of a run

void AutomaticGame::levelComplete() {
    if (!testing()) {
        GameKernel::levelComplete();
        return;
    }
    finish(Result::Win);
}

bool AutomaticGame::hasVideo(int available) {
    if (!testing()) return GameKernel::hasVideo(available);
    // A call that comes while moves remain, or with another value, counts nothing.
    if (available == 1 && moves <= 0) finish(Result::Loss);
    return true;
}

void AutomaticGame::watch(float dt) {
    runSeconds += dt;
    if (outcomeCounted || !testing()) return;
    if (startWaiting && canTouch) auto_start();
    // Measures one unbroken stretch of input: 1.5 s, then a frame without input, starts again from
    // 0.
    if (moveOut && canTouch) idleFor += dt;
    else idleFor = 0;
    if (idleFor >= kIdleLimit) {
        eng::log("AutomaticGame: level %d: the board took input for %.0f s after a move and played none",
                 LevelScene::curLevel, kIdleLimit);
        finish(Result::Stuck);
    } else if (runSeconds >= kRunLimit) {
        eng::log("AutomaticGame: level %d: the run took %.0f s of game time", LevelScene::curLevel, kRunLimit);
        finish(Result::Stuck);
    }
}

const char* AutomaticGame::resultName(Result r) {
    switch (r) {
    case Result::Win: return "win";
    case Result::Loss: return "loss";
    case Result::Stuck: return "stuck";
    default: return "not loaded";
    }
}

std::string AutomaticGame::winBucket(int movesLeft) {
    // 5 falls in the first bucket, 6 and 10 in the second, 11 in the third. AutomaticData reads
    // these exact names, so a changed spelling must change there too.
    return movesLeft <= 5 ? "win-setp-0-5" : movesLeft <= 10 ? "win-setp-5-10" : "win-setp-10jia";
}

std::string AutomaticGame::failBucket(int missing) {
    return missing <= 5 ? "fail-target-0-5" : missing <= 10 ? "fail-target-5-10" : "fail-target-10jia";
}

std::string AutomaticGame::levelKey(const std::string& name, int level) {
    // "win-number" on level 12 becomes "win-number-12".
    return eng::format("%s-%d", name.c_str(), level);
}

void AutomaticGame::finish(Result r) {
    if (outcomeCounted) return;
    // Set before anything else, so a later call from the watch or the board cannot count the run
    // twice.
    outcomeCounted = true;
    // Taken now because step() at the end may change curLevel.
    int level = LevelScene::curLevel;
    auto& store = eng::Store::instance();
    auto count = [&](const std::string& name) {
        std::string key = levelKey(name, level);
        store.setInt(key, store.getInt(key, 0) + 1);
    };
    count("play-number");
    if (r == Result::Win) {
        count("win-number");
        count(winBucket(moves));
        eng::log("test lv: %d , left move: %d", level, moves);
    } else {
        // Stuck runs land here as well, so they count among the losses that the statistics derive
        // as plays minus wins.
        count(failBucket(missing()));
        if (r == Result::Stuck) {
            eng::log("test lv: %d , stuck", level);
            // The board plays on no further while the iris closes.
            canTouch = false;
            gameOver = true;
            unscheduleTip();
        }
    }
    // A test may be stopped at any time: what it counted is kept.
    store.flush();
    // The listener hears the outcome before step(), while curLevel is still the level that was
    // played.
    if (listener.outcome) {
        Outcome o;
        o.result = r;
        o.level = level;
        o.movesLeft = moves;
        o.missing = missing();
        o.movesPlayed = movesPlayed;
        o.score = score;
        o.gameSeconds = runSeconds;
        listener.outcome(o);
    }
    step(this);
}

// ---- stepping through the runs

bool AutomaticGame::advance() {
    // For levels 1 to 10 with 2 passes, finishing level 10 goes back to level 1 with 1 pass left.
    // Finishing it again leaves 0 and ends the test, with curLevel already back at the first
    // level.
    if (g_autoMode == 2) {
        if (LevelScene::curLevel < g_autoEndLv) {
            ++LevelScene::curLevel;
        } else {
            LevelScene::curLevel = g_autoStartLv;
            --g_autoTestNums;
        }
    } else {
        // With 10 runs set, the tenth outcome brings this to 0, so the level is played exactly ten
        // times.
        --g_autoTestNums;
    }
    return g_autoTestNums >= 1;
}

void AutomaticGame::step(eng::Node* host) {
    if (!advance()) {
        noRunLeft(host);
        return;
    }
    // The callback captures nothing, so it does not depend on host still existing when the scene
    // changes.
    JumpScene::leaveUi([] { eng::Stage::instance().replaceScene(GameScene::createScene()); });
}

void AutomaticGame::noRunLeft(eng::Node* host) {
    // The statistics of the level the test stopped at, over the board.
    AutomaticData* data = AutomaticData::create();
    if (data && host) host->addChild(data, kStatisticsZ);
    else eng::log("AutomaticGame: no run left; the statistics of level %d could not be shown", LevelScene::curLevel);
    // Told even when the statistics could not be shown, so a listener waiting for the end still
    // gets it.
    if (listener.testOver) listener.testOver();
}

void AutomaticGame::runStarting() {
    // Checked first because calling an empty std::function throws.
    if (listener.runStarting) listener.runStarting();
}

void AutomaticGame::levelNotLoaded(eng::Node* levelLayer) {
    int level = LevelScene::curLevel;
    if (!testing()) {
        eng::log("AutomaticGame: level %d could not be loaded", level);
        return;
    }
    eng::log("AutomaticGame: level %d could not be loaded; the test steps on", level);
    // Only the listener learns of this run: no play is counted in the store, and the other fields
    // of the outcome keep their zeros.
    if (listener.outcome) {
        Outcome o;
        o.result = Result::NotLoaded;
        o.level = level;
        listener.outcome(o);
    }
    // Stepping now would close an iris over the scene this layer replaces.
    levelLayer->scheduleOnce([levelLayer](float) { step(levelLayer); }, 0, "autoStep");
}
