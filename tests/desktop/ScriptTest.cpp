// The headless driver: reading scripts, running every kind of step on the
// engine clock against a small scene, the failures a script can meet, and the
// program's --script option on a real level.
#include "DesktopFixture.h"
#include "ProgramRun.h"
#include "board/GameKernel.h"
#include "desktop/Program.h"
#include "desktop/ScriptRunner.h"
#include "desktop/ScriptSteps.h"
#include "engine/Input.h"
#include "engine/KeyListener.h"
#include "engine/Scene.h"
#include "engine/Store.h"
#include "engine/Touch.h"
#include "engine/WallClock.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextField.h"
#include "host/AppLifecycle.h"
#include "level/GameScene.h"
#include <filesystem>
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <sstream>

namespace fs = std::filesystem;
using desktop::ScriptSteps;
using Kind = desktop::ScriptSteps::Kind;

namespace {

std::string swapMap() { return std::string(ZK_TEST_FIXTURES) + "/../board/maps/swap.tmx"; }

// A path in the test run's own data folder, which the test program removes.
std::string scratch(const std::string& name) { return (test::testFolder("script") / name).string(); }

// Splits captured output into lines and parses those that begin with '{', so log text or other
// plain lines mixed into the output are skipped. A line that fails to parse is reported as a
// non-fatal failure and its document stays in the result, so the sizes checked by callers still
// count it.
std::vector<rapidjson::Document> jsonLines(const std::string& text) {
    std::vector<rapidjson::Document> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) {
        if (l.empty() || l[0] != '{') continue;
        out.emplace_back();
        // Parse on a const string copies what it needs into the document, so l can be overwritten
        // by the next line while the documents live on. The document is parsed in its place in the
        // vector because rapidjson documents cannot be copied.
        out.back().Parse(l.c_str());
        EXPECT_FALSE(out.back().HasParseError()) << l;
    }
    return out;
}

using test::layers;
using test::node;

} // namespace

// The script has 18 lines. The comment and the blank line give no step, which leaves the 16 steps
// expected below, in script order.
TEST(ScriptSteps, EveryStepIsReadWithItsArguments) {
    std::string error;
    auto script = ScriptSteps::parse("# a comment\n"
                                     "\n"
                                     "  wait 1.5\n"
                                     "tap 10 20.5\n"
                                     "tap playButton\n"
                                     "drag 1 2 3 4\n"
                                     "drag 1 2 3 4 0.5\n"
                                     "move 3 0 left\n"
                                     "key back\n"
                                     "type nameField  Ada  Lovelace \n"
                                     "type nameField\n"
                                     "background\n"
                                     "return\n"
                                     "screenshot out dir/a.png\n"
                                     "dump\n"
                                     "store\n"
                                     "clock \"2026-05-01 09:30:00\"\n"
                                     "clock 2026-05-02\n",
                                     error);
    ASSERT_TRUE(script) << error;
    auto& s = script->steps();
    ASSERT_EQ(s.size(), 16u);
    std::vector<Kind> kinds;
    for (auto& step : s) kinds.push_back(step.kind);
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::Wait, Kind::TapAt, Kind::TapName, Kind::Drag, Kind::Drag, Kind::Move,
                                        Kind::KeyBack, Kind::Type, Kind::Type, Kind::Background, Kind::Return,
                                        Kind::Screenshot, Kind::Dump, Kind::Store, Kind::Clock, Kind::Clock}));
    EXPECT_EQ(s[0].line, 3);
    EXPECT_DOUBLE_EQ(s[0].seconds, 1.5);
    EXPECT_FLOAT_EQ(s[1].y1, 20.5f);
    EXPECT_EQ(s[2].name, "playButton");
    // The first drag gives no time and gets the default; the second one names 0.5 itself.
    EXPECT_DOUBLE_EQ(s[3].seconds, ScriptSteps::kDragSeconds);
    EXPECT_FLOAT_EQ(s[4].x2, 3);
    EXPECT_DOUBLE_EQ(s[4].seconds, 0.5);
    EXPECT_EQ(s[5].move.col, 3);
    // Directions are kept as one letter, not as the word in the script: "left" becomes 'a'.
    EXPECT_EQ(s[5].move.dir, 'a');
    EXPECT_EQ(s[7].name, "nameField");
    EXPECT_EQ(s[7].value, "Ada  Lovelace");  // the rest of the line, inner spaces kept
    // A type step with a field but no text is valid and carries an empty value, unlike a type step
    // without a field, which is refused.
    EXPECT_EQ(s[8].value, "");
    // The file name is the rest of the line, so a space in a folder name needs no quotes.
    EXPECT_EQ(s[11].value, "out dir/a.png");
    // The quotes around a date with a time are not part of the value; the last step shows that a
    // bare date is read as well.
    EXPECT_EQ(s[14].clock.tm_hour, 9);
    EXPECT_EQ(s[14].clock.tm_min, 30);
    EXPECT_EQ(s[15].clock.tm_mday, 2);
}

