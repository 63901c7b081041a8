#pragma once
#include "core/PopupLayer.h"
#include <string>

namespace eng {
class Node;
} // namespace eng

// The automatic test's console: the tester types a level and a number of runs
// (Button_1), or a range of levels and a number of passes (Button_2), and the
// level scene then plays them by itself; Button_3 shows a level's statistics.
// Every number is read as atoi reads it, and a value below 1 takes the field's
// default. A level the test could not load is refused and the console stays.
// The map's test icon adds it at z 500 with tag 10003, and so does the
// statistics screen's close button, on the running scene.
class AutomaticLayer : public PopupLayer {
public:
    static constexpr int kZ = 500;
    static constexpr int kTag = 10003;
    // The fields' defaults.
    static constexpr int kDefaultLevel = 1;
    static constexpr int kDefaultRuns = 10;
    static constexpr int kDefaultFirst = 1;
    static constexpr int kDefaultLast = 10;
    static constexpr int kDefaultPasses = 1;

    static AutomaticLayer* create();
    bool init() override;
    void initUi();

    // A new console on `host` at z 500 with tag 10003; null when none could be made.
    static AutomaticLayer* openOn(eng::Node* host);

    // The number in a field's text as atoi reads it (leading blanks and digits;
    // anything else is 0); below 1, `fallback`.
    static int fieldNumber(const std::string& text, int fallback);
    // Whether the test can play `level`: within the level count and with a
    // level file. Logs "test: level %d has no level file" when it cannot.
    static bool playable(int level);

    // The buttons.
    void repeatLevel();     // Button_1
    void runRange();        // Button_2
    void showStatistics();  // Button_3
    void closeConsole();    // Button_close

    // The layout's root.
    eng::Node* root = nullptr;

protected:
    // The console goes at once, without a pop-out.
    void popOut(std::function<void()> done) override { done(); }

private:
    // The number in "TextField_<index>", or `fallback`.
    int field(int index, int fallback);
    // Into the level scene of the test, through the iris.
    static void startTest();
};
