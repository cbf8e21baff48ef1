/*
 * Checks how images are dealt to the tiles of a generated board, first as the flat list from
 * BuildImageList, then as the types that end up on the tiles. Each case registers a layout with a
 * BoardRig, sets the game level, generates the board and only then runs Init, because Init takes
 * the layers that the rig holds by that point. Results are read back from the rig's BoardTiles
 * list, mostly grouped by image and layer. The random generator is shared state: some tests
 * compare it before and after a call, others seed it and repeat over several seeds.
 */
#include "board/BoardRig.h"

#include "engine/Log.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace QM::Testing {
namespace {

using Tiles::Tile;
using Tiles::TileType;
using Cell = BoardRig::Cell;

// A tile type's address is the key, so two lists agree only if they hold the same type objects. A
// null entry would be counted under a null key, not dropped.
std::map<TileType*, int> Counts(const std::vector<TileType*>& list) {
    std::map<TileType*, int> counts;
    for (TileType* t : list) {
        ++counts[t];
    }
    return counts;
}

// GoogleTest builds a new fixture, and so a new rig, for each TEST_F. Tests that build several
// boards inside one body share a rig and destroy the old level object between passes.
class Deal : public ::testing::Test {
protected:
    // The returned reference points at the level owned through the rig, so it is usable only until
    // the next Board call or the destruction of that level. The variance is the number of
    // different images: 10 gives a shortlist of ten.
    GamePlay::TileLevel& Board(const std::string& layout, int gameLevel, int variance, Meta::AlgoDifficultyData algo) {
        rig.UseLayouts({{"board", layout}});
        rig.assets->GameLevel.SetValue(gameLevel);
        rig.Generate("board");
        rig.level->Init(rig.layers, algo, variance);
        return *rig.level;
    }
    // Changes only the share of images held to a single set; the other odds stay at the rig's
    // defaults. Tests that depend on depth must set those odds as well.
    static Meta::AlgoDifficultyData Algo(float oneSet = 0.2f) {
        Meta::AlgoDifficultyData algo = BoardRig::DefaultAlgo();
        algo.SetCountOneProbability = oneSet;
        return algo;
    }
    BoardRig rig;
};

// Thirty tiles make ten sets of three, exactly one for each of the ten images, so nothing is left
// over to distribute. List entries 0 to 2 hold image 0 and entries 27 to 29 hold image 9.
TEST_F(Deal, ThirtyTilesOfTenImagesGiveEachImageOneSetWithoutADraw) {
    GamePlay::TileLevel& level = Board(BoardRig::Row(30), 5, 10, Algo());
    // This has to be a copy, not a reference: comparing two engines compares their whole state, so
    // even a single draw in BuildImageList would show.
    const std::mt19937 before = Engine::Random::Generator();
    std::vector<TileType*> list = level.BuildImageList();
    EXPECT_TRUE(Engine::Random::Generator() == before);
    ASSERT_EQ(list.size(), 30u);
    const auto& shortlist = level.ShortListedTypes();
    ASSERT_EQ(shortlist.size(), 10u);
    for (size_t i = 0; i < 30; ++i) {
        EXPECT_EQ(list[i], shortlist[i / 3]);
    }
}

// Of the 15 sets, ten go out as one per image and five are left over. The one-set share, 0.2 x 10,
// holds back two images, which leaves eight candidates for five sets. The first five in the
// shortlist get a second set, so the counts are 5 x 6 + 5 x 3 = 45.
TEST_F(Deal, LeftOverSetsGoToAllButTheOneSetImagesAndAreNeverDoubledUnderTheLimit) {
    GamePlay::TileLevel& level = Board(BoardRig::Row(45), 5, 10, Algo(0.2f));
    EXPECT_EQ(level.GetOneSetCount(), 2);
    std::vector<TileType*> list = level.BuildImageList();
    ASSERT_EQ(list.size(), 45u);
    const auto& shortlist = level.ShortListedTypes();
    auto counts = Counts(list);
    for (size_t k = 0; k < 10; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(counts[shortlist[k]], k < 5 ? 6 : 3);
    }
}

TEST_F(Deal, TheOneSetCountRoundsHalvesToEven) {
    struct Case {
        float probability;
        int variance;
        int expected;
    };
    // The products are 2.5, 3.5, 2.5, 1.5, 0.5 and 2.6. The first five come from fractions a float
    // holds exactly, so they are true halves and go to the even neighbour: 2, 4, 2, 2, 0. The last
    // is no half and rounds to 3 as usual.
    const Case cases[] = {{0.25f, 10, 2}, {0.875f, 4, 4}, {0.5f, 5, 2}, {0.5f, 3, 2}, {0.125f, 4, 0}, {0.26f, 10, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.probability * c.variance);
        GamePlay::TileLevel& level = Board(BoardRig::Row(3), 2, c.variance, Algo(c.probability));
        EXPECT_EQ(level.GetOneSetCount(), c.expected);
        // The next pass generates another board on the same rig, so this pass's level object goes
        // first.
        level.GetObject()->Destroy();
    }
}

TEST_F(Deal, TheFirstLevelDealsBackwardsWithoutADraw) {
    GamePlay::TileLevel& level =
        Board(BoardRig::LayoutJson({{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {0, 1}}, {{0, 0}, {1, 0}, {2, 0}}}), 1, 3,
              Algo(0.0f));
    // Taken before the deal as the reference. This works because nine tiles over three images give
    // one set each, so building the list again inside the deal yields the same order.
    std::vector<TileType*> expected = level.BuildImageList();
    const std::mt19937 before = Engine::Random::Generator();
    level.SetTileImagesWithDifficulty();
    EXPECT_TRUE(Engine::Random::Generator() == before);
    const auto& tiles = rig.assets->BoardTiles.list;
    ASSERT_EQ(tiles.size(), 9u);
    for (size_t i = 0; i < tiles.size(); ++i) {
        // The list is read from its end: of the nine tiles, tile 0 gets entry 8 and tile 8 gets
        // entry 0.
        EXPECT_EQ(tiles[i]->GetTileType(), expected[tiles.size() - 1 - i]);
    }
    // So the top layer gets the first image.
    EXPECT_EQ(tiles.back()->GetTileType(), level.ShortListedTypes()[0]);
}

TEST_F(Deal, CoverDepthCountsTheDistinctLayersAboveThroughCoversOfCovers) {
    // A pyramid: layer 2 over layer 1 over layer 0 in the middle, and a free tile at the side.
    GamePlay::TileLevel& level =
        Board(BoardRig::LayoutJson({{{2, 2}, {0, 4}, {4, 4}}, {{2, 2}, {0, 0}, {4, 0}}, {{2, 2}, {1, 4}, {3, 4}}}), 2,
              3, Algo());
    level.SetupOverlappingLayersForTiles();
    Tile* bottom = rig.TileAt(0);
    EXPECT_EQ(bottom->OverLappingLayers, 2);
    // Depth 1 fits only the middle cell (2, 2) of layer 1, which has one layer above it. That cell
    // is listed first in its layer but has index 5, so indexes do not follow the order in the
    // layout text.
    EXPECT_EQ(rig.TileAt(5)->OverLappingLayers, 1);
    EXPECT_EQ(rig.TileAt(6)->OverLappingLayers, 0);
    EXPECT_EQ(rig.TileAt(3)->OverLappingLayers, 0);
    EXPECT_EQ(rig.TileAt(1)->OverLappingLayers, 0);
    level.ResetOverlappingLayersForTiles();
    EXPECT_TRUE(bottom->AllOverlappingTiles.empty());
    // Emptying a vector keeps its storage, so a capacity of zero shows that the reset gives the
    // memory back too.
    EXPECT_EQ(bottom->AllOverlappingTiles.capacity(), 0u);
}

TEST_F(Deal, WithOnlyEasySetsEverySetLiesInOneDepthGroup) {
    // Three stacked rows: depths 2, 1 and 0, nine tiles each.
    std::vector<Cell> row;
    for (int i = 0; i < 9; ++i) {
        row.push_back({static_cast<float>(i), 0});
    }
    // With no hard or medium share, every roll ends as easy, and no set is picked for deep hiding.
    Meta::AlgoDifficultyData algo = Algo(0.0f);
    algo.SetHardDepthProbability = 0.0f;
    algo.SetMediumDepthProbability = 0.0f;
    algo.SetDeepHideProbability = 0.0f;
    // Nine images for 27 tiles means one set per image, so an image's layers are those of its one
    // set. With two sets per image, an image could cover two layers though each set lay in one.
    // Nine tiles per depth hold three whole sets, so no set has to straddle.
    GamePlay::TileLevel& level = Board(BoardRig::LayoutJson({row, row, row}, 9, 1), 2, 9, algo);
    level.SetTileImagesWithDifficulty();
    std::map<TileType*, std::set<int>> layersOf;
    for (Tile* t : rig.assets->BoardTiles.list) {
        ASSERT_NE(t->GetTileType(), nullptr);
        layersOf[t->GetTileType()].insert(t->Layer());
    }
    for (const auto& [type, layers] : layersOf) {
        EXPECT_EQ(layers.size(), 1u);
    }
}

TEST_F(Deal, DeepHideSpreadsTheRarestSetsOverThreeDepths) {
    std::vector<Cell> row;
    for (int i = 0; i < 9; ++i) {
        row.push_back({static_cast<float>(i), 0});
    }
    Meta::AlgoDifficultyData algo = Algo(0.0f);
    algo.SetHardDepthProbability = 0.0f;
    algo.SetMediumDepthProbability = 0.0f;
    // A share of 1 over nine sets picks all nine. With just three depth groups, each set must take
    // one tile from each, and nine sets use up the nine tiles of each group exactly.
    algo.SetDeepHideProbability = 1.0f;
    GamePlay::TileLevel& level = Board(BoardRig::LayoutJson({row, row, row}, 9, 1), 2, 9, algo);
    level.SetTileImagesWithDifficulty();
    std::map<TileType*, std::set<int>> layersOf;
    for (Tile* t : rig.assets->BoardTiles.list) {
        layersOf[t->GetTileType()].insert(t->Layer());
    }
    ASSERT_EQ(layersOf.size(), 9u);
    for (const auto& [type, layers] : layersOf) {
        EXPECT_EQ(layers.size(), 3u);
    }
}

TEST_F(Deal, TwoDepthGroupsAllowNoDeepHideAndTheMainDealStillRuns) {
    std::vector<Cell> row;
    for (int i = 0; i < 9; ++i) {
        row.push_back({static_cast<float>(i), 0});
    }
    Meta::AlgoDifficultyData algo = Algo(0.0f);
    algo.SetHardDepthProbability = 0.0f;
    algo.SetMediumDepthProbability = 0.0f;
    algo.SetDeepHideProbability = 1.0f;
    // Eighteen tiles in two layers, with six images of one set each. Hiding a set needs three
    // depth groups, so despite a share of 1 the sets are dealt as easy ones: three whole sets per
    // layer, which is why the count per layer divides by three.
    GamePlay::TileLevel& level = Board(BoardRig::LayoutJson({row, row}, 9, 1), 2, 6, algo);
    level.SetTileImagesWithDifficulty();
    std::map<TileType*, std::map<int, int>> perLayer;
    for (Tile* t : rig.assets->BoardTiles.list) {
        ASSERT_NE(t->GetTileType(), nullptr);
        ++perLayer[t->GetTileType()][t->Layer()];
    }
    for (const auto& [type, layers] : perLayer) {
        for (const auto& [layer, n] : layers) {
            EXPECT_EQ(n % 3, 0);
        }
    }
}

TEST_F(Deal, AFailedShuffledDealFallsBackToThePlainDeal) {
    GamePlay::TileLevel& level = Board(BoardRig::Row(9), 3, 3, Algo(0.0f));
    std::vector<TileType*> list = level.BuildImageList();
    // A tile short of the list: the last set runs out of tiles half way.
    rig.assets->BoardTiles.list.pop_back();
    // The capture must exist before the call, since the failure is caught inside
    // AssignShuffledTiles and shows only as a log line.
    Engine::LogCapture log;
    level.AssignShuffledTiles(list);
    EXPECT_TRUE(log.Contains("[ERR][ALGO] Exception: "));
    const auto& tiles = rig.assets->BoardTiles.list;
    for (size_t i = 0; i < tiles.size(); ++i) {
        // Eight tiles remain for nine entries: tile 0 gets entry 7, tile 7 gets entry 0, and entry
        // 8 is not used.
        EXPECT_EQ(tiles[i]->GetTileType(), list[tiles.size() - 1 - i]);
    }
    EXPECT_TRUE(tiles[0]->AllOverlappingTiles.empty());
}

TEST_F(Deal, EveryImageCoversAMultipleOfThreeTilesAtEveryLevelAndSeed) {
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        for (int gameLevel : {1, 2, 7}) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << " level " << gameLevel);
            // Reseeded in each pass so that a failing pair of seed and level gives the same deal
            // when run alone.
            Engine::Random::Seed(seed);
            rig.UseLayouts(
                {{"board",
                  BoardRig::LayoutJson(
                      {{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}, {0, 2}, {1, 2}, {2, 2}, {3, 2}},
                       {{0.5f, 0.5f}, {1.5f, 0.5f}, {2.5f, 0.5f}, {0.5f, 1.5f}, {1.5f, 1.5f}, {2.5f, 1.5f}},
                       {{1, 1, 3, 3}, {2, 1}, {1, 0}, {2, 0}}},
                      4, 3)}});
            rig.assets->GameLevel.SetValue(gameLevel);
            rig.Generate("board");
            // The layers list 12, 6 and 4 cells, 22 in all; the one cell written with four numbers
            // accounts for three tiles, which makes 24. The total must divide by three or the
            // check below could not hold.
            ASSERT_EQ(rig.assets->BoardTiles.Count(), 24u);
            rig.level->Init(rig.layers, Algo(0.3f), 4);
            rig.level->SetTileImagesWithDifficulty();
            std::map<TileType*, int> counts;
            for (Tile* t : rig.assets->BoardTiles.list) {
                ASSERT_NE(t->GetTileType(), nullptr);
                ++counts[t->GetTileType()];
            }
            for (const auto& [type, n] : counts) {
                EXPECT_EQ(n % 3, 0);
            }
            rig.level->GetObject()->Destroy();
        }
    }
}

} // namespace
} // namespace QM::Testing

