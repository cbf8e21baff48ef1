/*
 * Tests how a layout text is parsed and how a parsed layout becomes layers and tiles on a board.
 * The parsing tests call LevelLayout directly, while the Generation tests hand named texts to a
 * BoardRig with UseLayouts, call Generate with one of the names and inspect the layers and the
 * BoardTiles list. The texts are built by the helpers Cell and OneLayer. A layout for the board
 * must have a tile count that is a multiple of three, or the generator falls back to layout101, so
 * the cell lists used here add up to such a count.
 */
#include "board/BoardRig.h"

#include "gameplay/layouts/LevelLayout.h"

#include "engine/Log.h"

#include <gtest/gtest.h>

#include <cmath>

namespace QM::Testing {
namespace {

using Layouts::LayoutTileGeneration;
using Layouts::LevelLayout;

// A layout text with one layer of the given cells ("x,y" pairs with optional stack and direction).
std::string OneLayer(const std::string& tiles, float w = 4, float h = 3) {
    // The outer grid of 9 by 9 and the file name "somewhere" differ from what the tests expect.
    // Positions must come from the layer's own grid, and a layout loaded as "twelve" must carry
    // that name and not the one in its text.
    return R"({"layers":[{"tiles":[)" + tiles + R"(],"gridSize":{"x":)" + std::to_string(w) + R"(,"y":)" +
           std::to_string(h) + R"(}}],"difficulty":2.5,"fileName":"somewhere","gridSize":{"x":9,"y":9}})";
}

std::string Cell(float x, float y, int stack = 0, int dir = 0) {
    return R"({"index":{"x":)" + std::to_string(x) + R"(,"y":)" + std::to_string(y) + R"(},"stack":)" +
           std::to_string(stack) + R"(,"stackDirection":)" + std::to_string(dir) + "}";
}

// Lists a grid of 4 columns and 3 rows backwards, from 3,2 down to 0,0, so the row-major order
// expected of the board can only come from sorting.
std::string TwelveCells() {
    std::string cells;
    for (int r = 2; r >= 0; --r) {
        for (int c = 3; c >= 0; --c) {
            cells += (cells.empty() ? "" : ",") + Cell(static_cast<float>(c), static_cast<float>(r));
        }
    }
    return cells;
}

TEST(LevelLayout, MissingMembersKeepTheirDefaults) {
    // The index has an x but no y, and the layer has no grid size; each missing number reads as 0,
    // and the entry still counts as one tile.
    auto layout = LevelLayout::Parse(R"({"layers":[{"tiles":[{"index":{"x":1}}]}]})");
    ASSERT_TRUE(layout);
    ASSERT_EQ(layout->layers.size(), 1u);
    const auto& t = layout->layers[0].tiles[0];
    EXPECT_EQ(t.index.x, 1.0f);
    EXPECT_EQ(t.index.y, 0.0f);
    EXPECT_EQ(t.stack, 0);
    EXPECT_EQ(t.stackDirection, 0);
    EXPECT_EQ(layout->layers[0].gridSize.x, 0.0f);
    EXPECT_EQ(layout->BoardTileCount(), 1);
}

TEST(LevelLayout, DamagedTextsAreRefusedWithAReason) {
    // Besides broken syntax and wrong types, the list covers numbers out of range: a fractional
    // stack, a stack of 100000000 that fits an int but is refused, one of 5000000000 that exceeds
    // 32 bits, and a coordinate too large for a float.
    const char* bad[] = {
        "not json",
        R"({"layers":{}})",
        R"({"layers":[{"tiles":[{"index":{"x":"one","y":0}}]}]})",
        R"({"layers":[{"tiles":[{"index":{"x":0,"y":0},"stack":2.5,"stackDirection":1}]}]})",
        R"({"layers":[{"tiles":[{"index":{"x":0,"y":0},"stack":100000000,"stackDirection":1}]}]})",
        R"({"layers":[{"tiles":[{"index":{"x":0,"y":0},"stack":5000000000}]}]})",
        R"({"layers":[{"tiles":[{"index":{"x":1e300,"y":0}}]}]})",
        R"([1,2,3])",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        std::string error;
        EXPECT_EQ(LevelLayout::Parse(text, &error), nullptr);
        EXPECT_FALSE(error.empty());
    }
}

TEST(LevelLayout, StackCopiesCountOnlyForAStackWithADirection) {
    // The first cell gives three tiles. The second has a stack of 3 but no direction, and the
    // third a direction but a stack of 1, so each gives one: 3 + 1 + 1 = 5 tiles from 3 entries.
    auto layout = LevelLayout::Parse(OneLayer(Cell(0, 0, 3, 1) + "," + Cell(1, 0, 3, 0) + "," + Cell(2, 0, 1, 2)));
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->BoardTileCount(), 5);
    EXPECT_EQ(layout->EntryCount(), 3);
}

TEST(LayoutText, NamesFromOutsideMustBePlainResourceNames) {
    // Path separators, dots, colons, spaces and the empty name are refused, and Load has to refuse
    // them as well, so a caller who skips IsSafeName gains nothing.
    for (const char* name : {"../secret", "layouts/x", "a b", "", "x.json", "C:\\x"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Layouts::LayoutText::IsSafeName(name));
        EXPECT_FALSE(Layouts::LayoutText::Load(name).has_value());
    }
    EXPECT_TRUE(Layouts::LayoutText::IsSafeName("layout_101-b"));
}

// Gives each test a fresh rig; UseLayouts has to come before Generate, which looks up its layout
// by name among those texts.
class Generation : public ::testing::Test {
protected:
    BoardRig rig;
};

TEST_F(Generation, OneLayerOfTwelveTilesIsRowMajorWithNoCovers) {
    rig.UseLayouts({{"twelve", OneLayer(TwelveCells())}});
    rig.Generate("twelve");
    ASSERT_EQ(rig.layers.size(), 1u);
    EXPECT_EQ(rig.layers[0]->GetObject()->Name(), "Layer_0");
    EXPECT_EQ(rig.layers[0]->index, 0);
    auto& tiles = rig.assets->BoardTiles.list;
    ASSERT_EQ(tiles.size(), 12u);
    for (size_t i = 0; i < tiles.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(tiles[i]->BoardIndex(), static_cast<int>(i));
        // With four columns, tile 5 must be at column 5 % 4 = 1 and row 5 / 4 = 1.
        EXPECT_EQ(tiles[i]->_info.LayoutIndex.x, static_cast<float>(i % 4));
        EXPECT_EQ(tiles[i]->_info.LayoutIndex.y, static_cast<float>(i / 4));
        EXPECT_FALSE(tiles[i]->HasOverLappingTiles());
        EXPECT_EQ(tiles[i]->GetObject()->Parent(), rig.layers[0]->GetObject());
    }
    EXPECT_EQ(rig.assets->LayoutTileGeneration._levelLayout->fileName, "twelve");
}

TEST_F(Generation, CellsAreSortedRowMajorWithinTheirLayer) {
    rig.UseLayouts({{"three", OneLayer(Cell(2, 1) + "," + Cell(0, 0) + "," + Cell(1, 0))}});
    rig.Generate("three");
    auto& tiles = rig.assets->BoardTiles.list;
    ASSERT_EQ(tiles.size(), 3u);
    EXPECT_EQ(tiles[0]->GetObject()->Name(), "Tile:0,0");
    EXPECT_EQ(tiles[1]->GetObject()->Name(), "Tile:1,0");
    EXPECT_EQ(tiles[2]->GetObject()->Name(), "Tile:2,1");
}

TEST_F(Generation, PositionsFollowTheLayerGrid) {
    rig.UseLayouts({{"corners", OneLayer(Cell(0, 0) + "," + Cell(3, 2) + "," + Cell(1.5f, 1))}});
    rig.Generate("corners");
    auto& tiles = rig.assets->BoardTiles.list;
    ASSERT_EQ(tiles.size(), 3u);
    // The board is centred on the origin with row 0 at the top. On the 4 by 3 grid, cell 0,0 lies
    // at x = 0 - 1.5 and y = 1 - 0, and cell 3,2 at x = 3 - 1.5 = 1.5 and y = 1 - 2 = -1. The
    // depth falls from 0.04 to -0.07 between these two corners.
    const Engine::Vec3 a = tiles[0]->GetObject()->LocalPosition();
    EXPECT_FLOAT_EQ(a.x, -1.5f);
    EXPECT_FLOAT_EQ(a.y, 1.0f);
    EXPECT_FLOAT_EQ(a.z, 0.04f);
    // The half cell 1.5,1 was listed last but sorts between the two corners, and it lands exactly
    // in the middle at x = 0.
    const Engine::Vec3 c = tiles[1]->GetObject()->LocalPosition();
    EXPECT_EQ(tiles[1]->GetObject()->Name(), "Tile:1.5,1");
    EXPECT_FLOAT_EQ(c.x, 0.0f);
    const Engine::Vec3 b = tiles[2]->GetObject()->LocalPosition();
    EXPECT_FLOAT_EQ(b.x, 1.5f);
    EXPECT_FLOAT_EQ(b.y, -1.0f);
    EXPECT_NEAR(b.z, -0.07f, 1e-6f);
    EXPECT_EQ(tiles[2]->BoardPosition(), b);
    EXPECT_EQ(tiles[2]->GridPosition(), Engine::Vec2(b.x, b.y));
}

TEST_F(Generation, AStackClimbsLayersWithConsecutiveIndicesAndShifts) {
    // The stack of 3 and the three single cells make six tiles, a playable count. The file has
    // only one layer, and the other two layer objects come from the stack's copies.
    rig.UseLayouts({{"stack", OneLayer(Cell(0, 0, 3, 1) + "," + Cell(2, 0) + "," + Cell(3, 0) + "," + Cell(3, 2))}});
    rig.Generate("stack");
    ASSERT_EQ(rig.layers.size(), 3u);
    auto& tiles = rig.assets->BoardTiles.list;
    ASSERT_EQ(tiles.size(), 6u);
    const float baseX = tiles[0]->GetObject()->LocalPosition().x;
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(tiles[k]->Layer(), k);
        EXPECT_EQ(tiles[k]->BoardIndex(), k);
        EXPECT_TRUE(tiles[k]->IsGatcha);
        // Direction 1 moves each copy 0.1 to the right of the one below, so copy 2 is 0.2 from the
        // base.
        EXPECT_NEAR(tiles[k]->GetObject()->LocalPosition().x - baseX, 0.1f * k, 1e-5f);
        EXPECT_EQ(tiles[k]->GetObject()->Parent(), rig.layers[k]->GetObject());
    }
    EXPECT_FALSE(tiles[3]->IsGatcha);
    // The copies cover the ones beneath them.
    EXPECT_EQ(tiles[0]->OverLappingTiles(), (std::vector<Tiles::Tile*>{tiles[1], tiles[2]}));
    EXPECT_EQ(tiles[1]->OverLappingTiles(), (std::vector<Tiles::Tile*>{tiles[2]}));
    // Layer depth: higher layers sit nearer the camera.
    EXPECT_FLOAT_EQ(rig.layers[2]->GetObject()->LocalPosition().z,
                    rig.assets->LayoutTileGeneration.MaxLayerZ - 2 * rig.assets->LayoutTileGeneration.LayerDepthZ);
}

