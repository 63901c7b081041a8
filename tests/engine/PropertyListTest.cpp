/*
 * Checks the property list reader and the value type it yields. Tests that need a whole document
 * load fixture files by path, while the nesting and bare-root tests hand text straight to the
 * parser. Either way the result tests false on failure and otherwise dereferences to the root
 * value, so each success path asserts it first. The value tests at the end build their values in
 * memory and run without the engine fixture.
 */
#include "EngineTest.h"
#include "engine/PropertyList.h"
#include <string>

namespace {

std::string fixture(const std::string& name) { return std::string(ZK_TEST_FIXTURES) + "/plist/" + name; }

class PropertyListTest : public test::EngineTest {};

TEST_F(PropertyListTest, ReadsTheLevelConfigurationShape) {
    auto root = eng::PropertyList::load(fixture("target.xml"));
    ASSERT_TRUE(root);
    const eng::Value& conf = (*root)["0"];
    ASSERT_TRUE(conf.isDict());
    // Integers written as text still read as integers.
    EXPECT_EQ(conf["maxlevel"].asInt(), 120);
    EXPECT_EQ(conf["debug"].asInt(), 0);
    EXPECT_EQ(conf["hard"].asString(), "12,25,40,");
    // Absent keys read as 0 / "".
    EXPECT_TRUE(conf["missing"].isNull());
    EXPECT_EQ(conf["missing"].asInt(), 0);
    EXPECT_EQ(conf["missing"].asString(), "");
}

TEST_F(PropertyListTest, ReadsEveryKindOfValue) {
    auto v = eng::PropertyList::load(fixture("kinds.plist"));
    ASSERT_TRUE(v);
    EXPECT_EQ((*v)["name"].asString(), "burst & sparkle");
    EXPECT_TRUE((*v)["empty"].isString());
    EXPECT_EQ((*v)["empty"].asString(), "");
    EXPECT_TRUE((*v)["count"].isInt());
    EXPECT_EQ((*v)["count"].asInt(), -42);
    EXPECT_TRUE((*v)["rate"].isReal());
    EXPECT_DOUBLE_EQ((*v)["rate"].asDouble(), 0.25);
    // The integer view of 0.25 drops the fraction.
    EXPECT_EQ((*v)["rate"].asInt(), 0);
    EXPECT_TRUE((*v)["on"].isBool());
    EXPECT_TRUE((*v)["on"].asBool());
    // Passing true means a result of false has to come from the file, not from the argument.
    EXPECT_FALSE((*v)["off"].asBool(true));
    EXPECT_EQ((*v)["blob"].asString(), "hello");
    EXPECT_EQ((*v)["when"].asString(), "2026-03-10T12:00:00Z");

    const eng::Value& list = (*v)["list"];
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].asInt(), 1);
    EXPECT_EQ(list[1].asString(), "two");
    EXPECT_DOUBLE_EQ(list[2][0].asDouble(), 3.5);
    EXPECT_TRUE(list[3]["deep"].asBool());
    // The list has four entries; an index past the end gives a null value, as an absent key does.
    EXPECT_TRUE(list[9].isNull());
}

TEST_F(PropertyListTest, RefusesBrokenFilesWithALogLine) {
    for (const char* name : {"broken.plist", "bad_integer.plist", "bad_real.plist", "key_without_value.plist",
                             "value_without_key.plist", "unknown_element.plist", "huge_integer.plist",
                             "no_such_file.plist"}) {
        SCOPED_TRACE(name);
        // Emptied for each name, so the count of one below belongs to a single load.
        clearLog();
        EXPECT_FALSE(eng::PropertyList::load(fixture(name)));
        EXPECT_EQ(logLines().size(), 1u);
        EXPECT_TRUE(logged("plist:"));
    }
}

TEST_F(PropertyListTest, SurvivesHostileNesting) {
    std::string text = "<plist>";
    // The tags balance, so depth alone is the reason for the refusal.
    for (int i = 0; i < 5000; ++i) text += "<array>";
    for (int i = 0; i < 5000; ++i) text += "</array>";
    text += "</plist>";
    EXPECT_FALSE(eng::PropertyList::parse(text, "deep"));
    EXPECT_TRUE(logged("deep"));
}

TEST_F(PropertyListTest, AcceptsABareRootValue) {
    auto v = eng::PropertyList::parse("<array><integer>7</integer></array>");
    ASSERT_TRUE(v);
    EXPECT_EQ((*v)[0].asInt(), 7);
}

// Lenient conversions the game relies on when it reads its data files.
TEST(ValueTest, ConvertsBetweenKinds) {
    struct Case {
        eng::Value v;
        int asInt;
        double asDouble;
        bool asBool;
        std::string asString;
    };
    const Case cases[] = {
        {eng::Value(), 0, 0, false, ""},
        {eng::Value("12"), 12, 12, true, "12"},
        {eng::Value(" 7 apples"), 7, 7, true, " 7 apples"},
        {eng::Value("abc"), 0, 0, false, "abc"},
        {eng::Value("true"), 0, 0, true, "true"},
        {eng::Value("2.5"), 2, 2.5, true, "2.5"},
        {eng::Value(3), 3, 3, true, "3"},
        {eng::Value(-1.75), -1, -1.75, true, "-1.75"},
        {eng::Value(true), 1, 1, true, "true"},
        {eng::Value(1e30), 2147483647, 1e30, true, "1e+30"},
        {eng::Value(size_t(40)), 40, 40, true, "40"},
        {eng::Value(-5L), -5, -5, true, "-5"},
    };
    // Text is read by its leading number: " 7 apples" gives 7, while "true" counts as true yet has
    // the number 0. Reals are cut towards zero, -1.75 to -1, and 1e30 is held at the largest int
    // instead of overflowing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asString);
        EXPECT_EQ(c.v.asInt(), c.asInt);
        EXPECT_DOUBLE_EQ(c.v.asDouble(), c.asDouble);
        EXPECT_EQ(c.v.asBool(), c.asBool);
        EXPECT_EQ(c.v.asString(), c.asString);
    }
}

TEST(ValueTest, CopiesAreDeep) {
    eng::Value a;
    a.dict()["list"] = eng::Value(eng::Value::Array{eng::Value(1)});
    eng::Value b = a;
    // Grows the nested array of b only; if the copy shared it, a would also show two entries.
    b.dict()["list"].array().push_back(eng::Value(2));
    EXPECT_EQ(a["list"].size(), 1u);
    EXPECT_EQ(b["list"].size(), 2u);
    EXPECT_FALSE(a == b);
    // Assigning over a value that already differs must replace its contents, and equality then
    // compares those contents.
    b = a;
    EXPECT_TRUE(a == b);
}

} // namespace
