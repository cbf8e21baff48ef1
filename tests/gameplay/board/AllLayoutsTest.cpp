/*
 * Goes through the layout files in the content folder, builds a board from each and looks for an
 * order of moves that clears it. The names come from the folder itself, so a new layout is covered
 * without a change here. For each layout, seeds are tried in turn until the solver succeeds, and
 * each board built on the way has its deal checked first.
 */
#include "board/BoardRig.h"
#include "board/BoardSolver.h"

#include "engine/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

namespace QM::Testing {
namespace {

std::vector<std::string> LayoutNames() {
    std::vector<std::string> names;
    const auto folder = std::filesystem::path(Layouts::LayoutText::ContentRoot()) / "layouts";
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() == ".json") {
            names.push_back(entry.path().stem().string());
        }
    }
    // Directory iteration has no fixed order; sorting gives each run the same sequence.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(AllLayouts, TheShippedLayoutsIncludeTheOnesTheGameNames) {
    const std::vector<std::string> names = LayoutNames();
    for (const char* needed : {"layout101", "testlevel", "layout001", "layout160"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), needed), names.end()) << needed;
    }
}

// Every layout loads without a fallback, deals every tile in sets of three, and can be cleared with a tray of seven
// for at least one seed of the deal.
TEST(AllLayouts, EveryLayoutLoadsDealsAndCanBeCleared) {
    const std::vector<std::string> names = LayoutNames();
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        bool solved = false;
        size_t tiles = 0;
        // Stops at the first seed that can be solved. The fatal checks inside end the whole test,
        // so a broken deal is reported at once and later layouts are not tried.
        for (uint32_t seed = 1; seed <= 12 && !solved; ++seed) {
            BoardRig rig(seed);
            // Must exist before Build, whose messages it is to catch.
            Engine::LogCapture log;
            const int gameLevel = name == "layout001" ? 1 : 2;
            rig.Build(name, gameLevel);
            ASSERT_FALSE(log.Contains("[ERR][LAYOUT]")) << log.Lines().front();
            ASSERT_FALSE(log.Contains("[ERR][ALGO]"));
            const auto& board = rig.assets->BoardTiles;
            tiles = board.Count();
            ASSERT_GT(tiles, 0u);
            ASSERT_EQ(tiles % 3, 0u);
            // A build that fell back to another layout would carry that one's file name.
            ASSERT_EQ(rig.assets->LayoutTileGeneration._levelLayout->fileName, name);
            std::map<Tiles::TileType*, int> counts;
            for (size_t i = 0; i < tiles; ++i) {
                const Tiles::Tile* t = board[i];
                // A tile's stored index must match its place in the list, and its object must hang
                // under the object of its own layer.
                ASSERT_EQ(t->BoardIndex(), static_cast<int>(i));
                ASSERT_NE(t->GetTileType(), nullptr);
                ASSERT_EQ(rig.layers[static_cast<size_t>(t->Layer())]->GetObject(), t->GetObject()->Parent());
                ++counts[t->GetTileType()];
            }
            // The total being a multiple of three is not enough: 4 and 5 tiles of two types make
            // 9, yet neither type could be cleared in threes.
            for (const auto& [type, n] : counts) {
                ASSERT_EQ(n % 3, 0);
            }
            BoardSolver solver(board);
            solved = solver.Solve().has_value();
        }
        EXPECT_TRUE(solved) << name << " (" << tiles << " tiles) has no clearing order for seeds 1 to 12";
    }
}

} // namespace
} // namespace QM::Testing
