/*
 * Checks how the host's settings are read from JSON text and from host.json in the data folder.
 * The parser overwrites the members it can use, leaves the others at their values and reports
 * trouble through an error string, while load() turns a missing or broken file into the defaults.
 */
#include "EngineTest.h"
#include "engine/Files.h"
#include "host/HostSettings.h"

using host::HostSettings;

namespace {

TEST(HostSettingsTest, ReadsWhatTheFileGivesAndKeepsTheRest) {
    HostSettings s;
    std::string error;
    EXPECT_TRUE(s.readJson(R"({"videoAnswer":"none","videoSeconds":0.5,"playerId":"77","loginSucceeds":false,
                              "storePageLink":"https://example.org/app"})",
                           error))
        << error;
    EXPECT_EQ(s.videoAnswer, HostSettings::VideoAnswer::None);
    EXPECT_DOUBLE_EQ(s.videoSeconds, 0.5);
    EXPECT_EQ(s.playerId, "77");
    EXPECT_FALSE(s.loginSucceeds);
    EXPECT_EQ(s.storePageLink, "https://example.org/app");
    EXPECT_EQ(s.playerName, "Player");
    EXPECT_TRUE(s.videoAvailable);
}

// Each bad text must fail, name the culprit in the error and leave the compared members at their
// defaults. The id cases cover a non-digit and 22 digits, more than a 64-bit integer can hold.
TEST(HostSettingsTest, AWrongValueIsReportedAndLeftAsItWas) {
    struct Case {
        const char* json;
        const char* complaint;
    };
    const Case cases[] = {
        {R"({"videoAnswer":"maybe"})", "videoAnswer"},
        {R"({"videoSeconds":-1})", "videoSeconds"},
        {R"({"videoAvailable":"yes"})", "videoAvailable"},
        {R"({"playerId":"12ab"})", "playerId"},
        {R"({"playerId":"1234567890123456789012"})", "playerId"},
        {R"({"playerName":3})", "playerName"},
        {R"([1,2])", "not a JSON object"},
        {R"({"videoSeconds":)", "bad JSON"},
    };
    for (const auto& c : cases) {
        HostSettings s;
        std::string error;
        EXPECT_FALSE(s.readJson(c.json, error)) << c.json;
        EXPECT_NE(error.find(c.complaint), std::string::npos) << c.json << ": " << error;
        // An untouched object supplies the expected defaults, so the test need not repeat them.
        HostSettings d;
        EXPECT_EQ(s.videoAnswer, d.videoAnswer);
        EXPECT_EQ(s.videoSeconds, d.videoSeconds);
        EXPECT_EQ(s.playerId, d.playerId);
        EXPECT_EQ(s.playerName, d.playerName);
    }
    // The good values of a file with one bad value still apply.
    HostSettings s;
    std::string error;
    // The return value is ignored here because "videoSeconds" makes it false; what counts is that
    // "playerName" is applied all the same.
    s.readJson(R"({"videoSeconds":"long","playerName":"Ann"})", error);
    EXPECT_EQ(s.playerName, "Ann");
}

TEST(HostSettingsTest, ThePictureEndpointTakesTheIdWithoutFormatting) {
    HostSettings s;
    EXPECT_EQ(s.profilePictureFor(1234567890123LL), "https://graph.facebook.com/1234567890123/picture?type=square");
    // The %s and %n must come out untouched, which shows that the address is not used as a printf
    // format. Both {id} marks are replaced.
    s.profilePictureUrl = "http://pics/%s/%n/{id}/{id}";
    EXPECT_EQ(s.profilePictureFor(5), "http://pics/%s/%n/5/5");
}

// Loading needs a writable folder and the captured log, which the plain TEST cases above do
// without.
class HostSettingsFileTest : public test::EngineTest {};

TEST_F(HostSettingsFileTest, LoadsTheDataFoldersFileAndABrokenOneGivesTheDefaults) {
    std::string dir = eng::Files::instance().getWritablePath();
    EXPECT_EQ(HostSettings::load(dir).videoSeconds, 2.0);  // no file
    ASSERT_TRUE(eng::Files::writeAtomically(dir + "host.json", R"({"videoSeconds":4})"));
    EXPECT_EQ(HostSettings::load(dir).videoSeconds, 4.0);
    ASSERT_TRUE(eng::Files::writeAtomically(dir + "host.json", "{oops"));
    // Gives 2.0 and not the 4.0 loaded just before, so a load starts from the defaults and not
    // from the last good result.
    EXPECT_EQ(HostSettings::load(dir).videoSeconds, 2.0);
    EXPECT_TRUE(logged("host.json: bad JSON"));
    // Nesting that overflowed the stack of a recursive parse.
    ASSERT_TRUE(eng::Files::writeAtomically(dir + "host.json", "{\"videoSeconds\": 4, \"x\": " + std::string(300000, '[') + std::string(300000, ']') + "}"));
    // The good "videoSeconds" comes first in the text but is not applied: too deep a nesting
    // rejects the file as a whole.
    EXPECT_EQ(HostSettings::load(dir).videoSeconds, 2.0);
    EXPECT_TRUE(logged("host.json: nested deeper than"));
}

} // namespace
