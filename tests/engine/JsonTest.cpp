/*
 * Checks how JSON text becomes a document and how members are read from it. Text goes through a
 * parse that either fills the document or leaves it null with one log line, and the typed getters
 * then fall back to a default where a member is missing or has another type. The last test builds
 * nesting exactly at the limit and beyond it, through the different entry points.
 */
#include "EngineTest.h"
#include "engine/Json.h"
#include <string>

namespace {

class JsonTest : public test::EngineTest {};

TEST_F(JsonTest, ReadsMembersWithSafeDefaults) {
    rapidjson::Document doc;
    ASSERT_TRUE(eng::Json::parse(R"([[{"type": 7, "num": 30}, {"type": "x"}], {"level": 12.9, "on": true}])", doc));
    const rapidjson::Value& entry = doc[0][0];
    EXPECT_EQ(eng::Json::getInt(entry, "type"), 7);
    EXPECT_EQ(eng::Json::getInt(entry, "num"), 30);
    // Missing or of the wrong type: the default.
    EXPECT_EQ(eng::Json::getInt(doc[0][1], "num"), 0);
    // type holds the string "x" here, so the caller's own default of -1 comes back.
    EXPECT_EQ(eng::Json::getInt(doc[0][1], "type", -1), -1);
    EXPECT_EQ(eng::Json::getString(doc[0][1], "type"), "x");
    // 12.9 is cut to 12, not rounded to 13.
    EXPECT_EQ(eng::Json::getInt(doc[1], "level"), 12);
    EXPECT_TRUE(eng::Json::getBool(doc[1], "on"));
    EXPECT_EQ(eng::Json::find(doc, "level"), nullptr);  // not an object

    eng::Value v = eng::Json::toValue(doc);
    EXPECT_EQ(v[0][0]["num"].asInt(), 30);
    EXPECT_DOUBLE_EQ(v[1]["level"].asDouble(), 12.9);
}

TEST_F(JsonTest, RefusesBrokenTextWithOneLogLine) {
    for (const char* text : {"{\"a\": ", "[1, 2] trailing", "", "{'a': 1}"}) {
        SCOPED_TRACE(text);
        clearLog();
        rapidjson::Document doc;
        EXPECT_FALSE(eng::Json::parse(text, doc, "card.data"));
        EXPECT_TRUE(doc.IsNull());
        EXPECT_EQ(logLines().size(), 1u);
        EXPECT_TRUE(logged("card.data"));
    }
    // A file that cannot be found fails in the same way as bad text: false, without a throw.
    rapidjson::Document doc;
    EXPECT_FALSE(eng::Json::load("no/such.json", doc));
}

TEST_F(JsonTest, NestingPastTheLimitIsRefusedWithoutRecursing) {
    auto nested = [](int depth, char open, char close) {
        return std::string(size_t(depth), open) + std::string(size_t(depth), close);
    };
    std::string objects;  // {"a":{"a":...{}...}}
    // The loop starts at 1 because the innermost {} is a level too: kMaxDepth - 1 wrappers plus
    // one make exactly kMaxDepth.
    for (int i = 1; i < eng::Json::kMaxDepth; ++i) objects += "{\"a\":";
    objects += "{}" + std::string(size_t(eng::Json::kMaxDepth - 1), '}');
    auto deepest = eng::Json::parseValue(objects);
    ASSERT_TRUE(deepest);
    EXPECT_TRUE((*deepest)["a"]["a"].isDict());
    ASSERT_TRUE(eng::Json::parseValue(nested(eng::Json::kMaxDepth, '[', ']')));

    // One level more, or a few hundred thousand (which overflowed the stack
    // of a recursive parse), is refused with one line and no document.
    for (int depth : {eng::Json::kMaxDepth + 1, 300000}) {
        SCOPED_TRACE(depth);
        clearLog();
        rapidjson::Document doc;
        EXPECT_FALSE(eng::Json::parse(nested(depth, '[', ']'), doc, "deep.json"));
        EXPECT_TRUE(doc.IsNull());
        ASSERT_EQ(logLines().size(), 1u);
        EXPECT_NE(logLines()[0].find("deep.json is unreadable (nested deeper than"), std::string::npos) << logLines()[0];
        std::string error;
        // read hands the reason back in a string. The extra object adds one more level around the
        // arrays.
        EXPECT_FALSE(eng::Json::read("{\"a\":" + nested(depth, '[', ']') + "}", doc, error));
        EXPECT_NE(error.find("nested deeper than 256 levels at offset"), std::string::npos) << error;
    }
    // Brackets that are never closed are refused as well.
    EXPECT_FALSE(eng::Json::parseValue(std::string(300000, '{')));
}

} // namespace