TEST(ScriptSteps, ABadLineIsNamedWithWhatIsWrong) {
    struct Case {
        const char* script;
        const char* error;
    };
    // Each row's text is looked for anywhere in the message. The first row spells out the whole
    // form, with line number, the line itself and the reason; most of the others name just the
    // reason.
    const Case cases[] = {
        {"wait 1\n# ok\njump 3\n", "line 3 (jump 3): unknown step 'jump'"},
        {"wait\n", "line 1 (wait): wait needs a number of seconds"},
        {"wait -1\n", "wait needs a number of seconds"},
        {"wait 1s\n", "wait needs a number of seconds"},
        {"tap 1 2 3\n", "tap needs a point"},
        {"tap\n", "tap needs a point"},
        {"tap 10 y\n", "tap needs a point"},
        {"drag 1 2 3\n", "drag needs X1 Y1 X2 Y2"},
        {"drag 1 2 3 4 0\n", "drag needs X1 Y1 X2 Y2"},
        {"move 1 2 sideways\n", "move needs a column, a row and up, down, left or right"},
        {"move 1,2,up\n", "move needs a column"},
        {"key home\n", "the only key is back"},
        {"type\n", "type needs a text field's name"},
        {"dump now\n", "dump takes nothing after it"},
        {"return 2\n", "return takes nothing after it"},
        {"screenshot\n", "screenshot needs a file name"},
        {"clock \"2026-02-30 25:00:00\"\n", "clock needs a local time"},
        {"clock tomorrow\n", "clock needs a local time"},
    };
    for (auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ScriptSteps::parse(c.script, error)) << c.script;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.script << " -> " << error;
        // The message has to start with "line ", which also covers the rows whose expected text
        // leaves the prefix out.
        EXPECT_EQ(error.rfind("line ", 0), 0u) << error;
    }
    std::string error;
    EXPECT_FALSE(ScriptSteps::load("/no/such/script.txt", error));
    EXPECT_NE(error.find("cannot read the script '/no/such/script.txt'"), std::string::npos) << error;
    // A folder is a path that exists but holds no script, so loading it has to fail just as a
    // missing file does.
    EXPECT_FALSE(ScriptSteps::load(fs::temp_directory_path().string(), error));
}

