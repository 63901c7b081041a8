#include "HostFixture.h"
#include "engine/Files.h"
#include <fstream>
#include <rapidjson/document.h>

using host::HostSettings;
using host::JavaValue;

namespace {

class DesktopSdkTest : public test::HostTest {
protected:
    // Splits on newlines, so the size of the result is the number of records in a JSON-lines file.
    // A file that cannot be opened gives an empty vector.
    std::vector<std::string> fileLines(const std::string& path) {
        std::ifstream in(path);
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }
};

// Shows that calls are tallied by method and argument: two calls with 2 and one with 3 make
// count("showInters", 2) equal 2 and count("showInters") equal 3.
TEST_F(DesktopSdkTest, AdsAreCountedByMethodAndIdAndTheChecksAnswerFromTheSettings) {
    sdkCall("showInters", "(I)V", {2});
    sdkCall("showInters", "(I)V", {2});
    sdkCall("showInters", "(I)V", {3});
    sdkCall("loadInters", "(I)V", {1});
    sdkCall("showNative", "(I)V", {5});
    sdkCall("showBanner", "(I)V", {0});
    EXPECT_EQ(sdk().count("showInters", 2), 2);
    EXPECT_EQ(sdk().count("showInters"), 3);
    EXPECT_EQ(sdk().count("loadInters", 1), 1);
    EXPECT_EQ(sdk().count("showNative", 5), 1);
    EXPECT_EQ(sdk().count("hideNative"), 0);
    EXPECT_TRUE(sdk().bannerShown());
    sdkCall("hideBanner", "(I)V", {0});
    EXPECT_FALSE(sdk().bannerShown());
    EXPECT_TRUE(logged("showInters(2)"));

    // The default passed in is the opposite of the expected answer, here and in the checks below,
    // so a pass proves that the method answered. A missing method would have handed the default
    // back.
    EXPECT_TRUE(java().callBool(host::kSdkClass, "hasVideo", "(I)Z", false, {1}));
    EXPECT_FALSE(java().callBool(host::kSdkClass, "hasNative", "(I)Z", true, {2}));
    EXPECT_EQ(java().callInt(host::kSdkClass, "getValue", "(I)I", 7, {1}), 0);
    settings.videoAvailable = false;
    settings.nativeAvailable = true;
    install();
    EXPECT_FALSE(java().callBool(host::kSdkClass, "hasVideo", "(I)Z", true, {1}));
    EXPECT_TRUE(java().callBool(host::kSdkClass, "hasNative", "(I)Z", false, {2}));
}

// The answer is a pair of result and requested type: {1, 12} for success, {0, 12} for failure.
// With None the video still ends after its two seconds, but no callback arrives.
TEST_F(DesktopSdkTest, ARewardedVideoAnswersWhenItHasPlayedOnTheEngineClock) {
    struct Case {
        HostSettings::VideoAnswer answer;
        std::vector<std::pair<int, int>> expected;
    };
    const Case cases[] = {
        {HostSettings::VideoAnswer::Success, {{1, 12}}},
        {HostSettings::VideoAnswer::Failure, {{0, 12}}},
        {HostSettings::VideoAnswer::None, {}},
    };
    for (const auto& c : cases) {
        settings.videoAnswer = c.answer;
        install();
        // The receivers outlive a reinstall, so the previous case's answer has to be removed by
        // hand.
        videos.clear();
        sdkCall("showVideo", "(I)V", {12});
        ASSERT_TRUE(sdk().video().has_value());
        EXPECT_EQ(sdk().video()->type, 12);
        // Stops just short of the default length: 2.0 - 1.9 leaves 0.1 seconds. The tolerance
        // leaves room for the clock moving in steps.
        seconds(1.9);
        EXPECT_TRUE(videos.empty());
        EXPECT_NEAR(sdk().videoSecondsLeft(), 0.1, 0.02);
        seconds(0.1);
        EXPECT_EQ(videos, c.expected) << HostSettings::videoAnswerName(c.answer);
        // Checked for the None case too: a video without an answer must still finish, or it would
        // block later requests.
        EXPECT_FALSE(sdk().video().has_value());
        seconds(3);
        EXPECT_EQ(videos, c.expected) << "answers once";
    }
}

// A request made while a video plays neither replaces it nor is queued: type 7 gets no answer even
// in the three seconds after the skip.
TEST_F(DesktopSdkTest, ASkippedVideoEndsAtOnceAsNotWatchedAndASecondRequestWaits) {
    sdkCall("showVideo", "(I)V", {3});
    seconds(0.5);
    sdkCall("showVideo", "(I)V", {7});  // the first one still plays
    EXPECT_EQ(sdk().video()->type, 3);
    EXPECT_TRUE(logged("while video 3 plays"));
    sdk().skipVideo();
    // The clock has not moved since skipVideo(), so the answer was delivered inside that call,
    // with result 0 for not watched.
    EXPECT_EQ(videos, (std::vector<std::pair<int, int>>{{0, 3}}));
    seconds(3);
    EXPECT_EQ(videos.size(), 1u);

    // Shows that the length comes from the settings: a quarter of a second is enough for the
    // answer here.
    settings.videoSeconds = 0.25;
    install();
    sdkCall("showVideo", "(I)V", {7});
    seconds(0.25);
    EXPECT_EQ(videos.back(), std::make_pair(1, 7));
}

// Checks both records of an event: the list in memory, with typed arguments, and the file with one
// JSON object per line.
TEST_F(DesktopSdkTest, AnalyticsAreKeptAndAppendedAsJsonLines) {
    sdkCall("UMStartLevel", "(Ljava/lang/String;)V", {"12"});
    sdkCall("UMUserAgent", "(Ljava/lang/String;Ljava/lang/String;)V", {"bonus", "back_to_game"});
    sdkCall("FirebaselogEvent", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
            {"level_up", "say \"hi\"\n", "3", ""});
    sdkCall("dataPoint", "(Ljava/lang/String;II)V", {"x", 1, 2});
    ASSERT_EQ(sdk().analytics().size(), 4u);
    EXPECT_EQ(sdk().analytics()[1].method, "UMUserAgent");
    EXPECT_EQ(sdk().analytics()[1].args, (std::vector<JavaValue>{"bonus", "back_to_game"}));

    auto lines = fileLines(dataDir + "analytics.jsonl");
    // One argument holds a quote and a newline. Written raw, that newline would split its record
    // and give five lines instead of four.
    ASSERT_EQ(lines.size(), 4u);
    rapidjson::Document d;
    ASSERT_FALSE(d.Parse(lines[2].c_str()).HasParseError()) << lines[2];
    EXPECT_STREQ(d["event"].GetString(), "FirebaselogEvent");
    EXPECT_STREQ(d["time"].GetString(), "2026-03-10 12:00:00");
    // Parsing gives back the original text, so the escaping loses nothing.
    EXPECT_STREQ(d["args"][1].GetString(), "say \"hi\"\n");
    ASSERT_FALSE(d.Parse(lines[3].c_str()).HasParseError());
    // Integer arguments stay JSON numbers; GetInt() would not accept a quoted "2".
    EXPECT_EQ(d["args"][2].GetInt(), 2);

    // A later run appends to the same file.
    install();
    sdkCall("UMFailLevel", "(Ljava/lang/String;)V", {"12"});
    EXPECT_EQ(fileLines(dataDir + "analytics.jsonl").size(), 5u);
}

// The date code is year * 1000 + day of the year. 10 March 2026 is day 31 + 28 + 10 = 69, which
// gives 2026069.
TEST_F(DesktopSdkTest, TheNetworkDateIsTodaysDateCodeAShortWhileLater) {
    sdkCall("getDate", "()V");
    // The answer must not arrive inside the call itself; it comes once the engine clock moves.
    EXPECT_TRUE(dates.empty());
    seconds(0.5);
    EXPECT_EQ(dates, std::vector<int64_t>{2026069});

    // The last day of a leap year is day 366, so the code is 2024366, the highest day number the
    // format has to hold.
    setWallClock(2024, 12, 31);
    sdkCall("getDate", "()V");
    sdkCall("getDate", "()V");  // each request gets its answer
    seconds(0.5);
    EXPECT_EQ(dates, (std::vector<int64_t>{2026069, 2024366, 2024366}));

    settings.networkAvailable = false;
    install();
    sdkCall("getDate", "()V");
    seconds(0.5);
    // Without a network the request is still answered, with -200 in place of a date code.
    EXPECT_EQ(dates.back(), -200);
}

// Event 10087 with no text means that there is no copy, and 10086 carries the copy as JSON. Saving
// gives no answer of its own: social grows by one for each firebaseGetDate.
TEST_F(DesktopSdkTest, TheCloudCopyIsSavedInAFileAndAnsweredThroughThePlugin) {
    sdkCall("firebaseGetDate", "()V");
    seconds(0.5);
    ASSERT_EQ(social.size(), 1u);
    EXPECT_EQ(social[0], (SocialAnswer{10087, std::nullopt}));

    const char* kBoosters = "outprop1:%d,outprop2:%d,outprop3:%d,prop1:%d,prop2:%d,prop3:%d";
    char text[128];
    // Fills in outprop1:1, outprop2:0, outprop3:2, prop1:3, prop2:-1, prop3:0. The zero and the
    // negative count must both survive the trip, and the empty last argument of the save adds no
    // "extra" member.
    std::snprintf(text, sizeof text, kBoosters, 1, 0, 2, 3, -1, 0);
    sdkCall("firebaseSaveDate", "(IILjava/lang/String;Ljava/lang/String;)V", {12, 340, text, ""});
    sdkCall("firebaseGetDate", "()V");
    seconds(0.5);
    ASSERT_EQ(social.size(), 2u);
    EXPECT_EQ(social[1].event, 10086);
    EXPECT_EQ(*social[1].param,
              "{\"level\":12,\"coin\":340,\"proplist\":{\"outprop1\":1,\"outprop2\":0,\"outprop3\":2,"
              "\"prop1\":3,\"prop2\":-1,\"prop3\":0}}");

    // A second save replaces the first; nothing but the file is left behind.
    sdkCall("firebaseSaveDate", "(IILjava/lang/String;Ljava/lang/String;)V", {13, 5, text, ""});
    EXPECT_FALSE(eng::Files::fileExists(sdk().cloudPath() + ".tmp"));
    sdkCall("firebaseGetDate", "()V");
    seconds(0.5);
    EXPECT_NE(social[2].param->find("\"level\":13,\"coin\":5"), std::string::npos);
}

TEST_F(DesktopSdkTest, BoosterEntriesThatAreNotCountsAreLeftOutOfTheCopy) {
    // One good entry among three bad ones: x is not a number, bogus is not a known name, and
    // 99999999999 does not fit a 32-bit int. The good one is kept rather than the whole list being
    // refused.
    EXPECT_EQ(host::DesktopSdk::cloudJson(3, 9, "outprop1:2,prop1:x,bogus:4,prop3:99999999999", ""),
              "{\"level\":3,\"coin\":9,\"proplist\":{\"outprop1\":2}}");
    EXPECT_TRUE(logged("'prop1:x' is not a booster count"));
    EXPECT_TRUE(logged("'bogus:4'"));
    // An empty booster list leaves out "proplist" altogether, and a non-empty last argument
    // appears as "extra".
    EXPECT_EQ(host::DesktopSdk::cloudJson(1, 0, "", "note"), "{\"level\":1,\"coin\":0,\"extra\":\"note\"}");
}

TEST_F(DesktopSdkTest, AnUnreadableCloudFileAnswersThatThereIsNoCopy) {
    // The second is nested deep enough to overflow a recursive parse or writer.
    for (std::string text : {std::string("{\"level\":"), "{\"level\": 3, \"x\": " + std::string(300000, '[') + std::string(300000, ']') + "}"}) {
        // Writes straight to the cloud file, past firebaseSaveDate, since a save would produce
        // valid JSON.
        ASSERT_TRUE(eng::Files::writeAtomically(sdk().cloudPath(), text));
        social.clear();
        clearLog();
        sdkCall("firebaseGetDate", "()V");
        seconds(0.5);
        ASSERT_EQ(social.size(), 1u);
        EXPECT_EQ(social[0].event, 10087);
        EXPECT_TRUE(logged("cannot be read"));
    }
    // The log is cleared at the start of each pass, so this line can only come from the deeply
    // nested text.
    EXPECT_TRUE(logged("nested deeper than"));
}

TEST_F(DesktopSdkTest, PendingAnswersAreDroppedWhenTheHostIsRemoved) {
    sdkCall("showVideo", "(I)V", {1});
    sdkCall("getDate", "()V");
    host::Host::instance().uninstall();
    // Longer than both the two-second video and the date delay, so an answer that was still
    // scheduled would have arrived by now.
    seconds(3);
    EXPECT_TRUE(videos.empty());
    EXPECT_TRUE(dates.empty());
}

} // namespace
