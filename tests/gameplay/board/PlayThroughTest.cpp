#include "board/BoardRig.h"
#include "board/BoardSolver.h"

#include <gtest/gtest.h>

#include <map>

namespace QM::Testing {
namespace {

using Tiles::Tile;

// Taps a whole dealt board to empty, tile by tile, in the order a solver found, through the real frame loop: the
// pick of the tapped point, the flight, the tray's insertion and merges, the uncovering of the tiles beneath.
TEST(PlayThrough, ABoardIsClearedByTapsInTheSolversOrder) {
    for (const char* layout : {"layout012", "layout101"}) {
        SCOPED_TRACE(layout);
        std::unique_ptr<BoardRig> rig;
        std::optional<std::vector<int>> order;
        for (uint32_t seed = 1; seed <= 12 && !order; ++seed) {
            rig = std::make_unique<BoardRig>(seed);
            rig->Build(layout);
            order = BoardSolver(rig->assets->BoardTiles).Solve();
        }
        ASSERT_TRUE(order.has_value());
        ASSERT_TRUE(rig->Enter());
        const size_t total = rig->assets->BoardTiles.Count();
        std::vector<Engine::Handle<Engine::Object>> objects;
        for (Tile* t : rig->assets->BoardTiles.list) {
            objects.push_back(t->GetObject()->GetHandle());
        }
        for (int index : *order) {
            SCOPED_TRACE(index);
            Tile* tile = rig->TileAt(static_cast<size_t>(index));
            ASSERT_NE(tile, nullptr);
            ASSERT_EQ(rig->StateOf(tile), "TileNormal");
            ASSERT_TRUE(rig->Tap(tile));
            ASSERT_NE(rig->StateOf(tile), "TileNormal");
            ASSERT_TRUE(rig->StepUntil([&] { return rig->TraySettled(); }));
        }
        EXPECT_EQ(rig->assets->BoardTiles.Count(), 0u);
        EXPECT_EQ(rig->assets->TrayTiles.Count(), 0u);
        EXPECT_EQ(rig->state->collected.size(), total);
        EXPECT_EQ(rig->state->trayFull, 0);
        rig->StepSeconds(0.5f);
        for (const auto& o : objects) {
            EXPECT_FALSE(o);
        }
    }
}

// Fills the tray with free tiles of which no three are alike, by taps, until the tray reports itself full.
TEST(PlayThrough, TappingSevenUnmatchedTilesFillsTheTray) {
    BoardRig rig(3);
    rig.Build("layout030");
    ASSERT_TRUE(rig.Enter());
    std::map<Tiles::TileType*, int> inTray;
    for (int taps = 0; taps < 7; ++taps) {
        Tile* pick = nullptr;
        for (Tile* t : rig.assets->BoardTiles.list) {
            if (rig.StateOf(t) == "TileNormal" && inTray[t->GetTileType()] < 2 && rig.TapPoint(t)) {
                pick = t;
                break;
            }
        }
        ASSERT_NE(pick, nullptr) << "no unmatched free tile after " << taps << " taps";
        inTray[pick->GetTileType()] += 1;
        EXPECT_EQ(rig.state->trayFull, 0);
        ASSERT_TRUE(rig.Tap(pick));
        ASSERT_TRUE(rig.StepUntil([&] { return rig.TraySettled(); }));
    }
    EXPECT_EQ(rig.assets->TrayTiles.Count(), 7u);
    EXPECT_EQ(rig.state->trayFull, 1);
    // A further tap is refused.
    for (Tile* t : rig.assets->BoardTiles.list) {
        if (rig.StateOf(t) == "TileNormal" && rig.TapPoint(t)) {
            ASSERT_TRUE(rig.Tap(t));
            EXPECT_EQ(rig.StateOf(t), "TileNormal");
            break;
        }
    }
}

TEST(BoardSolver, FindsNoOrderWhenTheTrayIsTooSmall) {
    BoardRig rig;
    rig.UseLayouts({{"row", BoardRig::Row(6)}});
    rig.Generate("row");
    auto images = rig.Images(2);
    rig.Paint({images[0], images[1], images[0], images[1], images[0], images[1]});
    EXPECT_FALSE(BoardSolver(rig.assets->BoardTiles, 2).Solve().has_value());
    auto order = BoardSolver(rig.assets->BoardTiles, 7).Solve();
    ASSERT_TRUE(order.has_value());
    EXPECT_EQ(order->size(), 6u);
}

} // namespace
} // namespace QM::Testing