namespace {

// A small screen: a board on the lower layer, a popup above it with a button,
// a text field and a touch pad, and a few nodes the driver must not see.
class ScriptRun : public test::DesktopTest {
protected:
    // Builds two layers that both hold a button named "ok", so that a tap by name has to choose.
    // Each trap has its own counter or an impossible position, and the tests read the counters to
    // see which node was really hit.
    void SetUp() override {
        DesktopTest::SetUp();
        scene()->setName("TestScene");
        // These are statics, not arguments of create(), so they are set before the board is made
        // below. TearDown clears the level file again so it does not leak into later tests.
        GameScene::g_sceneType = GameScene::kNormal;
        GameKernel::levelFile = swapMap();

        auto* below = eng::Layer::create();
        below->setName("Below");
        scene()->addChild(below, 0);
        board = GameKernel::create();
        ASSERT_NE(board, nullptr);
        below->addChild(board, 2);
        // Its order of 5 beats the popup button's default within a layer, but the popup layer is
        // at 10 and this one at 0. The layer decides, so a tap on "ok" must not raise belowClicks.
        below->addChild(button("ok", {600, 1200}, &belowClicks), 5);

        auto* popup = eng::Layer::create();
        popup->setName("Popup");
        scene()->addChild(popup, 10);
        popup->addChild(button("ok", {360, 1200}, &clicks));
        // Placed at order 20, this would be the top-most "ok" if visibility were ignored; a tap
        // that reached it would show in hiddenClicks.
        eng::Button* hidden = button("ok", {100, 1200}, &hiddenClicks);
        hidden->setVisible(false);
        popup->addChild(hidden, 20);
        // At y -400 it lies below the 1280-point screen. It shares hiddenClicks with the invisible
        // button, so a single zero proves that neither was pressed.
        eng::Button* off = button("away", {360, -400}, &hiddenClicks);
        popup->addChild(off);

        field = eng::TextField::create("your name", "", 30);
        field->setName("nameField");
        // Three letters of old text: typing into the field must produce three delete events before
        // the new text goes in.
        field->setString("old");
        field->setPosition(360, 1100);
        field->addEventListener([this](eng::Ref*, eng::TextField::EventType t) { fieldEvents.push_back(int(t)); });
        popup->addChild(field);

        auto* pad = eng::Node::create();
        pad->setName("pad");
        // The pad is left at the origin, so its own coordinates equal the screen's: the tap at
        // (100, 75) hits its centre and the drag from (20, 20) to (180, 140) stays inside.
        pad->setContentSize({200, 150});
        popup->addChild(pad);
        auto* l = eng::TouchListener::create();
        l->onTouchBegan = [this, pad](eng::Touch* t) {
            // Touches that start outside the pad are turned down and not recorded, so taps on the
            // buttons and the text field, at y 1100 and above, do not disturb the touch counts.
            if (!eng::Rect(0, 0, 200, 150).containsPoint(pad->convertToNodeSpace(t->getLocation()))) return false;
            touches.push_back({'b', t->getLocation(), stage().now()});
            return true;
        };
        l->onTouchMoved = [this](eng::Touch* t) { touches.push_back({'m', t->getLocation(), stage().now()}); };
        l->onTouchEnded = [this](eng::Touch* t) { touches.push_back({'e', t->getLocation(), stage().now()}); };
        eng::Input::instance().addTouchListener(l, pad);

        auto* keys = eng::KeyListener::create();
        // Adds 1 for the back key and 0 for any other, so a wrong key would leave the count
        // unchanged.
        keys->onKeyReleased = [this](eng::KeyCode k) { backs += k == eng::KeyCode::Back; };
        eng::Input::instance().addKeyListener(keys, popup);

        auto& life = host::AppLifecycle::instance();
        // Both handlers note game time and wall time together, which lets the test compare how far
        // each clock moved between leaving and coming back.
        life.onBackground([this] { wentAway = {stage().now(), eng::WallClock::instance().now()}; });
        life.onForeground([this] { cameBack = {stage().now(), eng::WallClock::instance().now()}; });
        eng::Store::instance().setInt("coins", 7);
    }
    void TearDown() override {
        // The life cycle object is shared by the whole process and its handlers capture this
        // fixture, so they have to be dropped before the fixture is destroyed.
        host::AppLifecycle::instance().reset();
        GameKernel::levelFile.clear();
        DesktopTest::TearDown();
    }

    // The click handler keeps the pointer it is given, so count must outlive the button; the
    // callers pass members of the fixture.
    eng::Button* button(const char* name, eng::Vec2 at, int* count) {
        auto* b = eng::Button::create("game/none.png");
        b->setName(name);
        b->setTitleText("OK");
        b->setPosition(at);
        b->addClickEventListener([count](eng::Ref*) { ++*count; });
        return b;
    }

    // Parses and runs a script against the current scene. It returns -1 if the text does not
    // parse, otherwise the runner's own result: 0 for success, 1 for a failed step. The output is
    // handed over even after a failure. Each call has a new runner, but the scene, the board and
    // the app's background state carry over from one call to the next.
    int run(const std::string& text, std::string* out = nullptr) {
        std::string error;
        auto script = ScriptSteps::parse(text, error);
        EXPECT_TRUE(script) << error;
        if (!script) return -1;
        std::ostringstream lines;
        desktop::ScriptRunner runner(lines);
        int rc = runner.run(*script);
        lastError = runner.error();
        if (out) *out = lines.str();
        return rc;
    }

    // One touch event seen by the pad: phase 'b' for began, 'm' for moved, 'e' for ended, with its
    // point and the game time at which it arrived.
    struct TouchSeen {
        char phase;
        eng::Vec2 at;
        double time;
    };
    // The default of -1 is no possible game time, so a handler that never ran can be told from one
    // that ran at time 0.
    struct Moment {
        double game = -1;
        time_t wall = 0;
    };
    GameKernel* board = nullptr;
    eng::TextField* field = nullptr;
    int clicks = 0, belowClicks = 0, hiddenClicks = 0, backs = 0;
    std::vector<int> fieldEvents;
    std::vector<TouchSeen> touches;
    Moment wentAway, cameBack;
    std::string lastError;
};

} // namespace

