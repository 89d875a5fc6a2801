// Command-line parsing and help.

#include "engine/LaunchOptions.h"

#include <gtest/gtest.h>

#include <vector>

using engine::LaunchOptions;

namespace {
// Runs argument lists through LaunchOptions::parse and checks the filled fields or the error text.
// A helper puts a program name in front, as argv has it, so a test lists just the arguments after
// it. Options can also be registered at run time on the class itself, after which parsing, value
// lookup and the help text have to know them.
bool parse(std::vector<const char*> args, LaunchOptions& options, std::string& error) {
    args.insert(args.begin(), "quillory");
    return LaunchOptions::parse(int(args.size()), args.data(), options, error);
}
} // namespace

TEST(LaunchOptionsTest, GoodCommandLines) {
    LaunchOptions options;
    std::string error;
    // --window-scale=0.5 carries its value behind an equals sign while the other values are
    // separate arguments, so one call covers both spellings. The lone - after --script has to be
    // taken as a value, not as an option.
    ASSERT_TRUE(parse({"--headless", "--frame", "540x960", "--platform", "ios", "--window-scale=0.5",
                       "--writable", "/tmp/w", "--resources", "res", "--scene", "TrophyScene", "--script",
                       "-", "--frame-stats", "/tmp/stats.txt"},
                      options, error))
        << error;
    EXPECT_TRUE(options.headless);
    EXPECT_EQ(options.frameWidth, 540);
    EXPECT_EQ(options.frameHeight, 960);
    EXPECT_EQ(options.platform, "ios");
    EXPECT_FLOAT_EQ(options.windowScale, 0.5f);
    EXPECT_EQ(options.writableDir, "/tmp/w");
    EXPECT_EQ(options.resourcesDir, "res");
    EXPECT_EQ(options.sceneName, "TrophyScene");
    EXPECT_EQ(options.scriptPath, "-");
    EXPECT_EQ(options.frameStatsPath, "/tmp/stats.txt");

    LaunchOptions defaults;
    ASSERT_TRUE(parse({}, defaults, error));
    EXPECT_FALSE(defaults.headless);
    EXPECT_EQ(defaults.frameWidth, 1080);
    EXPECT_EQ(defaults.frameHeight, 1920);
    EXPECT_EQ(defaults.platform, "desktop");
}

TEST(LaunchOptionsTest, BadCommandLinesAreRefusedWithAReason) {
    // Among the rows, 12x34x is a good size with text left over, --headless=yes gives a value to a
    // flag, and stray is no option at all.
    const std::vector<std::vector<const char*>> bad = {
        {"--bogus"},
        {"--frame"},
        {"--frame", "1080"},
        {"--frame", "0x0"},
        {"--frame", "12x34x"},
        {"--platform", "wii"},
        {"--window-scale", "x"},
        {"--scene", ""},
        {"--frame-stats"},
        {"--headless=yes"},
        {"stray"},
    };
    for (const auto& args : bad) {
        // Fresh for each row, so a message left by an earlier row cannot satisfy the check for a
        // reason.
        LaunchOptions options;
        std::string error;
        EXPECT_FALSE(parse(args, options, error)) << args[0];
        EXPECT_FALSE(error.empty());
    }
}

TEST(LaunchOptionsTest, HelpListsEveryOption) {
    const std::string help = LaunchOptions::helpText();
    for (const char* option : {"--headless", "--frame", "--platform", "--window-scale", "--writable",
                               "--resources", "--scene", "--script", "--frame-stats", "--help"}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
}

// A program's own option: parsed beside the engine's, its check's reason given back, listed in
// the help; not given, it has no value.
TEST(LaunchOptionsTest, AnAddedOptionIsParsedCheckedAndListed) {
    // The check returns an empty string to accept a value, and otherwise the reason that parse
    // hands back as its error.
    LaunchOptions::addOption(
        {"--colour", "NAME", "the colour of the test's choice", [](const std::string& value) -> std::string {
             return value == "red" || value == "blue" ? "" : "bad colour '" + value + "'";
         }});
    LaunchOptions options;
    std::string error;
    ASSERT_TRUE(parse({"--headless", "--colour", "red"}, options, error)) << error;
    EXPECT_EQ(options.valueOf("--colour"), "red");
    EXPECT_TRUE(options.headless);
    // The same object is parsed into again, so blue has to replace red.
    ASSERT_TRUE(parse({"--colour=blue"}, options, error)) << error;
    EXPECT_EQ(options.valueOf("--colour"), "blue");
    EXPECT_FALSE(parse({"--colour", "green"}, options, error));
    EXPECT_EQ(error, "bad colour 'green'");
    EXPECT_FALSE(parse({"--colour"}, options, error));
    // A new object is needed here, since the one above has already been given a colour.
    LaunchOptions none;
    ASSERT_TRUE(parse({}, none, error));
    EXPECT_EQ(none.valueOf("--colour"), "");
    EXPECT_NE(LaunchOptions::helpText().find("--colour NAME"), std::string::npos);
}