namespace QM::Testing {
namespace {

// `rows` stacked rows of nine tiles: a tile of layer k lies under every layer above it, so its cover depth is
// rows - 1 - k and every depth group holds nine tiles.
std::string StackedRows(int rows) {
    std::vector<Cell> row;
    for (int i = 0; i < 9; ++i) {
        row.push_back({static_cast<float>(i), 0});
    }
    return BoardRig::LayoutJson(std::vector<std::vector<Cell>>(static_cast<size_t>(rows), row), 9, 1);
}

// The one-set share is zero, so no image is held back and only the depth odds shape the deal. Note
// the parameter order: easy, medium, hard.
Meta::AlgoDifficultyData DepthOnly(float easy, float medium, float hard, float deepHide) {
    Meta::AlgoDifficultyData algo = BoardRig::DefaultAlgo();
    algo.SetCountOneProbability = 0.0f;
    algo.SetEasyDepthProbability = easy;
    algo.SetMediumDepthProbability = medium;
    algo.SetHardDepthProbability = hard;
    algo.SetDeepHideProbability = deepHide;
    return algo;
}

// The depths of each image's tiles, counted per depth.
std::map<TileType*, std::map<int, int>> DepthsByImage(BoardRig& rig, int rows) {
    std::map<TileType*, std::map<int, int>> out;
    for (Tile* t : rig.assets->BoardTiles.list) {
        // Turns a layer into a cover depth: with three rows, layer 0 is at depth 2 and the top
        // layer at depth 0. The caller must pass the row count the board was built with.
        ++out[t->GetTileType()][rows - 1 - t->Layer()];
    }
    return out;
}

TEST(DealBranches, HardSetsPutOneTileInEachOfThreeDepthsAndMediumSetsSplitTwoAndOneOverNeighbours) {
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        {
            // The block ends this rig's life before the second one is built from the same seed.
            // Level 2 is used because level 1 is dealt in plain order, without regard to depth.
            BoardRig rig(seed);
            rig.UseLayouts({{"rows", StackedRows(3)}});
            rig.assets->GameLevel.SetValue(2);
            rig.Generate("rows");
            rig.level->Init(rig.layers, DepthOnly(0.0f, 0.0f, 1.0f, 0.0f), 9);
            rig.level->SetTileImagesWithDifficulty();
            for (const auto& [image, depths] : DepthsByImage(rig, 3)) {
                EXPECT_EQ(depths, (std::map<int, int>{{0, 1}, {1, 1}, {2, 1}})) << "hard: one tile per depth";
            }
        }
        BoardRig rig(seed);
        rig.UseLayouts({{"rows", StackedRows(3)}});
        rig.assets->GameLevel.SetValue(2);
        rig.Generate("rows");
        rig.level->Init(rig.layers, DepthOnly(0.0f, 1.0f, 0.0f, 0.0f), 9);
        rig.level->SetTileImagesWithDifficulty();
        // A medium set lies over two neighbouring depth groups; only a set that empties a group on its way may
        // reach the next one as well, so at most one set per group boundary spans three depths.
        int split = 0;
        int three = 0;
        for (const auto& [image, depths] : DepthsByImage(rig, 3)) {
            split += depths.size() == 2 ? 1 : 0;
            three += depths.size() == 3 ? 1 : 0;
        }
        EXPECT_LE(three, 2);
        // Of nine sets, at most two span three depths, so this bound still leaves room for two
        // that lie in a single depth.
        EXPECT_GE(split, 5) << "most medium sets lie over two depths";
    }
}

// The first deep-hidden set, drawn while five depth groups are left, lies at the depth positions (0, 1, 2),
// (1, 2, 3), (0, 2, 4) or (0, 2, 3), each of them for some draw.
TEST(DealBranches, DeepHidePutsTheRarestSetAtOneOfItsFourPositionPatterns) {
    const std::set<std::set<int>> patterns{{0, 1, 2}, {1, 2, 3}, {0, 2, 4}, {0, 2, 3}};
    std::set<std::set<int>> seen;
    // Sixty seeds give each of the four patterns a chance to turn up; the final comparison fails
    // on a missing pattern as well as on an unknown one.
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(seed);
        BoardRig rig(seed);
        rig.UseLayouts({{"rows", StackedRows(5)}});
        rig.assets->GameLevel.SetValue(2);
        rig.Generate("rows");
        // 45 tiles, fifteen images of one set each; 0.07 x 15 sets = one deep-hidden set (the first image).
        rig.level->Init(rig.layers, DepthOnly(1.0f, 0.0f, 0.0f, 0.07f), 15);
        rig.level->SetTileImagesWithDifficulty();
        // The first candidate: the image with the fewest tiles, first in the shortlist among equals.
        std::map<TileType*, int> tiles;
        for (Tile* t : rig.assets->BoardTiles.list) {
            ++tiles[t->GetTileType()];
        }
        TileType* first = nullptr;
        for (TileType* t : rig.level->ShortListedTypes()) {
            // The strict comparison keeps the earliest image among equals; here all have three
            // tiles, so it is the first in the shortlist. The count check also keeps tiles[t] from
            // adding a zero entry for an image that is not on the board.
            if (tiles.count(t) && (!first || tiles[t] < tiles[first])) {
                first = t;
            }
        }
        ASSERT_NE(first, nullptr);
        std::set<int> depths;
        auto byImage = DepthsByImage(rig, 5);
        for (const auto& [depth, n] : byImage[first]) {
            EXPECT_EQ(n, 1);
            depths.insert(depth);
        }
        EXPECT_TRUE(patterns.count(depths)) << "depths " << *depths.begin() << ".." << *depths.rbegin();
        seen.insert(depths);
    }
    EXPECT_EQ(seen, patterns);
}

} // namespace
} // namespace QM::Testing