TEST_F(ScriptRun, EveryKindOfStepRunsOnTheEngineClock) {
    std::string picture = scratch("every.png");
    // A picture left by an earlier run would satisfy the check at the end, so it is removed first.
    fs::remove(picture);
    double start = stage().now();
    std::string out;
    ASSERT_EQ(run("clock \"2026-05-01 09:30:00\"\n"
                  "wait 0.5\n"
                  "tap 100 75\n"
                  "tap ok\n"
                  "drag 20 20 180 140 0.2\n"
                  "move 2 0 right\n"
                  "key back\n"
                  "type nameField Ada Lovelace\n"
                  "background\n"
                  "wait 90\n"
                  "return\n"
                  "screenshot " + picture + "\n"
                  "dump\n"
                  "store\n",
                  &out),
              0)
        << lastError;

    // wait: 30 frames of game time
    ASSERT_GE(touches.size(), 2u);
    // The extra 1/60 is one frame beyond the wait, so the finger goes down about 0.517 s after the
    // start.
    EXPECT_NEAR(touches[0].time - start, 0.5 + 1.0 / 60, 1e-6);
    // tap X Y: down and up at the point, 0.05 s apart
    EXPECT_EQ(touches[0].phase, 'b');
    EXPECT_EQ(touches[0].at, eng::Vec2(100, 75));
    EXPECT_EQ(touches[1].phase, 'e');
    EXPECT_NEAR(touches[1].time - touches[0].time, 0.05, 1e-6);
    // tap NAME: the top-most visible one of that name
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(belowClicks, 0);
    EXPECT_EQ(hiddenClicks, 0);
    // drag: down, six moves over 0.2 s, up at the end point
    ASSERT_EQ(touches.size(), 10u);
    // Entries 0 and 1 belong to the tap, so the drag fills 2 to 9: down at 2, six moves at 3 to 8
    // and up at 9.
    EXPECT_EQ(touches[2].phase, 'b');
    EXPECT_EQ(touches[2].at, eng::Vec2(20, 20));
    for (int i = 3; i < 9; ++i) EXPECT_EQ(touches[i].phase, 'm');
    // The moves are evenly spaced: the first covers a sixth of the 160 points across, giving x =
    // 46.67.
    EXPECT_NEAR(touches[3].at.x, 20 + 160.0 / 6, 1e-3);
    EXPECT_EQ(touches[8].at, eng::Vec2(180, 140));
    // The 0.2 s runs from the down to the last move, which is already at the end point; the up
    // then repeats that point.
    EXPECT_NEAR(touches[8].time - touches[2].time, 0.2, 1e-6);
    EXPECT_EQ(touches[9].phase, 'e');
    EXPECT_EQ(touches[9].at, eng::Vec2(180, 140));
    // move: the board's drag, then until it takes moves again
    EXPECT_EQ(board->moves, 19);
    EXPECT_TRUE(board->canTouch);
    // key back
    EXPECT_EQ(backs, 1);
    // type: focus, the old text deleted key by key, the new text, Enter
    EXPECT_EQ(field->getString(), "Ada Lovelace");
    using E = eng::TextField::EventType;
    // One delete event for each letter of "old", then a single insert for the whole new text
    // rather than one per letter.
    EXPECT_EQ(fieldEvents, (std::vector<int>{int(E::AttachWithIme), int(E::DeleteBackward), int(E::DeleteBackward),
                                             int(E::DeleteBackward), int(E::InsertText), int(E::DetachWithIme)}));
    // background and return: the game stood still while the clock moved 90 s
    ASSERT_GE(wentAway.game, 0);
    // Exact equality is right here even for doubles: game time must not have advanced by a single
    // frame.
    EXPECT_EQ(cameBack.game, wentAway.game);
    EXPECT_EQ(cameBack.wall - wentAway.wall, 90);
    // clock: set, then moving with game time (whole seconds only)
    std::tm set{};
    // std::tm counts years from 1900 and months from 0, so 126 and 4 mean May 2026. The -1 below
    // lets mktime work out daylight saving time, so the test holds in any time zone.
    set.tm_year = 126;
    set.tm_mon = 4;
    set.tm_mday = 1;
    set.tm_hour = 9;
    set.tm_min = 30;
    set.tm_isdst = -1;
    time_t clockSet = std::mktime(&set);
    // Wall time is in whole seconds while game time has fractions, so the two can differ by up to
    // a second either way through rounding.
    EXPECT_GE(wentAway.wall - clockSet, long(wentAway.game - start) - 1);
    EXPECT_LE(wentAway.wall - clockSet, long(wentAway.game - start) + 1);
    // Coming back must start the loop again, or the steps after it would run against a stopped
    // game.
    EXPECT_TRUE(stage().isLoopRunning());
    // screenshot
    EXPECT_TRUE(fs::is_regular_file(picture));

    auto json = jsonLines(out);
    ASSERT_EQ(json.size(), 2u) << out;
    auto& dump = json[0];
    EXPECT_STREQ(dump["event"].GetString(), "dump");
    EXPECT_NEAR(dump["time"].GetDouble(), stage().now(), 1e-3);
    EXPECT_STREQ(dump["scene"].GetString(), "TestScene");
    // Layers are listed from the top down: the popup at 10, then the board, which lies inside the
    // lower layer, and that layer last.
    EXPECT_EQ(layers(dump), (std::vector<std::string>{"Popup", "GameKernel", "Below"}));
    const rapidjson::Value* f = node(dump, "nameField");
    ASSERT_NE(f, nullptr);
    EXPECT_STREQ((*f)["text"].GetString(), "Ada Lovelace");
    EXPECT_TRUE((*f)["touch"].GetBool());
    const rapidjson::Value* pad = node(dump, "pad");
    ASSERT_NE(pad, nullptr);
    // A node without text reports null, not an empty string. It still counts as touchable, because
    // of the listener attached to it.
    EXPECT_TRUE((*pad)["text"].IsNull());
    EXPECT_TRUE((*pad)["touch"].GetBool());
    EXPECT_EQ((*pad)["x"].GetDouble(), 0);
    EXPECT_EQ((*pad)["width"].GetDouble(), 200);
    EXPECT_EQ((*pad)["height"].GetDouble(), 150);
    const rapidjson::Value* ok = node(dump, "ok");
    ASSERT_NE(ok, nullptr);  // the first is the top-most: the popup's
    EXPECT_STREQ((*ok)["text"].GetString(), "OK");
    // The dump gives a node's lower left corner while the button was placed by its middle, hence
    // 321 and 1161 for the position (360, 1200).
    EXPECT_EQ((*ok)["x"].GetDouble(), 360 - 39);
    EXPECT_EQ((*ok)["y"].GetDouble(), 1200 - 39);
    int oks = 0;
    for (auto& n : dump["nodes"].GetArray()) oks += std::string(n["name"].GetString()) == "ok";
    EXPECT_EQ(oks, 2);  // the hidden one is left out
    EXPECT_EQ(node(dump, "away"), nullptr);  // off screen
    ASSERT_TRUE(dump["board"].IsObject());
    EXPECT_EQ(dump["board"]["moves"].GetInt(), 19);
    // One entry for each cell of the 5 x 5 board.
    EXPECT_EQ(dump["board"]["cells"].Size(), 25u);

    EXPECT_STREQ(json[1]["event"].GetString(), "store");
    EXPECT_EQ(json[1]["values"]["coins"].GetInt(), 7);
}

