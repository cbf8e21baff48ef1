// qm_levels: the level tools that must see exactly what the game sees, built from the game's own board code.
//
//   qm_levels covers [--content DIR] LAYOUT...     cover lists of layouts, one JSON object per line
//   qm_levels curve [--content DIR] [--levels A-B] [--deals N] [--table FILE] [--plot FILE] [--check]
//                                                  win rate of the greedy player by level
#include "tools/levels/LevelSimulator.h"

#include "engine/Log.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Bad arguments exit with 2, apart from the 1 used for a run that fails. The text goes to stderr
// because stdout carries the results.
int Usage() {
    std::fprintf(stderr,
                 "usage: qm_levels covers [--content DIR] LAYOUT...\n"
                 "       qm_levels curve [--content DIR] [--levels A-B] [--deals N] [--table FILE] [--plot FILE] "
                 "[--check]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    Engine::Log::SetStderrEnabled(false);
    if (argc < 2) {
        return Usage();
    }
    const std::string command = argv[1];
    std::filesystem::path content = QM_DEFAULT_CONTENT_DIR;
    std::vector<std::string> names;
    int first = 1, last = 200, deals = 50;
    std::string table, plot;
    bool check = false;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the argument after the option and moves `i` past it, so the loop does not read it
        // again as a name. At the end of the line it returns an empty string, which --levels and
        // --deals then reject.
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
        if (a == "--content") {
            content = value();
        } else if (a == "--levels") {
            const std::string v = value();
            // Both numbers must be read: "10-40" sets the range, while "10" converts only one and
            // shows the usage text.
            if (std::sscanf(v.c_str(), "%d-%d", &first, &last) != 2 || first < 1 || last < first) {
                return Usage();
            }
        } else if (a == "--deals") {
            // atoi gives 0 for text that does not start with a number, so the check below catches
            // this as well as a zero count.
            deals = std::atoi(value().c_str());
            if (deals < 1) {
                return Usage();
            }
        } else if (a == "--table") {
            table = value();
        } else if (a == "--plot") {
            plot = value();
        } else if (a == "--check") {
            check = true;
        } else if (!a.empty() && a[0] == '-') {
            return Usage();
        } else {
            names.push_back(a);
        }
    }

    QM::Tools::LevelSimulator simulator(content);
    if (command == "covers") {
        for (const std::string& name : names) {
            // A layout that does not load still prints its line, with an empty covers list.
            nlohmann::json line = {{"layout", name}, {"covers", simulator.Covers(name)}};
            std::cout << line.dump() << "\n";
        }
        return 0;
    }
    // Bare names are layouts and belong to `covers` alone.
    if (command != "curve" || !names.empty()) {
        return Usage();
    }
    // Only the curve depends on the difficulty table, so `covers` has already returned by now.
    if (!simulator.Loaded()) {
        std::fprintf(stderr, "qm_levels: the design table does not load from %s\n", content.c_str());
        return 1;
    }
    const auto rows = QM::Tools::ComputeCurve(simulator, first, last, deals);
    const std::string text = QM::Tools::CurveTable(rows);
    if (table.empty()) {
        std::cout << text;
    } else {
        std::ofstream(table, std::ios::trunc) << text;
    }
    if (!plot.empty() && !QM::Tools::WriteCurvePlot(rows, plot)) {
        return 1;
    }
    // Broken bands are printed in each curve run, with no slack; --check merely makes them change
    // the exit code.
    const auto problems = QM::Tools::CheckBands(rows);
    for (const std::string& p : problems) {
        std::fprintf(stderr, "band: %s\n", p.c_str());
    }
    return check && !problems.empty() ? 1 : 0;
}
