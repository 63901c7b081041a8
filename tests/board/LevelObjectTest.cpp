// The level map's object names: numbers, the 28 keys in their order, fields
// read at fixed positions, and names the level format cannot hold.
#include "board/LevelObject.h"
#include <gtest/gtest.h>

using Rule = LevelObject::Rule;

namespace {
// One object name and all that parse must return for it. A field that the rule does not fill is
// expected as 0 or as empty text.
struct Case {
    const char* name;
    Rule rule;
    int a, b;
    const char* text;
};
} // namespace

TEST(LevelObjectNames, EveryFormGivesItsRuleAndFields) {
    // "0" alone means an empty cell, while "00" is ignored. " +34abc" reads as 34, since a number
    // needs just its leading part. A single digit after paopao_ goes to b and leaves a at 1,
    // whereas two digits fill both. In xfloor_12 the key is still found, but the fields are read
    // at fixed positions and come out as 0.
    const Case cases[] = {
        {"0", Rule::Empty, 0, 0, ""},
        {"5", Rule::Number, 5, 0, ""},
        {"-2", Rule::Number, -2, 0, ""},
        {" +34abc", Rule::Number, 34, 0, ""},
        {"10", Rule::Number, 10, 0, ""},
        {"103", Rule::Number, 103, 0, ""},
        {"95", Rule::Ignored, 95, 0, ""},
        {"110", Rule::Ignored, 110, 0, ""},
        {"00", Rule::Ignored, 0, 0, ""},
        {"decoration", Rule::Ignored, 0, 0, ""},
        {"floor_12", Rule::Floor, 1, 2, ""},
        {"xfloor_12", Rule::Floor, 0, 0, ""},  // reads "_12" from position 6
        {"obstacle_53", Rule::Obstacle, 5, 3, ""},
        {"cage_12", Rule::Cage, 1, 2, ""},
        {"move_3_17", Rule::Move, 3, 17, ""},
        {"move_20_81", Rule::Move, 20, 81, ""},
        {"task_21_3", Rule::Task, 21, 3, ""},
        {"pk_2", Rule::Pk, 2, 0, ""},
        {"grade_3_2", Rule::Grade, 3, 2, ""},
        {"tp_up_4", Rule::TpUp, 4, 0, ""},
        {"tp_down_19", Rule::TpDown, 19, 0, ""},
        {"bigobj_23", Rule::BigObj, 23, 0, ""},
        {"luobo_12", Rule::Luobo, 1, 2, ""},
        {"sugar_bg", Rule::SugarBg, 0, 0, ""},
        {"paopao_2", Rule::Paopao, 1, 2, ""},
        {"paopao_23", Rule::Paopao, 2, 3, ""},
        {"ranse_10", Rule::Ranse, 10, 0, ""},
        {"sugar_box", Rule::SugarBox, 0, 0, ""},
        {"popcorn_13", Rule::Popcorn, 3, 0, ""},
        {"sugar_bottle", Rule::SugarBottle, 0, 0, ""},
        {"bottle_4", Rule::Bottle, 4, 0, ""},
        {"gift_box_2_3", Rule::GiftBox, 2, 3, ""},
        {"pp_bg", Rule::PpBg, 0, 0, ""},
        {"only_204", Rule::Only, 204, 0, ""},
        {"nut_2", Rule::Nut, 2, 0, ""},
        {"milk_", Rule::Milk, 0, 0, ""},
        {"jelly_1", Rule::Jelly, 1, 0, ""},
        {"double_bg", Rule::DoubleBg, 0, 0, ""},
        {"car_", Rule::Car, 0, 0, ""},
        {"coin_1", Rule::Coin, 0, 0, ""},
        {"first_12a3", Rule::First, 0, 0, "12a3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelObject o = LevelObject::parse(c.name);
        EXPECT_EQ(o.rule, c.rule);
        EXPECT_EQ(o.a, c.a);
        EXPECT_EQ(o.b, c.b);
        EXPECT_EQ(o.text, c.text);
        // Ignored names report no problem either: an unknown word is accepted and skipped, unlike
        // a known key with bad fields.
        EXPECT_EQ(o.problem, "");
    }
}

TEST(LevelObjectNames, TheFirstKeyInTheFixedOrderWins) {
    // Each name holds two keys; the earlier one in the order decides.
    EXPECT_EQ(LevelObject::parse("floor_1_cage_2").rule, Rule::Floor);
    EXPECT_EQ(LevelObject::parse("sugar_bottle_1").rule, Rule::SugarBottle);  // before "bottle_"
    EXPECT_EQ(LevelObject::parse("car_coin_1").rule, Rule::Car);
    // The order of the keys beats their place in the name: pp_bg stands first here, but paopao_
    // comes earlier in the table.
    EXPECT_EQ(LevelObject::parse("pp_bgpaopao_2").rule, Rule::Paopao);
    // the table of keys is the order of the rules
    const char* order[] = {"floor_",  "obstacle_", "cage_",     "move_",        "task_",   "pk_",
                           "grade_",  "tp_up_",    "tp_down_",  "bigobj_",      "luobo_",  "sugar_bg",
                           "paopao_", "ranse_",    "sugar_box", "popcorn_",     "sugar_bottle", "bottle_",
                           "gift_box_", "pp_bg",   "only_",     "nut_",         "milk_",   "jelly_",
                           "double_bg", "car_",    "coin_1",    "first_"};
    // Ties three things together: keyRule(i) gives the rule, keyOf turns it back into its key, and
    // parse must choose it although the name also ends in first_, the last key. A new key
    // therefore needs its place in this table as well.
    for (int i = 0; i < LevelObject::kKeyCount; ++i) {
        EXPECT_STREQ(LevelObject::keyOf(LevelObject::keyRule(i)), order[i]);
        // a key alone at the start of a name is classified as that key (later keys in the
        // name never win)
        EXPECT_EQ(LevelObject::parse(std::string(order[i]) + "1" + order[LevelObject::kKeyCount - 1]).rule,
                  LevelObject::keyRule(i));
    }
}

TEST(LevelObjectNames, NamesOutsideTheFormatAreRefusedWithAReason) {
    // Together with the accepted names these fix the limits: move_20_81 passes, while path 21,
    // path 0, step 82 and step 0 are refused; portal 19 passes, while 20 and 0 are refused. A
    // missing number is refused after floor_, though milk_ and car_ are complete without one.
    const char* bad[] = {
        "move_21_3",  "move_0_3",  "move_1_82", "move_1_0", "move_3", "move__4", "move_3_",
        "tp_up_20",   "tp_up_0",   "tp_down_25", "tp_down_-1", "tp_up_",
        "grade_9_1",  "grade_1",   "grade_1_",
        "task_2",     "task_21_",  "task_21_21",
        "floor_",     "obstacle_", "cage_", "luobo_", "paopao_", "ranse_", "popcorn_", "bottle_",
        "gift_box_1", "gift_box_1_", "pk_", "only_", "nut_", "jelly_", "bigobj_1", "first_",
    };
    for (const char* name : bad) {
        SCOPED_TRACE(name);
        EXPECT_NE(LevelObject::parse(name).problem, "");
    }
}

TEST(LevelObjectNames, LeadingIntegersReadAsTheCLibraryDoes) {
    EXPECT_EQ(LevelObject::leadingInt("  -12x"), -12);
    EXPECT_EQ(LevelObject::leadingInt("x12"), 0);
    EXPECT_EQ(LevelObject::leadingInt(""), 0);
    // A start beyond the end of the text gives 0.
    EXPECT_EQ(LevelObject::leadingInt("ab", 5), 0);
    // Starts at position 5 and takes two characters at most, so 2134 yields 21.
    EXPECT_EQ(LevelObject::leadingInt("task_2134", 5, 2), 21);
    EXPECT_EQ(LevelObject::leadingInt("99999999999999999999"), 2147483647);
    // Values beyond 32 bits stop at the nearest limit. The lowest int is written as a subtraction
    // because 2147483648 does not fit an int literal.
    EXPECT_EQ(LevelObject::leadingInt("-99999999999999999999"), -2147483647 - 1);
}