TEST_F(ScriptRun, AStepThatCannotBeDoneStopsTheScriptAtItsLine) {
    struct Case {
        const char* script;
        const char* error;
    };
    const Case cases[] = {
        {"wait 0.1\ntap nothing\ntap ok\n", "line 2 (tap nothing): no node named 'nothing' is on screen"},
        {"tap away\n", "no node named 'away' is on screen"},
        {"tap Below\n", "line 1 (tap Below): the node named 'Below' on screen takes no touches"},
        {"type pad hello\n", "no text field named 'pad' on screen takes typing"},
        {"move 9 9 up\n", "the cell 9,9 is off the 5 x 5 board"},
        {"screenshot /proc/nowhere/a.png\n", "line 1 (screenshot /proc/nowhere/a.png): "},
        // nothing reaches an app in the background
        {"background\ndump\ntap 1 1\n", "line 3 (tap 1 1): the app is in the background"},
    };
    // The cases share one scene and run in order. The last one sends the app to the background and
    // leaves it there.
    for (auto& c : cases) {
        EXPECT_EQ(run(c.script), 1) << c.script;
        EXPECT_NE(lastError.find(c.error), std::string::npos) << c.script << " -> " << lastError;
    }
    EXPECT_EQ(clicks, 0);  // the failed step ended the script
    // The return step is needed first, since the last case left the app in the background, where a
    // tap would fail. The click then shows that earlier failures did not damage the scene.
    EXPECT_EQ(run("return\ntap ok\n"), 0);
    EXPECT_EQ(clicks, 1);
    // With the board gone, a move to a valid cell has to fail for want of a board. The pointer is
    // not used again after this, as removal may have released the board.
    board->removeFromParent();
    frames(1);
    EXPECT_EQ(run("move 1 1 up\n"), 1);
    EXPECT_NE(lastError.find("no board is running"), std::string::npos) << lastError;
}

