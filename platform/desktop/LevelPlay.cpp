/*
 * Opens a level directly from the command line and, in headless runs, plays scripted drags on it
 * and reports the board as JSON. The option handlers check values and store them as text,
 * planFrom() turns them into a Plan, useAsFirstScene() installs a scene factory for it, and play()
 * drives the board once that scene is running. The steps meet in the game's statics, above all
 * GameKernel::myGameKernel, which is read afresh after frames have run.
 */
#include "LevelPlay.h"
#include "HeadlessRunner.h"
#include "Options.h"
#include "board/GameKernel.h"
#include "core/GameApp.h"
#include "core/TargetUtils.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/Stage.h"
#include "level/GameScene.h"
#include "meta/LevelScene.h"
#include "meta/LoadingScene.h"
#include <initializer_list>
#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <sstream>

namespace desktop {

namespace {

// True only after the factory set by useAsFirstScene() has run and found its board in the new
// scene.
bool builtBoard = false;

// Accepts digits only, so signs and spaces are refused, and at most six of them, which keeps atoi
// within int. "007" is 7, while "0" is refused.
bool toLevel(const std::string& s, int& out) {
    if (s.empty() || s.size() > 6) return false;
    for (char ch : s)
        if (ch < '0' || ch > '9') return false;
    out = std::atoi(s.c_str());
    return out >= 1;
}

// Unlike toLevel() this lets 0 through, since columns and rows count from 0. Whether the cell lies
// on the board is not known yet; play() checks that.
bool toCell(const std::string& s, int& out) {
    if (s.empty() || s.size() > 3) return false;
    for (char ch : s)
        if (ch < '0' || ch > '9') return false;
    out = std::atoi(s.c_str());
    return true;
}

// Unit steps with y pointing up, so 's' is negative y. Anything but a, d and s counts as up, which
// parseMoves() writes as 'w'.
eng::Vec2 direction(char d) {
    switch (d) {
    case 'a': return {-1, 0};
    case 'd': return {1, 0};
    case 's': return {0, -1};
    default: return {0, 1};
    }
}

} // namespace

void LevelPlay::registerOptions() {
    addOption({"--level", "N", "open level N (map/mapN.tmx) straight away",
               [](Options& o, const std::string& v, std::string& e) {
                   int n = 0;
                   if (!toLevel(v, n)) {
                       e = "--level needs a level number of 1 or more, not '" + v + "'";
                       return false;
                   }
                   o.extra["--level"] = v;
                   return true;
               }});
    addOption({"--level-file", "PATH", "open the level map PATH straight away",
               [](Options& o, const std::string& v, std::string& e) {
                   if (v.empty()) {
                       e = "--level-file needs a map file";
                       return false;
                   }
                   o.extra["--level-file"] = v;
                   return true;
               }});
    addOption({"--moves", "LIST", "headless: play these drags, \"c,r,d c,r,d ...\" (row 0 at the bottom, d up, "
                                  "down, left or right), each once the board takes moves",
               [](Options& o, const std::string& v, std::string& e) {
                   // Parsed here only to refuse a bad list while options are read; the result is
                   // dropped and planFrom() parses the stored text again. --bring works the same
                   // way.
                   std::vector<Move> moves;
                   if (!parseMoves(v, moves, e)) return false;
                   o.extra["--moves"] = v;
                   return true;
               }});
    addOption({"--dump-json", "", "headless: print the board as one JSON line after the level loads and after "
                                  "each move",
               nullptr});
    addOption({"--bring", "LIST", "with --level or --level-file: the pre-level boosters chosen for this start, "
                                  "\"1,3\" (1 +3 moves, 2 beam and bomb, 3 colour bomb)",
               [](Options& o, const std::string& v, std::string& e) {
                   bool chosen[3] = {};
                   if (!parseBring(v, chosen, e)) return false;
                   o.extra["--bring"] = v;
                   return true;
               }});
    addOption({"--free-boosters", "", "with --level or --level-file: the free boosters of a video are owed to this "
                                      "start",
               nullptr});
}

bool LevelPlay::parseBring(const std::string& text, bool (&chosen)[3], std::string& error) {
    // Cleared first, so the result depends on this text alone: "2,3" gives false, true, true. A
    // repeated number sets the same flag again, and an empty item, as in "1,,3", is an error.
    for (bool& c : chosen) c = false;
    std::istringstream in(text);
    int count = 0;
    for (std::string token; std::getline(in, token, ',');) {
        int n = 0;
        if (!toCell(token, n) || n < 1 || n > 3) {
            error = "--bring: '" + token + "' is not a booster; give 1, 2 or 3, separated by commas (\"2,3\")";
            return false;
        }
        chosen[n - 1] = true;
        ++count;
    }
    // Only an empty text gets here, because getline then yields no item at all.
    if (count == 0) {
        error = "--bring needs one or more boosters, such as \"2,3\"";
        return false;
    }
    return true;
}

// Moves are appended to what the vector already holds, and those before a bad token stay in it
// when this returns false, so a caller should pass an empty vector and ignore it on failure.
bool LevelPlay::parseMoves(const std::string& text, std::vector<Move>& moves, std::string& error) {
    std::istringstream in(text);
    for (std::string token; in >> token;) {
        Move m;
        m.text = token;
        // For "3,0,up" the commas are at 1 and 3, giving column 3, row 0 and "up". With fewer than
        // two commas b is npos, and the check below stops before it cuts out the numbers.
        size_t a = token.find(','), b = a == std::string::npos ? a : token.find(',', a + 1);
        std::string d = b == std::string::npos ? "" : token.substr(b + 1);
        bool ok = b != std::string::npos && toCell(token.substr(0, a), m.col) &&
                  toCell(token.substr(a + 1, b - a - 1), m.row);
        if (d == "left") m.dir = 'a';
        else if (d == "right") m.dir = 'd';
        else if (d == "down") m.dir = 's';
        else if (d == "up") m.dir = 'w';
        else ok = false;
        if (!ok) {
            error = "--moves: '" + token + "' is not a move such as 3,0,up (column, row, up/down/left/right)";
            return false;
        }
        moves.push_back(m);
    }
    return true;
}

std::optional<LevelPlay::Plan> LevelPlay::planFrom(const Options& o, std::string& error) {
    Plan p;
    auto has = [&](const char* name) { return o.extra.count(name) > 0; };
    if (has("--level")) p.level = std::atoi(o.extra.at("--level").c_str());
    if (has("--level-file")) {
        // A file named from the command line is found from the working folder;
        // anything else is a resource name ("map/map3.tmx").
        p.levelFile = o.extra.at("--level-file");
        // With an error code these calls report trouble without throwing. A path that is no
        // regular file from here stays as given.
        std::error_code ec;
        if (std::filesystem::is_regular_file(p.levelFile, ec))
            p.levelFile = std::filesystem::absolute(p.levelFile, ec).string();
    }
    if (p.level > 0 && !p.levelFile.empty()) {
        error = "--level and --level-file cannot be used together";
        return std::nullopt;
    }
    p.scripted = has("--moves");
    p.dumpJson = has("--dump-json");
    // The result is not tested because the option's handler accepted only text that parses.
    if (has("--bring")) parseBring(o.extra.at("--bring"), p.bring, error);
    p.freeBoosters = has("--free-boosters");
    // Both options only change how a level starts, so they mean nothing without one; the message
    // names the first one found.
    for (const char* start : {"--bring", "--free-boosters"})
        if (has(start) && !p.wanted()) {
            error = std::string(start) + " needs --level or --level-file";
            return std::nullopt;
        }
    if ((p.scripted || p.dumpJson) && !p.wanted()) {
        error = std::string(p.scripted ? "--moves" : "--dump-json") + " needs --level or --level-file";
        return std::nullopt;
    }
    if ((p.scripted || p.dumpJson) && !o.headless) {
        error = std::string(p.scripted ? "--moves" : "--dump-json") + " is for --headless runs";
        return std::nullopt;
    }
    if (p.wanted() && o.testScene) {
        error = "--test-scene shows no level";
        return std::nullopt;
    }
    if (p.scripted && !parseMoves(o.extra.at("--moves"), p.moves, error)) return std::nullopt;
    p.screenshot = o.screenshot;
    // Width decides for both sides; without it the plan keeps its own default size.
    if (o.width > 0) {
        p.width = o.width;
        p.height = o.height;
    }
    return p;
}

void LevelPlay::useAsFirstScene(const Plan& plan) {
    builtBoard = false;
    // A level opened by file alone has no number, so it runs as level 1.
    int level = plan.level > 0 ? plan.level : 1;
    std::string file = plan.levelFile;
    bool bring[3] = {plan.bring[0], plan.bring[1], plan.bring[2]};
    bool free = plan.freeBoosters;
    // Captures copies, not the plan, because the factory is called later, when the plan may be
    // gone.
    GameApp::makeFirstScene = [level, file, bring, free]() -> eng::Scene* {
        // The level draws from what the loading screen would have filled.
        LoadingScene::loadAllNow();
        LoadingScene::finishLoading();
        GameScene::g_sceneType = GameScene::kNormal;
        // createScene() is called without arguments, so the level, map file and boosters reach it
        // only through these statics and have to be set first.
        LevelScene::curLevel = level;
        GameKernel::levelFile = file;
        // The boosters of this start, as the pre-level screen would leave them.
        for (int i = 0; i < 3; ++i) LevelScene::g_bringBoots[i] = bring[i];
        if (free) LevelScene::freeBoots = 1;
        eng::Scene* scene = GameScene::createScene();
        GameScene* layer = scene ? GameScene::myGameScene : nullptr;
        // A scene alone is no proof of a loaded level: the game scene must hang under this very
        // scene and hold a child named "GameKernel".
        builtBoard = layer && layer->getParent() == scene && layer->getChildByName("GameKernel");
        // A level that could not be loaded has no scene to show.
        return builtBoard ? scene : nullptr;
    };
}

bool LevelPlay::boardBuilt() { return builtBoard; }

// Means that waiting longer is pointless, not that a move is possible: it is also true with no
// board and after the level has ended. play() therefore tests for the end separately.
bool LevelPlay::idle(GameKernel* k) { return !k || k->canTouch || k->gameOver || k->flowTookOver; }

bool LevelPlay::settle(double limit) {
    auto& stage = eng::Stage::instance();
    // The limit is in game time, so a slow machine does not shorten the wait.
    double end = stage.now() + limit;
    // The board is looked up on each pass because a frame can end or replace it. An idle board
    // returns at once without running a frame.
    while (!idle(GameKernel::myGameKernel)) {
        if (stage.now() >= end) return false;
        HeadlessRunner::frame();
    }
    return true;
}

// Each touch event is followed by one frame, because Input passes events to its listeners in the
// next frame's input phase. A whole drag takes five frames: press, three moves, release.
void LevelPlay::drag(GameKernel* k, const Move& m) {
    auto& input = eng::Input::instance();
    eng::Vec2 start = k->boardLayer->convertToWorldSpace(k->getPoint(m.col, m.row));
    eng::Vec2 dir = direction(m.dir);
    input.touchBegan(start.x, start.y);
    HeadlessRunner::frame();
    // Distances are measured from the start, not from the last position: going right, the touch is
    // at x + 3, x + 12 and x + 30 with y unchanged.
    for (float d : {3.f, 12.f, 30.f}) {
        eng::Vec2 p = start + dir * d;
        input.touchMoved(p.x, p.y);
        HeadlessRunner::frame();
    }
    eng::Vec2 end = start + dir * 30.f;
    input.touchEnded(end.x, end.y);
    HeadlessRunner::frame();
}

namespace {

// The board's own fields, into an object the caller has opened.
void writeBoard(rapidjson::Writer<rapidjson::StringBuffer>& w, GameKernel* k) {
    w.Key("level");
    w.Int(k->level);
    w.Key("moves");
    w.Int(k->moves);
    w.Key("score");
    w.Int(k->score);
    w.Key("cols");
    w.Int(k->cols);
    w.Key("rows");
    w.Int(k->rows);
    // Narrower than LevelPlay::idle(): this is the touch flag alone, and the end of the level is
    // told by "ended".
    w.Key("idle");
    w.Bool(k->canTouch);
    w.Key("ended");
    w.Bool(k->gameOver || k->flowTookOver);
    // The level flow's state: input, bonus time, the end, the continues and the video offers.
    w.Key("canTouch");
    w.Bool(k->canTouch);
    w.Key("harvesting");
    w.Bool(k->harvesting);
    w.Key("gameOver");
    w.Bool(k->gameOver);
    w.Key("continuesBought");
    w.Int(k->continuesBought);
    w.Key("continueDiscount");
    w.Bool(k->continueDiscount);
    w.Key("videoGiftStage");
    w.Int(k->videoGiftStage);
    w.Key("gameState");
    if (GameScene::myGameScene) w.Int(GameScene::myGameScene->gameState);
    else w.Null();
    // The tools, and whether the start offer has been answered.
    w.Key("selectedTool");
    w.Int(k->selectedTool);
    w.Key("toolCounts");
    w.StartArray();
    for (int n : k->toolCounts) w.Int(n);
    w.EndArray();
    w.Key("startOfferDecided");
    w.Bool(k->startOfferDecided);
    // The tutorial: the step counted so far and whether a step restricts the board.
    w.Key("gradeStep");
    w.Int(k->gradeStep);
    w.Key("gradeShowing");
    w.Bool(k->gradeShowing);
    w.Key("targets");
    w.StartArray();
    // Writes at most four targets, whatever targetCount says.
    for (int i = 0; i < k->targetCount && i < 4; ++i) {
        w.StartObject();
        w.Key("code");
        w.Int(k->targets[i].code);
        w.Key("left");
        w.Int(k->targetLeft[i]);
        w.EndObject();
    }
    w.EndArray();
    // A cell's piece or blocker: null, or an object of its numbers.
    auto object = [&](const char* name, bool present, std::initializer_list<std::pair<const char*, int>> fields) {
        // The key is written in either case, so each cell has the same set of keys and an absent
        // thing reads as null.
        w.Key(name);
        if (!present) {
            w.Null();
            return;
        }
        w.StartObject();
        for (auto& [key, value] : fields) {
            w.Key(key);
            w.Int(value);
        }
        w.EndObject();
    };
    w.Key("cells");
    w.StartArray();
    // Cells come row by row from row 0, although the arrays are indexed column first. On a board 3
    // wide, column 2 of row 1 is entry 1 * 3 + 2 = 5.
    for (int r = 0; r < k->rows; ++r) {
        for (int c = 0; c < k->cols; ++c) {
            w.StartObject();
            w.Key("col");
            w.Int(c);
            w.Key("row");
            w.Int(r);
            w.Key("hole");
            w.Int(k->holes[c][r]);
            BaseBox* b = k->boxes[c][r];
            // The number list is built before object() looks at its second argument, so each field
            // needs its own null test here and for the other layers below.
            object("piece", b, {{"type", b ? b->type : 0}, {"kind", b ? b->kind : 0},
                                {"special", b ? b->special : 0}, {"level", b ? b->level : 0}});
            Floor* f = k->floors[c][r];
            object("floor", f, {{"kind", f ? f->kind : 0}, {"level", f ? f->level : 0}});
            Obstacle* o = k->obstacles[c][r];
            object("obstacle", o, {{"kind", o ? o->kind : 0}, {"type", o ? o->type : 0}, {"level", o ? o->level : 0}});
            Cage* g = k->cages[c][r];
            object("cage", g, {{"kind", g ? g->kind : 0}, {"level", g ? g->level : 0}});
            PaoPao* p = k->paopaos[c][r];
            object("paopao", p, {{"kind", p ? p->kind : 0}, {"level", p ? p->level : 0}});
            // The cell's tutorial mask at the current step: 1 lit, 2 or more a pair cell.
            w.Key("grade");
            w.Int(k->gradeMasks[c][r][k->gradeIndex()]);
            w.EndObject();
        }
    }
    w.EndArray();
}

} // namespace

// A negative index leaves out "index" and "move", as for the dump after loading. The board's
// fields follow at the same level of the object, not nested. The board must not be null.
std::string LevelPlay::dump(GameKernel* k, const std::string& event, int index, const std::string& move) {
    rapidjson::StringBuffer out;
    rapidjson::Writer<rapidjson::StringBuffer> w(out);
    w.StartObject();
    w.Key("event");
    w.String(event.c_str());
    if (index >= 0) {
        w.Key("index");
        w.Int(index);
        w.Key("move");
        w.String(move.c_str());
    }
    writeBoard(w, k);
    w.EndObject();
    return out.GetString();
}

std::string LevelPlay::board(GameKernel* k) {
    rapidjson::StringBuffer out;
    rapidjson::Writer<rapidjson::StringBuffer> w(out);
    w.StartObject();
    writeBoard(w, k);
    w.EndObject();
    return out.GetString();
}

// Returns 0 when done, 1 without a board or when the picture fails, and kNotSettled when the board
// stays busy past the limit. A level that ends before the list does is no failure: the rest is
// skipped and the picture still made.
int LevelPlay::play(const Plan& plan) {
    GameKernel* k = GameKernel::myGameKernel;
    if (!k) {
        std::fprintf(stderr, "zaffrimoke: no board is running\n");
        return 1;
    }
    if (!settle()) {
        std::fprintf(stderr, "zaffrimoke: the board did not take moves within %.0f s of game time after it loaded\n",
                     kSettleLimit);
        return kNotSettled;
    }
    // Frames have run while settling, so the pointer read before may be out of date; the same
    // holds for each new read below.
    k = GameKernel::myGameKernel;
    if (plan.dumpJson && k) std::printf("%s\n", dump(k, "load").c_str());
    for (size_t i = 0; i < plan.moves.size(); ++i) {
        k = GameKernel::myGameKernel;
        if (!k || k->gameOver || k->flowTookOver || k->moves <= 0) {
            // i moves have been played at this point, so stopping at i = 3 of 5 reports 2 of 5 not
            // played.
            std::fprintf(stderr, "zaffrimoke: the level has ended; %zu of %zu moves not played\n", plan.moves.size() - i,
                        plan.moves.size());
            break;
        }
        const Move& m = plan.moves[i];
        // Only a warning: the drag is still made and counted, which keeps the numbers in the
        // output in step with the list.
        if (!k->onBoard(m.col, m.row))
            std::fprintf(stderr, "zaffrimoke: move %zu (%s) starts off the %d x %d board; the drag changes nothing\n",
                         i + 1, m.text.c_str(), k->cols, k->rows);
        drag(k, m);
        if (!settle()) {
            std::fprintf(stderr, "zaffrimoke: the board did not settle within %.0f s of game time after move %zu (%s)\n",
                         kSettleLimit, i + 1, m.text.c_str());
            return kNotSettled;
        }
        k = GameKernel::myGameKernel;
        if (plan.dumpJson && k) std::printf("%s\n", dump(k, "move", int(i + 1), m.text).c_str());
    }
    // Sends the JSON lines out before drawing starts, so a program reading them need not wait for
    // the picture.
    std::fflush(stdout);
    if (plan.screenshot.empty()) return 0;
    std::string error;
    if (!HeadlessRunner::screenshot(plan.screenshot, plan.width, plan.height, error)) {
        std::fprintf(stderr, "zaffrimoke: no screenshot: %s\n", error.c_str());
        return 1;
    }
    std::printf("screenshot saved as %s\n", plan.screenshot.c_str());
    return 0;
}

} // namespace desktop