TEST_F(Generation, StackShiftsFollowTheirDirection) {
    struct Case {
        int direction;
        Engine::Vec2 shift;
    };
    // Directions 1 to 4 shift right, left, up and down; 7 is none of these and leaves the copies
    // straight above each other.
    const Case cases[] = {{1, {0.1f, 0}}, {2, {-0.1f, 0}}, {3, {0, 0.1f}}, {4, {0, -0.1f}}, {7, {0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        Layouts::LayoutTile entry;
        entry.stack = 2;
        entry.stackDirection = c.direction;
        const Engine::Vec3 first = LayoutTileGeneration::TilePosition(entry, 0, 4, 3);
        const Engine::Vec3 second = LayoutTileGeneration::TilePosition(entry, 1, 4, 3);
        EXPECT_NEAR(second.x - first.x, c.shift.x, 1e-6f);
        EXPECT_NEAR(second.y - first.y, c.shift.y, 1e-6f);
    }
}

TEST_F(Generation, AStackWithoutADirectionIsOneTile) {
    // Without a direction the stack of 3 is ignored, so the three entries make three tiles on a
    // single layer.
    rig.UseLayouts({{"flat", OneLayer(Cell(0, 0, 3, 0) + "," + Cell(1, 0) + "," + Cell(2, 0))}});
    rig.Generate("flat");
    ASSERT_EQ(rig.assets->BoardTiles.Count(), 3u);
    EXPECT_FALSE(rig.assets->BoardTiles[0]->IsGatcha);
    EXPECT_EQ(rig.layers.size(), 1u);
}

TEST_F(Generation, AnEmptyFileLayerStillGetsItsLayerObject) {
    // Three file layers hold two tiles, none and one, which gives the total of three that a
    // playable layout needs.
    const std::string text = R"({"layers":[{"tiles":[)" + Cell(0, 0) + "," + Cell(1, 0) +
                             R"(],"gridSize":{"x":2,"y":1}},)" + R"({"tiles":[],"gridSize":{"x":2,"y":1}},{"tiles":[)" +
                             Cell(0.5f, 0) + R"(],"gridSize":{"x":2,"y":1}}]})";
    rig.UseLayouts({{"gap", text}});
    rig.Generate("gap");
    ASSERT_EQ(rig.layers.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rig.layers[i]->index, i);
    }
    // The empty layer takes no board index, so the lone tile of the last layer comes third in the
    // list, yet it still reports layer 2.
    Tiles::Tile* top = rig.assets->BoardTiles[2];
    EXPECT_EQ(top->Layer(), 2);
    EXPECT_EQ(top->GetObject()->Parent(), rig.layers[2]->GetObject());
}

TEST_F(Generation, AnUnplayableLayoutFallsBackToLayout101) {
    struct Case {
        const char* why;
        std::string text;
    };
    const Case cases[] = {
        {"missing", ""},
        {"damaged", "{{{"},
        {"empty", R"({"layers":[]})"},
        {"not a multiple of three", OneLayer(Cell(0, 0) + "," + Cell(1, 0))},
    };
    const std::string fallback = OneLayer(Cell(0, 0) + "," + Cell(1, 0) + "," + Cell(2, 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::map<std::string, std::string> texts{{"layout101", fallback}};
        // The "missing" case has an empty text and is not registered at all, so the name "broken"
        // cannot be found.
        if (!c.text.empty()) {
            texts["broken"] = c.text;
        }
        rig.UseLayouts(texts);
        Engine::LogCapture log;
        rig.Generate("broken");
        EXPECT_EQ(rig.assets->BoardTiles.Count(), 3u);
        EXPECT_EQ(rig.assets->LayoutTileGeneration._levelLayout->fileName, "layout101");
        EXPECT_TRUE(log.Contains("Falling back to \"layout101\""));
        // The rig is shared by all the cases, so the level is destroyed before the next case
        // generates its own.
        rig.level->GetObject()->Destroy();
    }
}

TEST_F(Generation, NoPlayableLayoutMakesNoBoard) {
    // Not even layout101 is available here, so the fallback fails too, and the result is an empty
    // board and a log line.
    rig.UseLayouts({});
    Engine::LogCapture log;
    rig.Generate("nothing");
    EXPECT_TRUE(rig.layers.empty());
    EXPECT_EQ(rig.assets->BoardTiles.Count(), 0u);
    EXPECT_TRUE(log.Contains("No playable layout"));
}

TEST_F(Generation, EveryGenerationStartsAFreshBoardList) {
    rig.UseLayouts({{"a", OneLayer(Cell(0, 0) + "," + Cell(1, 0) + "," + Cell(2, 0))}});
    rig.Generate("a");
    // The second run must replace the list; if it added to it, there would be six tiles.
    rig.Generate("a");
    EXPECT_EQ(rig.assets->BoardTiles.Count(), 3u);
    EXPECT_EQ(rig.assets->BoardTiles[0]->BoardIndex(), 0);
}

} // namespace
} // namespace QM::Testing
