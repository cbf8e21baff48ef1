#include "board/BoardRig.h"

#include "engine/Log.h"
#include "gameplay/tiles/TileConnectedAnimation.h"
#include "gameplay/tiles/TileRef.h"

#include <gtest/gtest.h>

namespace QM::Testing {
namespace {

using Cell = BoardRig::Cell;
using Side = Tiles::TileConnectedType;
using Tiles::Tile;

constexpr float W = 5.0f;
constexpr float H = 4.0f;

Side SideOf(const Tile* t) {
    const auto* ref = t ? t->GetTileRef() : nullptr;
    return ref && ref->ConnectedTile ? ref->ConnectedTile->ConnectedType : Side::None;
}

// The tile generated from a layout cell (column, row) of a W x H layer.
Tile* At(BoardRig& rig, Cell cell) {
    const Engine::Vec2 grid{cell.x + 0.5f - W / 2, H / 2 - cell.y - 0.5f};
    for (Tile* t : rig.assets->BoardTiles.list) {
        const Engine::Vec2 d = t->GridPosition() - grid;
        if (d.x * d.x + d.y * d.y < 1e-6f) {
            return t;
        }
    }
    return nullptr;
}

// The partner of a centre is the first plain neighbour in the order right, left, below, above (on screen); one that
// is joined already is passed over, and a centre with only diagonal neighbours stays alone.
TEST(JoinedPairs, APartnerIsTakenRightThenLeftThenBelowThenAbove) {
    struct Case {
        const char* name;
        std::vector<Cell> neighbours; // around the centre at cell (1, 1)
        bool firstJoinedAlready;      // the first neighbour is joined before the centre is tried
        Cell partner;
        Side centreSide, partnerSide;
    };
    const Case cases[] = {
        {"all four", {{2, 1}, {0, 1}, {1, 2}, {1, 0}, {4, 3}}, false, {2, 1}, Side::Right, Side::Left},
        {"no right", {{0, 1}, {1, 2}, {1, 0}, {3, 3}, {4, 3}}, false, {0, 1}, Side::Left, Side::Right},
        {"below and above", {{1, 2}, {1, 0}, {4, 3}, {4, 0}, {3, 3}}, false, {1, 2}, Side::Down, Side::Up},
        {"above only", {{1, 0}, {4, 3}}, false, {1, 0}, Side::Up, Side::Down},
        {"right joined already", {{2, 1}, {3, 1}, {0, 1}, {4, 3}, {4, 0}}, true, {0, 1}, Side::Left, Side::Right},
        {"only diagonals", {{2, 2}, {0, 0}}, false, {-1, -1}, Side::None, Side::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Cell> layer{{1, 1}};
        layer.insert(layer.end(), c.neighbours.begin(), c.neighbours.end());
        ASSERT_EQ(layer.size() % 3, 0u);
        BoardRig rig;
        rig.UseLayouts({{"plus", BoardRig::LayoutJson({layer}, W, H)}});
        rig.Generate("plus");
        ASSERT_EQ(rig.assets->BoardTiles.Count(), layer.size());
        const std::vector<Tile*> candidates = rig.assets->BoardTiles.list;
        if (c.firstJoinedAlready) {
            rig.level->SetConnectedTiles(At(rig, c.neighbours[0]), At(rig, c.neighbours[1]),
                                         static_cast<int32_t>(Side::Right), static_cast<int32_t>(Side::Left));
        }
        Tile* centre = At(rig, {1, 1});
        const bool expectPair = c.partner.x >= 0;
        EXPECT_EQ(rig.level->TrySpawnConnectedTile(1, centre, candidates), expectPair ? 0 : 1);
        if (!expectPair) {
            EXPECT_FALSE(centre->IsConnectedTile());
            continue;
        }
        Tile* partner = At(rig, c.partner);
        EXPECT_EQ(centre->ConnectedTile(), partner);
        EXPECT_EQ(partner->ConnectedTile(), centre);
        EXPECT_EQ(centre->MacroState(), Tiles::TileMacroState::Connected);
        EXPECT_EQ(partner->MacroState(), Tiles::TileMacroState::Connected);
        EXPECT_EQ(SideOf(centre), c.centreSide);
        EXPECT_EQ(SideOf(partner), c.partnerSide);
    }
}

// The centre is never the layer's last candidate, a layer of fewer than three candidates is never used, and pairs
// that find no place within 51 attempts are given up with a logged error.
TEST(JoinedPairs, PlacementSkipsTheLastCandidateAndSmallLayersAndGivesUpAfterItsAttempts) {
    struct Case {
        const char* name;
        std::vector<std::vector<Cell>> layers;
        int pairs;
        int joinedTiles;
        bool givenUp;
    };
    const Case cases[] = {
        // Board order P(0,0), Q(1,0), C(0,1): P or Q as the centre joins P with Q; only C as the centre would have
        // joined C (its one neighbour, P above it). A second pair has no plain centre left.
        {"last candidate", {{{0, 0}, {1, 0}, {0, 1}}}, 2, 2, true},
        {"one pair fits", {{{0, 0}, {1, 0}, {0, 1}}}, 1, 2, false},
        // Two neighbours in one layer and one lone tile above: neither layer has three candidates.
        {"small layers", {{{0, 0}, {1, 0}}, {{3, 3}}}, 1, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (uint32_t seed = 1; seed <= 8; ++seed) {
            SCOPED_TRACE(seed);
            BoardRig rig(seed);
            rig.UseLayouts({{"pairs", BoardRig::LayoutJson(c.layers, W, H)}});
            rig.Generate("pairs");
            Engine::LogCapture log;
            rig.level->Init(rig.layers);
            rig.level->SpawnConnectedTiles(c.pairs);
            int joined = 0;
            for (const Tile* t : rig.assets->BoardTiles.list) {
                joined += t->IsConnectedTile() ? 1 : 0;
            }
            EXPECT_EQ(joined, c.joinedTiles);
            if (c.name == std::string("last candidate") || c.name == std::string("one pair fits")) {
                EXPECT_FALSE(At(rig, {0, 1})->IsConnectedTile()) << "the last candidate is never a centre";
            }
            EXPECT_EQ(log.Contains("Could not place join tiles!!!"), c.givenUp);
        }
    }
}

} // namespace
} // namespace QM::Testing
