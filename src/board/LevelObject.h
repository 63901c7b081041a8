#pragma once
// What the name of one object of a level map means. Pure text rules, no board:
// the loader (GameKernel::initMap) applies the result to a cell.
//
// A name is "0" (the cell starts empty), a number (a piece, a hole, or
// nothing), or holds one of 28 keys, tested in a fixed order; the first key
// found anywhere in the name decides, and its numbers are read at fixed
// positions from the start of the name. A name the level format cannot hold
// (a field missing, a path, step, portal, task group or tutorial step out of
// range) comes back with `problem` set; the loader skips it with a log line.
#include <string>

class LevelObject {
public:
    enum class Rule {
        Ignored,  // no rule applies
        Empty,    // "0"
        Number,   // a: the number
        // the keys, in the order they are tested
        Floor,       // floor_KL         a: kind K, b: level L
        Obstacle,    // obstacle_KL      a: type K, b: level L
        Cage,        // cage_KL          a: kind, b: level
        Move,        // move_A_B         a: path 1..20, b: step 1..81
        Task,        // task_TT_G        a: picture TT, b: group G
        Pk,          // pk_N             a: N
        Grade,       // grade_S_V        a: tutorial step 0..8, b: mask value
        TpUp,        // tp_up_N          a: portal 1..19
        TpDown,      // tp_down_N        a: portal 1..19
        BigObj,      // bigobj_NN        a: group NN
        Luobo,       // luobo_KL         a: type K, b: level L
        SugarBg,     // sugar_bg
        Paopao,      // paopao_KL        a: kind, b: level
        Ranse,       // ranse_N          a: dye colour
        SugarBox,    // sugar_box
        Popcorn,     // popcorn_N        a: charge N mod 10
        SugarBottle, // sugar_bottle
        Bottle,      // bottle_N         a: colour N mod 10
        GiftBox,     // gift_box_K_L     a: group K, b: covers L
        PpBg,        // pp_bg
        Only,        // only_N           a: spawn kind
        Nut,         // nut_N            a: egg level
        Milk,        // milk_
        Jelly,       // jelly_N          a: jelly level
        DoubleBg,    // double_bg
        Car,         // car_
        Coin,        // coin_1
        First,       // first_XXX        text: the drop queue
    };

    Rule rule = Rule::Ignored;
    int a = 0;
    int b = 0;
    std::string text;
    // Why the name cannot be used; empty when it can.
    std::string problem;

    static LevelObject parse(const std::string& name);

    // The key of a keyed rule ("floor_", ...), empty for the others.
    static const char* keyOf(Rule rule);
    // The keys in the order they are tested.
    static constexpr int kKeyCount = 28;
    static Rule keyRule(int index) { return Rule(int(Rule::Floor) + index); }

    // The C library's reading of a leading integer from `pos` on: blanks, an
    // optional sign, digits up to the first other character; 0 when none.
    // Values beyond the int range stop at its ends.
    static int leadingInt(const std::string& text, size_t pos = 0, size_t count = std::string::npos);
};
