// The command line: the input is the arguments after the program name, one per line.
#include "FuzzSupport.h"
#include "frontend/LaunchOptions.h"

#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::Quiet();
    std::vector<std::string> args;
    std::istringstream lines(Fuzz::Text(data, size));
    for (std::string line; std::getline(lines, line);) {
        args.push_back(line);
    }
    auto env = [](const std::string& name) -> std::optional<std::string> {
        if (name == "HOME") {
            return std::string("/home/player");
        }
        return std::nullopt;
    };
    auto parsed = Frontend::ParseLaunchOptions(args, env, "/usr/share/quillmere");
    (void)parsed;
    return 0;
}
