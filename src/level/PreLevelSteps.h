#pragma once
#include <functional>
#include <string>

namespace eng {
class Button;
class Node;
class Sprite;
class Text;
} // namespace eng

// The steps the pre-level screens share (the level's PlayLayer and the timed
// mode's): the row of three boosters to bring, the gift of a booster when it
// unlocks, the spotlight that walks the player from the gift to play, the
// booster shop, and the ways out. Each screen keeps its widgets and calls these.
class PreLevelSteps {
public:
    // A screen's booster row, as it holds it.
    struct Row {
        eng::Button* (&buttons)[3];
        eng::Sprite* (&badges)[3];
        eng::Text* (&nums)[3];
        int (&counts)[3];
        bool (&selected)[3];
    };
    // How a gift comes on.
    struct GiftLook {
        float coverScale;  // of the dark cover
        bool shineGrows;   // the shine grows in, else it stands at once
        bool showsCount;   // an "x3" on the gift
    };

    // The stock of pre-level booster `tool` (0..2).
    static int& stockOf(int tool);
    // The store key that says booster `tool` was handed out.
    static std::string gradeKey(int tool);
    // The hand that points at a spotlit button: three frames, a short rest before each pass.
    static eng::Sprite* pointingHand();

    // Finds booster i's widgets below `layer` and shows its count: locked
    // while it has not been handed out, a plus while there are none. False,
    // with a log line naming `who`, when one is missing.
    static bool setUpTool(eng::Node* layer, const Row& row, int i, const char* who);
    // Booster i stays chosen from the last level when there are any left;
    // otherwise it is no longer brought.
    static void keepChoice(const Row& row, int i);
    // Shows booster `tool` chosen or not, and brings it to the level or not.
    static void showChoice(const Row& row, int tool, bool chosen);
    // At most one booster is handed out per opening, the earliest whose
    // "maxlevel" has come: `give` runs for it, then it is marked as given.
    static void handOutOne(const int (&unlockLevel)[3], const std::function<void(int)>& give);
    // The gift of booster `tool` over the running scene; `reveal` runs as it goes.
    static void showGift(int tool, const GiftLook& look, std::function<void()> reveal);
    // The gift has gone: booster `tool` shows, unlocked, with its count.
    static void revealTool(const Row& row, int tool);
    // Spotlights `button` of `panel` for `layer` (whose layout is `layout`),
    // with a pointing hand. Nothing gets through until the spotlight has grown
    // in (then `ready` runs); then only a touch on the booster, after which
    // the spotlight lets everything through. `fitsNarrow`: on a window
    // narrower than the design it shrinks with the window. `ringHolder`: the
    // ring stands in a holder node of its own.
    static void spotTool(eng::Node* layer, eng::Node* layout, eng::Sprite* panel, eng::Button* button,
                         bool fitsNarrow, bool ringHolder, std::function<void()> ready);
    // The spotlight's end, when the booster is touched: the hand goes and
    // play and close act again. True when the spotlight itself was up (it is
    // gone then, and the play tour comes next).
    static bool endSpot(eng::Node* layer, eng::Sprite* panel, eng::Button* play, eng::Button* close);
    // The play tour: everything dark but a copy of the play button with a
    // pointing hand, which it returns for the screen to wire.
    static eng::Button* playTour(eng::Node* layer, eng::Button* playButton, bool fitsNarrow);
    // The booster shop for `tool`, over the map, else the level; `bought`
    // runs with the booster it sold.
    static void openShop(int tool, std::function<void(int)> bought, const char* who);
    // The shop sold booster `tool`: the counts are read again and its count
    // shows. False when `tool` is none of the three.
    static bool toolBought(const Row& row, int tool);
    // No video offer: the video button goes and play stands in the middle.
    static void hideVideo(eng::Button* video, eng::Button* play);
    // Opened over a level (after a win or a loss): back to a new map through
    // the iris. False when it stands on the map.
    static bool leaveLevel();
    // Into the level through the iris.
    static void startLevel();
};
