/*
 * Checks how command line words and environment variables turn into launch options. The parser
 * receives the environment as a lookup function and the default content folder as an argument, so
 * the tests do not depend on the machine they run on. A result is Run, Help or Error: the options
 * are examined only after Run, and an Error must carry a reason.
 */
#include "frontend/LaunchOptions.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using Frontend::LaunchParseResult;
using Outcome = Frontend::LaunchParseResult::Outcome;

// The lookup holds its own copy of the map, so it stays valid after this call returns. A missing
// variable gives nullopt, which keeps it distinct from one that is set but empty.
Frontend::EnvironmentLookup Env(std::map<std::string, std::string> vars) {
    return [vars](const std::string& name) -> std::optional<std::string> {
        auto it = vars.find(name);
        if (it == vars.end()) {
            return std::nullopt;
        }
        return it->second;
    };
}

// The words do not include the program name. HOME is the only variable set, so the default profile
// path is predictable.
LaunchParseResult Parse(std::vector<std::string> args) {
    return Frontend::ParseLaunchOptions(args, Env({{"HOME", "/home/p"}}), "/content");
}

TEST(LaunchOptions, NoFlagsGiveTheDefaults) {
    auto r = Parse({});
    ASSERT_EQ(r.outcome, Outcome::Run);
    EXPECT_EQ(r.options.profileDir, "/home/p/.local/share/quillmere");
    EXPECT_EQ(r.options.contentDir, "/content");
    EXPECT_FALSE(r.options.headless);
    // Zero means that no frame count was given; as an explicit flag value it is refused.
    EXPECT_EQ(r.options.frames, 0);
    EXPECT_EQ(r.options.width, 540);
    EXPECT_EQ(r.options.height, 960);
    // An optional keeps an absent seed apart from a seed of 0.
    EXPECT_FALSE(r.options.seed.has_value());
    EXPECT_TRUE(r.options.screenshotFile.empty());
}

TEST(LaunchOptions, EveryFlagSetsItsOption) {
    auto r = Parse({"--profile", "/tmp/p1", "--content", "/c", "--headless", "--frames", "120", "--screenshot",
                    "out.png", "--size", "720x1280", "--seed", "4294967295"});
    ASSERT_EQ(r.outcome, Outcome::Run) << r.error;
    EXPECT_EQ(r.options.profileDir, "/tmp/p1");
    EXPECT_EQ(r.options.contentDir, "/c");
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.frames, 120);
    EXPECT_EQ(r.options.screenshotFile, "out.png");
    EXPECT_EQ(r.options.width, 720);
    EXPECT_EQ(r.options.height, 1280);
    ASSERT_TRUE(r.options.seed.has_value());
    // This is the largest 32-bit unsigned value, which would not fit a signed int. One more is
    // refused in the list of bad lines.
    EXPECT_EQ(*r.options.seed, 4294967295u);
}

TEST(LaunchOptions, ProfileDefaultFollowsXdgDataHomeOnlyWhenAbsolute) {
    struct Case {
        std::map<std::string, std::string> env;
        std::string expected;
    };
    // An absolute data folder gets the game's name appended directly. A relative or empty one is
    // treated as if it were unset, and the path is built from HOME instead.
    const Case cases[] = {
        {{{"XDG_DATA_HOME", "/x/data"}, {"HOME", "/home/p"}}, "/x/data/quillmere"},
        {{{"XDG_DATA_HOME", "relative"}, {"HOME", "/home/p"}}, "/home/p/.local/share/quillmere"},
        {{{"XDG_DATA_HOME", ""}, {"HOME", "/home/p"}}, "/home/p/.local/share/quillmere"},
        {{{"HOME", "/home/q"}}, "/home/q/.local/share/quillmere"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        auto r = Frontend::ParseLaunchOptions({}, Env(c.env), "/content");
        ASSERT_EQ(r.outcome, Outcome::Run);
        EXPECT_EQ(r.options.profileDir, c.expected);
    }
}

TEST(LaunchOptions, BadCommandLinesAreRefusedWithAReason) {
    // Covers unknown flags, stray words, missing or empty values, trailing text and numbers out of
    // range. A seed of -1 must be refused and not wrap round to 4294967295, and sizes have both a
    // lower and an upper bound.
    const std::vector<std::vector<std::string>> bad = {
        {"--unknown"},
        {"headless"},
        {"--frames"},
        {"--frames", "0"},
        {"--frames", "-3"},
        {"--frames", "12x"},
        {"--frames", "99999999999"},
        {"--size", "540"},
        {"--size", "540x"},
        {"--size", "x960"},
        {"--size", "8x8"},
        {"--size", "540x99999"},
        {"--size", "-540x960"},
        {"--seed", "abc"},
        {"--seed", "-1"},
        {"--seed", "4294967296"},
        {"--profile", ""},
        {"--profile"},
        {"--screenshot"},
        {"--screenshot", ""},
        {"--content", ""},
    };
    for (const auto& args : bad) {
        // The joined words label a failure with the command line that caused it.
        std::string joined;
        for (const auto& a : args) {
            joined += a + " ";
        }
        SCOPED_TRACE(joined);
        auto r = Parse(args);
        EXPECT_EQ(r.outcome, Outcome::Error);
        EXPECT_FALSE(r.error.empty());
    }
}

TEST(LaunchOptions, HelpWinsAndUsageNamesEveryFlag) {
    // Help is found even after another valid flag, and it replaces the Run outcome.
    EXPECT_EQ(Parse({"--headless", "--help"}).outcome, Outcome::Help);
    EXPECT_EQ(Parse({"-h"}).outcome, Outcome::Help);
    std::string usage = Frontend::LaunchUsage("quillmere");
    // A new flag has to be added to this list by hand for its place in the usage text to be
    // checked.
    for (const char* flag : {"--profile", "--content", "--headless", "--frames", "--screenshot", "--size", "--seed"}) {
        EXPECT_NE(usage.find(flag), std::string::npos) << flag;
    }
}

} // namespace
