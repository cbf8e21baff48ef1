/*
 * Turns the command line and two environment variables into the settings of one run, or into an
 * error message or a request for help. ParseLaunchOptions walks the arguments once from left to
 * right, with strict number and size parsers beneath it, and stops at the first problem. The
 * environment comes in as a function, so the default profile folder can be worked out from any
 * lookup; ProcessEnvironment supplies the one that reads the real variables.
 */
#include "frontend/LaunchOptions.h"

#include <charconv>
#include <cstdlib>
#include <limits>

namespace Frontend {

namespace {

// The whole text must be the number: from_chars takes no leading space or plus sign, and "12a"
// fails because ptr stops before last. By then out is already 12, so callers parse into a local
// and copy it only on success.
template <typename T> bool ParseNumber(const std::string& text, T& out) {
    if (text.empty()) {
        return false;
    }
    const char* first = text.data();
    const char* last = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(first, last, out);
    return ec == std::errc() && ptr == last;
}

// Splits at the first x, so "540x960x2" fails on its second half, "960x2", and "x960" on an empty
// first half. Width and height are written only when both sides pass.
bool ParseSize(const std::string& text, int& width, int& height) {
    size_t x = text.find_first_of("xX");
    if (x == std::string::npos) {
        return false;
    }
    int w = 0;
    int h = 0;
    if (!ParseNumber(text.substr(0, x), w) || !ParseNumber(text.substr(x + 1), h)) {
        return false;
    }
    constexpr int MinSide = 16;
    constexpr int MaxSide = 8192;
    if (w < MinSide || h < MinSide || w > MaxSide || h > MaxSide) {
        return false;
    }
    width = w;
    height = h;
    return true;
}

} // namespace

// A relative XDG_DATA_HOME is ignored as if it were unset, and HOME is tried next; with neither
// usable the folder is relative to the working directory.
std::string DefaultProfileDir(const EnvironmentLookup& env) {
    if (auto xdg = env("XDG_DATA_HOME"); xdg && !xdg->empty() && (*xdg)[0] == '/') {
        return *xdg + "/quillmere";
    }
    if (auto home = env("HOME"); home && !home->empty()) {
        return *home + "/.local/share/quillmere";
    }
    return "quillmere-profile";
}

LaunchParseResult ParseLaunchOptions(const std::vector<std::string>& args, const EnvironmentLookup& env,
                                     const std::string& defaultContentDir) {
    LaunchParseResult result;
    LaunchOptions& o = result.options;
    o.contentDir = defaultContentDir;
    bool profileGiven = false;

    auto fail = [&result](std::string message) {
        result.outcome = LaunchParseResult::Outcome::Error;
        result.error = std::move(message);
        return result;
    };

    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        // Help wins over whatever follows it, but a bad option before it has already failed.
        if (flag == "--help" || flag == "-h") {
            result.outcome = LaunchParseResult::Outcome::Help;
            return result;
        }
        if (flag == "--headless") {
            o.headless = true;
            continue;
        }
        const bool takesValue = flag == "--profile" || flag == "--content" || flag == "--frames" ||
                                flag == "--screenshot" || flag == "--size" || flag == "--seed";
        if (!takesValue) {
            return fail("unknown option '" + flag + "'");
        }
        if (i + 1 >= args.size()) {
            return fail("option " + flag + " needs a value");
        }
        // The next argument is the value whatever it looks like, so "--profile --headless" names a
        // folder called --headless. The increment keeps the loop from reading it again as a flag.
        const std::string& value = args[++i];
        if (flag == "--profile") {
            if (value.empty()) {
                return fail("--profile needs a folder");
            }
            o.profileDir = value;
            profileGiven = true;
        } else if (flag == "--content") {
            if (value.empty()) {
                return fail("--content needs a folder");
            }
            o.contentDir = value;
        } else if (flag == "--frames") {
            int frames = 0;
            if (!ParseNumber(value, frames) || frames < 1) {
                return fail("--frames needs a whole number of at least 1, not '" + value + "'");
            }
            o.frames = frames;
        } else if (flag == "--screenshot") {
            if (value.empty()) {
                return fail("--screenshot needs a file name");
            }
            o.screenshotFile = value;
        } else if (flag == "--size") {
            if (!ParseSize(value, o.width, o.height)) {
                return fail("--size needs WIDTHxHEIGHT, each 16 to 8192, not '" + value + "'");
            }
        } else if (flag == "--seed") {
            uint32_t seed = 0;
            if (!ParseNumber(value, seed)) {
                return fail("--seed needs a whole number from 0 to 4294967295, not '" + value + "'");
            }
            o.seed = seed;
        }
    }
    // Worked out last, so the environment is asked only when no --profile was given.
    if (!profileGiven) {
        o.profileDir = DefaultProfileDir(env);
    }
    return result;
}

std::string LaunchUsage(const std::string& programName) {
    return "Usage: " + programName +
           " [options]\n"
           "  --profile DIR      the player's data (default $XDG_DATA_HOME/quillmere,\n"
           "                     else ~/.local/share/quillmere)\n"
           "  --content DIR      the game's content folder\n"
           "  --headless         no window and no audio device\n"
           "  --frames N         run N frames, then quit\n"
           "  --screenshot FILE  write the last frame as PNG (works without a display)\n"
           "  --size WxH         window size in pixels (default 540x960)\n"
           "  --seed N           seed of the random source\n"
           "  --help             show this text\n";
}

EnvironmentLookup ProcessEnvironment() {
    return [](const std::string& name) -> std::optional<std::string> {
        const char* value = std::getenv(name.c_str());
        // A variable set to nothing comes back as an empty string, not as nullopt, which is why
        // DefaultProfileDir tests for empty too.
        if (!value) {
            return std::nullopt;
        }
        return std::string(value);
    };
}

} // namespace Frontend
