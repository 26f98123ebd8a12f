// The game's command line: every option, its value forms, and bad use.
#include "platform/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One row of the table: the arguments handed to parse_command_line and what it must return. The
// help and version rows leave expected and error_part empty because the loop below checks neither
// for them.
struct Case {
    std::vector<std::string> arguments;
    CommandLineAction action;
    PlayerOptions expected;  // compared only when the action is play
    std::string error_part;  // for bad use: a part of the message
};

// Builds the expected options by starting from a default PlayerOptions and letting a lambda change
// only the fields a row names, so every other field must still hold its default after parsing. The
// parameter is a plain function pointer, which is why every lambda in the table captures nothing.
PlayerOptions with(void (*set)(PlayerOptions&)) {
    PlayerOptions o;
    set(o);
    return o;
}

// Joins the arguments with single spaces for the failure trace; {"--data", "a"} gives "--data a",
// and an empty list gives an empty string.
std::string joined(const std::vector<std::string>& arguments) {
    std::string out;
    for (const auto& a : arguments) out += (out.empty() ? "" : " ") + a;
    return out;
}

// Each row is parsed on its own. Later options override earlier ones ("--data a --data b" keeps b,
// "--fullscreen --window" ends windowed), and a value may follow as the next argument or after
// "=", spaces included. --help beats a play option before it and a --version after it, but an
// unknown option after --help still makes bad use.
TEST(CommandLine, TableOfCases) {
    // The bad-use rows pin the numeric ranges: --scale takes 1 to 8 with nothing after the digits,
    // --scene rejects -2, and --stage rejects 99999999999. --at is accepted only alongside
    // --scene, in either order, and its value may not contain a semicolon.
    const std::vector<Case> cases = {
        {{}, CommandLineAction::play, PlayerOptions{}, ""},
        {{"--data", "some/dir"}, CommandLineAction::play, with([](PlayerOptions& o) { o.data_dir = "some/dir"; }), ""},
        {{"--data=x y"}, CommandLineAction::play, with([](PlayerOptions& o) { o.data_dir = "x y"; }), ""},
        {{"--data", "a", "--data", "b"}, CommandLineAction::play, with([](PlayerOptions& o) { o.data_dir = "b"; }), ""},
        {{"--fullscreen"}, CommandLineAction::play, with([](PlayerOptions& o) { o.fullscreen = 1; }), ""},
        {{"--window"}, CommandLineAction::play, with([](PlayerOptions& o) { o.fullscreen = 0; }), ""},
        {{"--fullscreen", "--window"}, CommandLineAction::play, with([](PlayerOptions& o) { o.fullscreen = 0; }), ""},
        {{"--scale", "2"}, CommandLineAction::play, with([](PlayerOptions& o) { o.scale = 2; }), ""},
        {{"--scale=8"}, CommandLineAction::play, with([](PlayerOptions& o) { o.scale = 8; }), ""},
        {{"--filter", "smooth"}, CommandLineAction::play, with([](PlayerOptions& o) { o.smooth = 1; }), ""},
        {{"--filter=sharp"}, CommandLineAction::play, with([](PlayerOptions& o) { o.smooth = 0; }), ""},
        {{"--mute"}, CommandLineAction::play, with([](PlayerOptions& o) { o.mute = true; }), ""},
        {{"--log", "-"}, CommandLineAction::play, with([](PlayerOptions& o) { o.log_file = "-"; }), ""},
        {{"--log", "out.txt"}, CommandLineAction::play, with([](PlayerOptions& o) { o.log_file = "out.txt"; }), ""},
        {{"--scene", "0"}, CommandLineAction::play, with([](PlayerOptions& o) { o.scene = 0; }), ""},
        {{"--stage=3"}, CommandLineAction::play, with([](PlayerOptions& o) { o.stage = 3; }), ""},
        {{"--data", "d", "--window", "--scale", "3", "--filter", "smooth", "--mute", "--log", "l", "--scene", "100",
          "--stage", "9"},
         CommandLineAction::play,
         with([](PlayerOptions& o) {
             // Every option in one parse, so no option may reset a field set by another.
             o.data_dir = "d";
             o.fullscreen = 0;
             o.scale = 3;
             o.smooth = 1;
             o.mute = true;
             o.log_file = "l";
             o.scene = 100;
             o.stage = 9;
         }),
         ""},
        {{"--watch"}, CommandLineAction::play, with([](PlayerOptions& o) { o.watch = true; }), ""},
        {{"--scene", "1", "--at", "forest"},
         CommandLineAction::play,
         with([](PlayerOptions& o) {
             o.scene = 1;
             o.at = "forest";
         }),
         ""},
        {{"--at=12", "--scene=0"},
         CommandLineAction::play,
         with([](PlayerOptions& o) {
             // The value of --at stays text even when it looks like a line number.
             o.scene = 0;
             o.at = "12";
         }),
         ""},
        {{"--help"}, CommandLineAction::help, {}, ""},
        {{"-h"}, CommandLineAction::help, {}, ""},
        {{"--mute", "--help"}, CommandLineAction::help, {}, ""},
        {{"--version"}, CommandLineAction::version, {}, ""},
        {{"--help", "--version"}, CommandLineAction::help, {}, ""},
        // bad use
        {{"--bogus"}, CommandLineAction::bad_use, {}, "unknown option \"--bogus\""},
        {{"-x"}, CommandLineAction::bad_use, {}, "unknown option"},
        {{"data"}, CommandLineAction::bad_use, {}, "unexpected argument \"data\""},
        {{"--data"}, CommandLineAction::bad_use, {}, "--data needs a folder"},
        {{"--data="}, CommandLineAction::bad_use, {}, "--data needs a folder"},
        {{"--scale"}, CommandLineAction::bad_use, {}, "--scale needs a number"},
        {{"--scale", "0"}, CommandLineAction::bad_use, {}, "from 1 to 8"},
        {{"--scale", "9"}, CommandLineAction::bad_use, {}, "found \"9\""},
        {{"--scale", "2x"}, CommandLineAction::bad_use, {}, "found \"2x\""},
        {{"--scale", "-1"}, CommandLineAction::bad_use, {}, "from 1 to 8"},
        {{"--filter", "blurry"}, CommandLineAction::bad_use, {}, "sharp or smooth"},
        {{"--log"}, CommandLineAction::bad_use, {}, "--log needs a file"},
        {{"--scene", "-2"}, CommandLineAction::bad_use, {}, "--scene needs a whole number"},
        {{"--stage", "99999999999"}, CommandLineAction::bad_use, {}, "--stage needs a whole number"},
        {{"--mute=yes"}, CommandLineAction::bad_use, {}, "--mute takes no value"},
        {{"--help", "--bogus"}, CommandLineAction::bad_use, {}, "unknown option"},
        {{"--at", "x"}, CommandLineAction::bad_use, {}, "--at needs --scene N"},
        {{"--scene", "0", "--at"}, CommandLineAction::bad_use, {}, "--at needs a line number or a label"},
        {{"--scene", "0", "--at", "a;b"}, CommandLineAction::bad_use, {}, "found \"a;b\""},
        {{"--watch=1"}, CommandLineAction::bad_use, {}, "--watch takes no value"},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE tags any failure with the joined arguments, so the failing row can be found
        // without an index.
        SCOPED_TRACE(joined(c.arguments));
        const CommandLine result = parse_command_line(c.arguments);
        EXPECT_EQ(result.action, c.action);
        if (c.action == CommandLineAction::bad_use) {
            // Only a fragment of the message is required, so the wording around it can change
            // without breaking a row; the full message is printed on failure.
            EXPECT_NE(result.error.find(c.error_part), std::string::npos) << result.error;
        } else if (c.action == CommandLineAction::play) {
            // Every field is compared, including the ones a row leaves at their defaults, so an
            // option that also changes some unrelated field is caught.
            EXPECT_EQ(result.options.data_dir, c.expected.data_dir);
            EXPECT_EQ(result.options.fullscreen, c.expected.fullscreen);
            EXPECT_EQ(result.options.scale, c.expected.scale);
            EXPECT_EQ(result.options.smooth, c.expected.smooth);
            EXPECT_EQ(result.options.mute, c.expected.mute);
            EXPECT_EQ(result.options.log_file, c.expected.log_file);
            EXPECT_EQ(result.options.scene, c.expected.scene);
            EXPECT_EQ(result.options.stage, c.expected.stage);
            EXPECT_EQ(result.options.watch, c.expected.watch);
            EXPECT_EQ(result.options.at, c.expected.at);
        }
    }
}

// Only presence as a substring is checked, so the order and wording of the usage text are free,
// and the short -h is not required to appear.
TEST(CommandLine, UsageNamesEveryOption) {
    const std::string usage = command_line_usage();
    for (const char* option : {"--data", "--fullscreen", "--window", "--scale", "--filter", "--mute", "--log",
                               "--scene", "--stage", "--at", "--watch", "--help", "--version"}) {
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    }
}

}  // namespace
