/*
 * Turns argument lists into Options values and checks the fields, or the message when a list is
 * refused. The tests go through one small helper around parseOptions(), which returns no value on
 * an error and puts the reason in a string. Options come from a table the program can extend:
 * addOption() has to be called before the parse that uses the new name, and usage() lists the
 * added entries too.
 */
#include "desktop/Options.h"
#include <gtest/gtest.h>

using desktop::Options;
using desktop::parseOptions;

namespace {

// The message is copied out only for callers that ask for it, so tests of good options can leave
// the second argument out.
std::optional<Options> parse(std::vector<std::string> args, std::string* error = nullptr) {
    std::string e;
    auto o = parseOptions(args, e);
    if (error) *error = e;
    return o;
}

// Values may follow as the next argument or after '=', as in --login=failure.
TEST(OptionsTest, TheProgramsOwnOptionsAreRead) {
    auto o = parse({"--headless", "--seconds", "2.5", "--seed", "42", "--data-dir", "/tmp/d", "--res", "r",
                    "--screenshot", "out.png", "--size", "360x640", "--clock", "2026-03-10 08:30:00", "--video",
                    "none", "--login=failure", "--player-id", "77", "--test-scene"});
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->seconds, 2.5);
    EXPECT_EQ(o->seed, 42u);
    EXPECT_EQ(o->dataDir, "/tmp/d");
    EXPECT_EQ(o->resDir, "r");
    EXPECT_EQ(o->screenshot, "out.png");
    EXPECT_EQ(o->width, 360);
    EXPECT_EQ(o->height, 640);
    ASSERT_TRUE(o->clock);
    // tm_year counts from 1900, so 2026 is 126.
    EXPECT_EQ(o->clock->tm_year, 126);
    EXPECT_EQ(o->clock->tm_hour, 8);
    EXPECT_EQ(o->clock->tm_min, 30);
    EXPECT_EQ(o->video, host::HostSettings::VideoAnswer::None);
    EXPECT_EQ(o->loginSucceeds, false);
    EXPECT_EQ(o->playerId, "77");
    EXPECT_TRUE(o->testScene);

    // No arguments at all is a valid command line. Seconds and seed then stay unset, which a
    // caller can tell from a value of 0.
    auto d = parse({});
    ASSERT_TRUE(d);
    EXPECT_FALSE(d->headless);
    EXPECT_FALSE(d->seconds);
    EXPECT_FALSE(d->seed);
    EXPECT_TRUE(parse({"-h"})->help);
}

TEST(OptionsTest, BadOptionsSayWhatIsWrong) {
    // `says` is a part of the message, so the wording around it can change without breaking the
    // row.
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    // Several rows look almost right: "nan" can be read as a floating-point number, "12x" starts
    // with digits, "4x4" has the form of a size, and month 13 has the form of a date. An empty
    // --data-dir is refused even though a value was given.
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--seconds"}, "--seconds needs a value"},
        {{"--seconds", "soon"}, "not 'soon'"},
        {{"--seconds", "-1"}, "--seconds needs a number"},
        {{"--seconds", "nan"}, "--seconds needs a number"},
        {{"--seed", "-3"}, "--seed needs a whole number"},
        {{"--seed", "12x"}, "--seed needs a whole number"},
        {{"--size", "450"}, "--size needs a size"},
        {{"--size", "4x4"}, "--size needs a size"},
        {{"--size", "450x800x2"}, "--size needs a size"},
        {{"--clock", "2026-13-01"}, "--clock needs a date"},
        {{"--clock", "yesterday"}, "--clock needs a date"},
        {{"--video", "maybe"}, "--video needs success, failure or none"},
        {{"--login", "perhaps"}, "--login needs success or failure"},
        {{"--player-id", "abc"}, "--player-id needs a decimal number"},
        {{"--headless=yes"}, "takes no value"},
        {{"--data-dir", ""}, "--data-dir needs a folder"},
    };
    // The checks do not stop the loop, so every row is tried and a failing one is named by its
    // option.
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(parse(c.args, &error)) << c.args[0];
        EXPECT_NE(error.find(c.says), std::string::npos) << c.args[0] << ": " << error;
    }
}

TEST(OptionsTest, LaterOptionsCanBeAddedWithOrWithoutAHandler) {
    // Without a handler, the value is kept in `extra` under the option's name, for whoever added
    // the option to read later.
    desktop::addOption({"--level", "N", "start level N", nullptr});
    int moves = 0;
    // With a handler, the value goes to it and not into `extra`. Returning false refuses the
    // command line, and the text put in `e` becomes the error unchanged.
    desktop::addOption({"--moves", "LIST", "play these moves", [&](Options&, const std::string& v, std::string& e) {
                            if (v.empty()) {
                                e = "--moves needs moves";
                                return false;
                            }
                            moves = int(v.size());
                            return true;
                        }});
    // An empty value name makes this a plain switch: it takes no argument, and its presence is
    // recorded as an empty string in `extra`.
    desktop::addOption({"--dump-json", "", "print the board", nullptr});
    auto o = parse({"--headless", "--level", "12", "--moves", "ab;cd", "--dump-json"});
    ASSERT_TRUE(o);
    EXPECT_EQ(o->extra.at("--level"), "12");
    EXPECT_EQ(o->extra.at("--dump-json"), "");
    EXPECT_EQ(o->extra.count("--moves"), 0u);
    // The handler stored the length of "ab;cd", 5, which proves it got the value whole.
    EXPECT_EQ(moves, 5);
    std::string error;
    EXPECT_FALSE(parse({"--moves", ""}, &error));
    EXPECT_EQ(error, "--moves needs moves");
    EXPECT_NE(desktop::usage().find("--level N"), std::string::npos);
    EXPECT_NE(desktop::usage().find("start level N"), std::string::npos);
}

} // namespace
