#pragma once
#include <optional>
#include <string>
#include <vector>

class GameKernel;

namespace desktop {

struct Options;

// Playing one level straight from the command line, until the map exists:
// --level N or --level-file PATH opens the level (headless and in the window),
// --bring LIST and --free-boosters give its start the boosters the pre-level
// screen or a video would, and headless --moves "c,r,d ..." plays scripted
// drags through eng::Input and --dump-json prints the board after the level
// loads and after every move.
class LevelPlay {
public:
    // A move of the script: the cell (row 0 at the bottom) and the direction.
    struct Move {
        int col = 0, row = 0;
        char dir = 'w';  // 'a' left, 'd' right, 's' down, 'w' up
        std::string text;
    };
    // What the options ask for.
    struct Plan {
        int level = 0;          // --level N
        std::string levelFile;  // --level-file PATH
        std::vector<Move> moves;
        bool scripted = false;  // --moves given
        bool dumpJson = false;
        std::string screenshot;
        int width = 720, height = 1280;
        bool bring[3] = {};        // --bring LIST: the pre-level boosters of the start
        bool freeBoosters = false;  // --free-boosters
        bool wanted() const { return level > 0 || !levelFile.empty(); }
    };

    // A board that has not come to rest after this much game time is a fault.
    static constexpr double kSettleLimit = 300;
    // Exit status of a run whose board never came to rest.
    static constexpr int kNotSettled = 3;

    // Adds the options to the program's table (once).
    static void registerOptions();
    // The plan the options ask for; nothing and `error` on a bad combination.
    static std::optional<Plan> planFrom(const Options& o, std::string& error);
    // Parses "2,3" (boosters 1 to 3); false and `error` on anything else.
    static bool parseBring(const std::string& text, bool (&chosen)[3], std::string& error);
    // Parses "c,r,d c,r,d ..."; false and `error` on a bad move.
    static bool parseMoves(const std::string& text, std::vector<Move>& moves, std::string& error);

    // Makes the level's scene the first scene of the program (call before launch).
    static void useAsFirstScene(const Plan& plan);
    // Whether the first scene could build its board.
    static bool boardBuilt();

    // Headless: waits for the board to take moves, plays the moves and prints
    // the dumps. Returns the exit status.
    static int play(const Plan& plan);

    // One JSON line describing the board.
    static std::string dump(GameKernel* k, const std::string& event, int index = -1, const std::string& move = "");
    // The same board as one JSON object, without the event fields.
    static std::string board(GameKernel* k);
    // Injects the drag of one move through eng::Input, frame by frame.
    static void drag(GameKernel* k, const Move& m);
    // Runs frames until the board takes moves again or the level has ended;
    // false after kSettleLimit seconds.
    static bool settle(double limit = kSettleLimit);
    // The board takes moves, or the level has ended, or the flow took it over.
    static bool idle(GameKernel* k);
};

} // namespace desktop
