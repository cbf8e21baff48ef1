/*
 * Checks which tiles cover which on small boards, when a covered tile is hidden, and how taps,
 * undo and merges change that. Each test gives BoardRig a layout written as layers of positions.
 * Generate builds the board alone; Prepare takes the image of each tile as well, for tests that go
 * on to play. Tiles are then addressed by board order, lower layers first and within a layer row
 * by row, which can differ from the order in the layout.
 */
#include "board/BoardRig.h"

#include "gameplay/tiles/TileRef.h"

#include <gtest/gtest.h>

namespace QM::Testing {
namespace {

using Tiles::Tile;
using Cell = BoardRig::Cell;

class CoverGraph : public ::testing::Test {
protected:
    Tile* T(int i) { return rig.TileAt(static_cast<size_t>(i)); }
    BoardRig rig;
};

TEST_F(CoverGraph, TheCoverSquareIsHalfOpen) {
    // Layer 0: the tile under test at the centre and a filler far away. Layer 1: four tiles b off the centre, one on
    // each side: only those on the lower and left edges cover it.
    const float b = rig.assets->TileConstants.TileBoundingSize;
    rig.UseLayouts(
        {{"edges", BoardRig::LayoutJson({{{2, 2}, {4, 4}}, {{2, 2 - b}, {2 - b, 2}, {2 + b, 2}, {2, 2 + b}}})}});
    rig.Generate("edges");
    ASSERT_EQ(rig.assets->BoardTiles.Count(), 6u);
    // Grid y runs against layout y: the tile written at 2 - b lies b above the centre. That makes
    // T(5), written at 2 + b, the lower neighbour and T(3) the left one.
    EXPECT_EQ(T(2)->GridPosition().y - T(0)->GridPosition().y, b);
    EXPECT_EQ(T(0)->OverLappingTiles(), (std::vector<Tile*>{T(3), T(5)}));
    EXPECT_FALSE(T(1)->HasOverLappingTiles());
    // Nothing lies over the upper layer, so its tiles are free even where they cover others.
    for (int i = 2; i < 6; ++i) {
        EXPECT_FALSE(T(i)->HasOverLappingTiles());
    }
}

// Layers sit at half-cell offsets: a tile half under an upper tile is covered whichever side the upper tile lies on,
// and a tile a whole cell away is not.
TEST_F(CoverGraph, AnyVisibleOverlapCoversAndAWholeCellAwayDoesNot) {
    struct Case {
        float dx, dy;
        bool covers;
    };
    const Case cases[] = {
        {0.5f, 0.5f, true},  {-0.5f, 0.5f, true}, {0.5f, -0.5f, true}, {-0.5f, -0.5f, true}, {0.5f, 0.0f, true},
        {0.0f, -0.5f, true}, {1.0f, 0.0f, false}, {0.0f, 1.0f, false}, {-1.0f, -1.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + ", " + std::to_string(c.dy));
        // A fresh rig for each case, so no cover is carried over. The filler at (0, 4) sorts after
        // (2, 2), which keeps the tile under test at index 0.
        BoardRig one;
        one.UseLayouts({{"pair", BoardRig::LayoutJson({{{2, 2}, {0, 4}}, {{2 + c.dx, 2 + c.dy}}})}});
        one.Generate("pair");
        ASSERT_EQ(one.assets->BoardTiles.Count(), 3u);
        EXPECT_EQ(one.TileAt(0)->HasOverLappingTiles(), c.covers);
    }
}

TEST_F(CoverGraph, TilesOfOneLayerNeverCoverEachOtherAndAnyHigherLayerDoes) {
    // The first two tiles are only 0.2 apart and clearly overlap, yet share a layer. In board
    // order index 3 is the layer-1 tile and index 4 the layer-2 tile at (2, 2).
    rig.UseLayouts({{"layers", BoardRig::LayoutJson({{{2, 2}, {2.2f, 2}, {4, 4}}, {{0, 0}}, {{2, 2}, {0, 4}}})}});
    rig.Generate("layers");
    EXPECT_FALSE(T(0)->IsOverLappingTile(*T(1)));
    EXPECT_FALSE(T(1)->IsOverLappingTile(*T(0)));
    // The layer-2 tile right above covers both of them although layer 1 has nothing there.
    EXPECT_EQ(T(0)->OverLappingTiles(), (std::vector<Tile*>{T(4)}));
    EXPECT_EQ(T(1)->OverLappingTiles(), (std::vector<Tile*>{T(4)}));
    // Covering goes one way: the upper tile is not covered by the lower one.
    EXPECT_FALSE(T(4)->IsOverLappingTile(*T(0)));
}

TEST_F(CoverGraph, ATileUnderACoverAtItsOwnPlaceIsHiddenUntilTheCoverLeaves) {
    rig.UseLayouts({{"pile", BoardRig::LayoutJson({{{1, 1}, {3, 3}, {0, 3}}, {{1, 1}, {3, 1}, {4, 4}}})}});
    auto images = rig.Images(2);
    // Images are given in board order, in which (0, 3) comes before (3, 3). T(0) is the tile at
    // (1, 1) and T(3) the one right over it.
    ASSERT_TRUE(rig.Prepare("pile", {images[0], images[1], images[1], images[0], images[1], images[1]}));
    Tile* under = T(0);
    EXPECT_EQ(rig.StateOf(under), "TileBlocked");
    rig.StepSeconds(0.7f);
    EXPECT_FALSE(under->IsContainerShown());
    ASSERT_TRUE(rig.Tap(T(3)));
    EXPECT_TRUE(under->IsContainerShown());
    EXPECT_EQ(rig.StateOf(under), "TileNormal");
}

TEST_F(CoverGraph, FourDistinctDirectionsHideATileAndThreeDoNot) {
    rig.UseLayouts({{"ring", BoardRig::LayoutJson({{{2, 2}, {0, 0}, {4, 0}, {0, 4}, {4, 4}, {2, 0}}})}});
    rig.Generate("ring");
    // Board order: (0,0), (2,0), (4,0), (2,2), (0,4), (4,4).
    Tile* centre = T(3);
    ASSERT_EQ(centre->GridPosition(), Engine::Vec2(0, 0));
    // The layout has a single layer, so the covers are put in by hand. The check then has to be
    // called by hand too, after each change.
    centre->RemoveAllOverlappingTiles();
    // Covers towards three corners: shown; the fourth corner hides it.
    for (int i : {0, 2, 4}) {
        centre->AddOverlapping(*T(i));
    }
    centre->CheckIfCompletelyOverlapped();
    EXPECT_TRUE(centre->IsContainerShown());
    // T(1) lies straight above the centre, between the two upper corners. It is a fourth
    // direction, different from the three already there, and that is enough to hide the tile.
    centre->AddOverlapping(*T(1));
    centre->CheckIfCompletelyOverlapped();
    EXPECT_FALSE(centre->IsContainerShown());
    // A stack tile is always drawn.
    centre->IsGatcha = true;
    centre->CheckIfCompletelyOverlapped();
    EXPECT_TRUE(centre->IsContainerShown());
}

TEST_F(CoverGraph, AnUndoneCoverCoversAgainAndAMergedOneIsForgotten) {
    // Three free top tiles of one image over three tiles of another.
    rig.UseLayouts({{"two", BoardRig::LayoutJson({{{0, 0}, {2, 0}, {4, 0}}, {{0, 0}, {2, 0}, {4, 0}}})}});
    auto images = rig.Images(2);
    ASSERT_TRUE(rig.Prepare("two", {images[0], images[0], images[0], images[1], images[1], images[1]}));
    ASSERT_TRUE(rig.Tap(T(3)));
    // The tile below is freed by the tap itself, before the tapped tile has settled in the tray.
    EXPECT_EQ(rig.StateOf(T(0)), "TileNormal");
    ASSERT_TRUE(rig.StepUntil([this] { return rig.TraySettled(); }));
    T(3)->StatePtr()->PowerUpUndo();
    // The undo blocks the lower tile again at once, while the returning tile is still on its way;
    // the wait below lets it arrive before it is tapped again.
    EXPECT_EQ(rig.StateOf(T(0)), "TileBlocked");
    EXPECT_EQ(T(0)->OverLappingTiles(), (std::vector<Tile*>{T(3)}));
    ASSERT_TRUE(rig.StepUntil([this] { return rig.StateOf(T(3)) == "TileNormal"; }));

    for (int i : {3, 4, 5}) {
        ASSERT_TRUE(rig.Tap(T(i)));
    }
    ASSERT_TRUE(rig.StepUntil([this] { return rig.state->collected.size() == 3; }));
    for (int i : {0, 1, 2}) {
        SCOPED_TRACE(i);
        // After the merge no undo can bring the covers back, so the original list must be empty
        // too and not only the current one.
        EXPECT_TRUE(T(i)->_overlappingTilesOriginal.empty());
        EXPECT_EQ(rig.StateOf(T(i)), "TileNormal");
    }
}

TEST_F(CoverGraph, ATapReachesOnlyAnEnabledFreeTile) {
    rig.UseLayouts({{"two", BoardRig::LayoutJson({{{0, 0}, {2, 0}, {4, 0}}, {{0, 0}, {2, 4}, {4, 4}}})}});
    auto images = rig.Images(2);
    ASSERT_TRUE(rig.Prepare("two", {images[0], images[0], images[0], images[1], images[1], images[1]}));
    int tapped = 0;
    auto onTap = Keel::Events::GameEventHandler::From(this, 7, [&] { ++tapped; });
    rig.assets->TileTapped.Subscribe(onTap);
    // Two refusals with different reasons: T(1) is free but has touch disabled, T(0) is enabled
    // but lies under T(3). Neither may raise the event or play the sound.
    T(1)->IsTouchEnabled = false;
    T(1)->TouchBegan();
    EXPECT_EQ(rig.StateOf(T(1)), "TileNormal");
    T(0)->TouchBegan();
    EXPECT_EQ(rig.StateOf(T(0)), "TileBlocked");
    EXPECT_EQ(tapped, 0);
    EXPECT_EQ(rig.audio.Count("tap"), 0);
    ASSERT_TRUE(rig.Tap(T(2)));
    EXPECT_EQ(tapped, 1);
    rig.assets->TileTapped.Unsubscribe(onTap);
}

TEST_F(CoverGraph, SortedDictionaryCountsImagesLargestFirstKeepingFirstAppearance) {
    rig.UseLayouts({{"row", BoardRig::Row(6)}});
    rig.Generate("row");
    auto images = rig.Images(3);
    rig.Paint({images[0], images[1], images[1], images[2], images[2], images[2]});
    // Removes one tile of images[2], so it ties with images[1] at two each. The tie goes to
    // images[1], which appears first in the row.
    rig.assets->BoardTiles.list.pop_back();
    auto sorted = rig.assets->BoardTiles.GetSortedDictionary();
    ASSERT_EQ(sorted.size(), 3u);
    EXPECT_EQ(sorted[0], std::make_pair(images[1], 2));
    EXPECT_EQ(sorted[1], std::make_pair(images[2], 2));
    EXPECT_EQ(sorted[2], std::make_pair(images[0], 1));
    EXPECT_EQ(rig.assets->BoardTiles.GetSortedTileList(),
              (std::vector<Tiles::TileType*>{images[1], images[2], images[0]}));
}

} // namespace
} // namespace QM::Testing
