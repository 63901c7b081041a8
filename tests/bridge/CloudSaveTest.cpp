// The cloud copy that comes back is outside input: only well-formed copies
// with values in range are taken.
#include "EngineTest.h"
#include "bridge/CloudSave.h"
#include "core/TargetUtils.h"

namespace {

class Cloud : public test::EngineTest {};

TEST_F(Cloud, AWellFormedCopy) {
    auto c = CloudSave::parse(
        R"({"level":23,"coin":480,"proplist":{"outprop1":1,"outprop2":0,"outprop3":2,"prop1":3,"prop2":-1,"prop3":0}})");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->level, 23);
    EXPECT_EQ(c->coin, 480);
    EXPECT_TRUE(c->hasProps);
    EXPECT_EQ(c->outProps[2], 2);
    EXPECT_EQ(c->props[1], -1);

    // Missing fields take their defaults; without "proplist" the boosters stay.
    auto bare = CloudSave::parse("{}");
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->level, 1);
    EXPECT_EQ(bare->coin, 0);
    EXPECT_FALSE(bare->hasProps);
    auto partial = CloudSave::parse(R"({"level":5,"proplist":{"prop2":4}})");
    ASSERT_TRUE(partial);
    EXPECT_TRUE(partial->hasProps);
    EXPECT_EQ(partial->props[1], 4);
    EXPECT_EQ(partial->outProps[0], 0);
}

TEST_F(Cloud, AnythingElseIsIgnoredWithALogLine) {
    TargetUtils::Max_Levels = 300;
    const char* bad[] = {
        "",
        "{broken",
        "[1,2]",
        "\"text\"",
        R"({"level":0})",
        R"({"level":-4})",
        R"({"level":302})",
        R"({"level":"12"})",
        R"({"level":12.5})",
        R"({"coin":-1})",
        R"({"coin":4294967296})",
        R"({"coin":true})",
        R"({"proplist":[1]})",
        R"({"proplist":{"outprop1":-1}})",
        R"({"proplist":{"prop3":-2}})",
        R"({"proplist":{"prop1":null}})",
    };
    for (const char* text : bad) {
        clearLog();
        EXPECT_FALSE(CloudSave::parse(text)) << text;
        EXPECT_TRUE(logged("cloud copy:")) << text;
    }
    EXPECT_FALSE(CloudSave::parse(nullptr));
    const std::string nested = "{\"level\": 3, \"x\": " + std::string(300000, '[') + std::string(300000, ']') + "}";
    clearLog();
    EXPECT_FALSE(CloudSave::parse(nested.c_str()));
    EXPECT_TRUE(logged("cloud copy: nested deeper than"));
    // One past the last level is a finished game, and fine.
    EXPECT_TRUE(CloudSave::parse(R"({"level":301})"));
}

} // namespace
