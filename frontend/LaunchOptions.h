#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Frontend {

// What the command line asks of one run of the game.
struct LaunchOptions {
    std::string profileDir;     // the player's data
    std::string contentDir;     // the content root
    bool headless = false;      // no window, no audio device
    int frames = 0;             // > 0: run this many frames, then quit cleanly
    std::string screenshotFile; // write the last frame here as PNG
    int width = 540;            // window (or off-screen target) size in pixels
    int height = 960;
    std::optional<uint32_t> seed; // seeds the process-wide random source
};

struct LaunchParseResult {
    enum class Outcome { Run, Help, Error };
    Outcome outcome = Outcome::Run;
    LaunchOptions options;
    std::string error; // for Error: what was wrong, one line
};

// Reads an environment variable; answers an empty optional when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(const std::string&)>;

// The default profile folder: $XDG_DATA_HOME/quillmere when that is an absolute path, else
// $HOME/.local/share/quillmere, else a folder beside the working directory.
std::string DefaultProfileDir(const EnvironmentLookup& env);

// Parses the arguments after the program name. `env` supplies the defaults that come from the environment.
LaunchParseResult ParseLaunchOptions(const std::vector<std::string>& args, const EnvironmentLookup& env,
                                     const std::string& defaultContentDir);

// The usage text printed for --help and after a bad command line.
std::string LaunchUsage(const std::string& programName);

// Reads the real process environment.
EnvironmentLookup ProcessEnvironment();

} // namespace Frontend