namespace {

// Runs the program with a script and the given arguments, overwriting out and err on each call.
// The statuses the tests below expect are 0 for success, 1 for a step that failed while running
// and 2 for a script or option that was refused.
int runProgram(const std::vector<std::string>& args, const std::string& script, std::string& out, std::string& err) {
    test::ProgramRun run = test::runScript(test::testFolder("script"), script, args);
    out = run.out;
    err = run.err;
    return run.status;
}

} // namespace

TEST(ScriptProgram, LevelOneShowsItsBoardLayerAndMovesLabel) {
    std::string out, err;
    // The board fixture's level 1 (a plain board), found before the game's own level 1.
    std::string fixtures = std::string(ZK_TEST_FIXTURES) + "/levels";
    ASSERT_EQ(runProgram({"--res", fixtures, "--level", "1", "--seed", "1"}, "wait 2\ndump\n", out, err), 0) << err;
    auto json = jsonLines(out);
    ASSERT_EQ(json.size(), 1u) << out;
    auto& dump = json[0];
    EXPECT_STREQ(dump["scene"].GetString(), "GameScene");
    EXPECT_EQ(layers(dump), (std::vector<std::string>{"GameKernel", "GameScene"}));
    const rapidjson::Value* moves = node(dump, "movesLabel");
    ASSERT_NE(moves, nullptr) << out;
    // The label is compared with the board's own number rather than a fixed one, so the test still
    // holds if the level's move limit changes.
    EXPECT_EQ(std::to_string(dump["board"]["moves"].GetInt()), (*moves)["text"].GetString());
    EXPECT_EQ(dump["board"]["level"].GetInt(), 1);
}

TEST(ScriptProgram, MovesRunFirstAndFailuresEndWithTheirStatus) {
    std::string out, err;
    ASSERT_EQ(runProgram({"--level-file", swapMap(), "--moves", "2,0,right", "--dump-json"}, "dump\n", out, err), 0)
        << err;
    auto json = jsonLines(out);
    ASSERT_EQ(json.size(), 3u) << out;
    EXPECT_STREQ(json[1]["event"].GetString(), "move");
    EXPECT_STREQ(json[2]["event"].GetString(), "dump");
    // The count of 19 shows that the --moves swap was played before the script's dump was taken.
    EXPECT_EQ(json[2]["board"]["moves"].GetInt(), 19);

    // A bad line stops the run before anything runs; nothing is printed.
    EXPECT_EQ(runProgram({"--level", "1"}, "dump\nwait 1\nfly away\n", out, err), 2);
    EXPECT_NE(err.find("line 3 (fly away): unknown step 'fly'"), std::string::npos) << err;
    EXPECT_EQ(out.find("\"dump\""), std::string::npos) << out;
    // A step that fails at run time names its line; what came before has run.
    EXPECT_EQ(runProgram({"--level", "1"}, "dump\ntap playButton\n", out, err), 1);
    EXPECT_NE(err.find("line 2 (tap playButton): no node named 'playButton' is on screen"), std::string::npos)
        << err;
    // The one JSON line is the dump before the failed tap, so output from earlier steps is kept.
    EXPECT_EQ(jsonLines(out).size(), 1u);
    // Without --level the game's own first scene shows; the window runs no scripts.
    EXPECT_EQ(runProgram({}, "dump\n", out, err), 0) << err;
    ASSERT_EQ(jsonLines(out).size(), 1u) << out;
    EXPECT_TRUE(jsonLines(out)[0]["board"].IsNull());
    // This call runs inside the test process, so its message is read by capturing stderr.
    // GoogleTest allows one such capture at a time, so each must be ended by GetCapturedStderr.
    testing::internal::CaptureStderr();
    EXPECT_EQ(desktop::runProgram({"--script", "x"}, "/nonexistent/zaffrimoke"), 2);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("--script is for --headless runs"), std::string::npos);
}
