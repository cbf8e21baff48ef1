/*
 * Checks how the hub chooses the tile pictures in play and how the catalogue is read from JSON.
 * The Catalogue fixture builds collections by hand; Standard adds six of them, connects the hub to
 * the progress, level and map data and calls Initialize, after which a test changes that data and
 * asks the hub again. Collections are addressed by position, so the order of the Add calls
 * matters. The last two tests work on TileCatalogue directly, with the real content file and with
 * damaged text.
 */
#include "gameplay/tiles/TileCatalogue.h"
#include "gameplay/tiles/TileCollectionHub.h"
#include "gameplay/tiles/TilePackProgressData.h"

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/render/SpriteRegistry.h"
#include "gameplay/design/WorldMapData.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace QM::Testing {
namespace {

using TilePacks::TilePackCollectionType;
using TilePacks::TilePackItemState;
using TilePacks::TilePackUpgradeType;
using Tiles::TileCollection;
using Tiles::TileType;

// A catalogue of made-up packs: position 0 and 1 zone packs of Zone1, 2 live-event set, 3 base pool, 4 rewarded,
// 5 a second-zone pack.
class Catalogue : public ::testing::Test {
protected:
    TileCollection& Add(TilePackCollectionType type, int pictures, Meta::ZoneType zone = Meta::ZoneType::Zone1,
                        TilePackUpgradeType upgrade = TilePackUpgradeType::Base) {
        auto c = std::make_unique<TileCollection>();
        c->Type = type;
        c->ZoneType = zone;
        c->UpgradeType = upgrade;
        // Taken before the collection is stored, so the index equals its position.
        c->CollectionIndex = static_cast<int>(collections.size());
        for (int i = 0; i < pictures; ++i) {
            types.push_back(std::make_unique<TileType>());
            c->TilesArray.push_back(types.back().get());
        }
        // The hub gets plain pointers while the fixture keeps ownership. The objects live on the
        // heap, so these pointers and the returned reference stay valid as the vectors grow.
        hub.AllCollections.push_back(c.get());
        collections.push_back(std::move(c));
        return *collections.back();
    }
    void Standard(int packPictures = 12, int basePictures = 30) {
        Add(TilePackCollectionType::Zone, packPictures);
        Add(TilePackCollectionType::Zone, 20, Meta::ZoneType::Zone1, TilePackUpgradeType::Extension1);
        Add(TilePackCollectionType::LiveOps, 4);
        Add(TilePackCollectionType::BasePool, basePictures);
        Add(TilePackCollectionType::RewardedTiles, 8);
        Add(TilePackCollectionType::Zone, 20, Meta::ZoneType::Zone2);
        // The hub works on the fixture's own objects, so a test can change them after Initialize
        // and see the effect. They have to be connected before that call.
        hub.ProgressData = &progress;
        hub.GameLevel = &level;
        hub.RewardedTileIndex = &rewardedIndex;
        hub.WorldMapData = &worldMap;
        hub.TileSetColorsList = {Engine::Color(1, 0, 0), Engine::Color(0, 1, 0), Engine::Color(0, 0, 1),
                                 Engine::Color(1, 1, 0), Engine::Color(0, 1, 1)};
        hub.Initialize();
    }
    std::vector<std::unique_ptr<TileType>> types;
    std::vector<std::unique_ptr<TileCollection>> collections;
    Tiles::TileCollectionHub hub;
    Meta::TilePackProgressData progress;
    Meta::WorldMapData worldMap;
    Keel::Variables::Int level;
    Keel::Variables::DBInt rewardedIndex;
};

TEST_F(Catalogue, AFirstRunMakesTheFirstZonePackCurrentAndNumbersEveryPicture) {
    Standard();
    EXPECT_EQ(hub.GetCurrentCollection(), collections[0].get());
    EXPECT_EQ(collections[0]->CurrentState, TilePackItemState::Active);
    // A picture is numbered by its place in its own collection, not across the catalogue.
    EXPECT_EQ(collections[3]->TilesArray[7]->TileIndex, 7);
    EXPECT_EQ(collections[3]->TilesArray[7]->CollectionIndex, 3);
    EXPECT_EQ(collections[3]->TilesArray[7]->BaseColor, hub.TileSetColorsList[0]);
    EXPECT_EQ(hub.GetTileFromCollection(3, 7), collections[3]->TilesArray[7]);
    // Index 30 is one past the last of 30 pictures, and there are only six collections. Both
    // lookups return null instead of reading outside the lists.
    EXPECT_EQ(hub.GetTileFromCollection(3, 30), nullptr);
    EXPECT_EQ(hub.GetTileFromCollection(9, 0), nullptr);
    EXPECT_EQ(hub.GetCollectionIndexOf(collections[5]->TilesArray[2]), 5);
}

TEST_F(Catalogue, ActiveTilesAreTheWonRewardedTilesThenThePackThenBasePicturesUpToTwenty) {
    Standard(12, 30);
    // Claimed as 3 and then 1, to show that the order of winning is kept and not sorted.
    progress.RewardedTileClaimed(3);
    progress.RewardedTileClaimed(1);
    std::vector<TileType*> active = hub.GetActiveTiles();
    // The pack's 12 pictures are filled up with 8 from the base pool to reach twenty; the 2 won
    // tiles come on top, 22 in all.
    ASSERT_EQ(active.size(), 22u);
    EXPECT_EQ(active[0], collections[4]->TilesArray[3]);
    EXPECT_EQ(active[1], collections[4]->TilesArray[1]);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(active[2 + i], collections[0]->TilesArray[i]);
    }
    // The base pictures start after 2 won and 12 pack pictures. A set of the full size 8 shows
    // that none was drawn twice.
    std::set<TileType*> base(active.begin() + 14, active.end());
    EXPECT_EQ(base.size(), 8u);
    for (TileType* t : base) {
        int index = collections[3]->GetIndexOf(t);
        EXPECT_GE(index, 0);
        EXPECT_LT(index, 29) << "the last base picture is never drawn";
    }
    // Base pictures are drawn at random, so both calls need the same seed to be comparable. The
    // shorter list must be the first 15 entries of the full one, of which the last is already a
    // base picture.
    Engine::Random::Seed(5);
    std::vector<TileType*> first = hub.GetTilesForVariance(15);
    Engine::Random::Seed(5);
    std::vector<TileType*> again = hub.GetActiveTiles();
    ASSERT_EQ(first.size(), 15u);
    EXPECT_TRUE(std::equal(first.begin(), first.end(), again.begin()));
}

TEST_F(Catalogue, ALargePackNeedsNoBasePictures) {
    Standard(24, 30);
    // 24 pictures are more than the twenty aimed for: nothing is added, and nothing is cut off
    // either.
    EXPECT_EQ(hub.GetActiveTiles().size(), 24u);
}

TEST_F(Catalogue, RandomBasePicturesNeverAskForMoreThanThePoolHolds) {
    Standard(2, 6);
    // A pack of 2 leaves 18 places to fill, but the pool holds 6. The draw stops there, and the
    // active list ends at 2 + 6 = 8.
    EXPECT_EQ(collections[3]->GetRandomTileTypes(18).size(), 6u);
    EXPECT_EQ(hub.GetActiveTiles().size(), 8u);
    EXPECT_TRUE(collections[3]->GetRandomTileTypes(0).empty());
}

TEST_F(Catalogue, WonRewardedTilesWrapAroundTheirCollectionAndADamagedEntryIsSkippedAlone) {
    Standard();
    // The rewarded collection has 8 pictures, so 9 wraps to 9 - 8 = 1. The negative entry is
    // dropped without losing the 2 behind it.
    progress.SaveData.RVTilesCollected = {9, -4, 2};
    std::vector<TileType*> won = hub.GetUnlockedRewardedTiles();
    ASSERT_EQ(won.size(), 2u);
    EXPECT_EQ(won[0], collections[4]->TilesArray[1]);
    EXPECT_EQ(won[1], collections[4]->TilesArray[2]);
}

TEST_F(Catalogue, TheRewardedTileIndexFollowsLevelAndZone) {
    Standard();
    // Eleven zones of ten levels each: zone index z runs from 10z + 1 to 10z + 10, so the last one
    // ends at level 110.
    for (int z = 0; z < 11; ++z) {
        worldMap.AddZone({"Zone1", "zone", z * 10 + 1, z * 10 + 10});
    }
    struct Case {
        int level;
        int expected;
    };
    // Level 44 lies in zone index 4: step(44 mod 20 = 4) = 1, plus 4 x 4. Level 104 in zone 10: 1 + (10 mod 9) x 4.
    const Case cases[] = {{44, 17}, {104, 5}, {3, 0}, {19, 8}, {20, 4}, {200, 0}};
    // Levels 19 and 20 share zone index 1, worth 1 x 4. Level 19 adds a step of 4 and gives 8;
    // level 20 has remainder 0, adds nothing and gives 4. Level 200 lies in no zone and gives 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        level.SetValue(c.level);
        hub.ValidateRewardedTiles();
        EXPECT_EQ(rewardedIndex.GetValue(), c.expected);
    }
}

TEST_F(Catalogue, TheNextPackOfAZoneFollowsTheUpgradeOrder) {
    Standard();
    // The base pack of this zone is already the current one, so the extension is next.
    EXPECT_EQ(hub.GetPackForZoneType(Meta::ZoneType::Zone1), collections[1].get());
    EXPECT_TRUE(hub.IsPackAvailableForZoneType(Meta::ZoneType::Zone1));
    progress.AddPack(*collections[1], TilePackItemState::Available);
    // Once the extension is in the progress data too, the zone has no pack left to offer.
    EXPECT_FALSE(hub.IsPackAvailableForZoneType(Meta::ZoneType::Zone1));
    EXPECT_EQ(hub.GetPackForZoneType(Meta::ZoneType::Zone2), collections[5].get());
}

TEST_F(Catalogue, BuyingAPackMakesItCurrentAndTheOldOneAvailable) {
    Standard();
    int updates = 0;
    Keel::Events::GameEvent updated;
    updated.Subscribe(Keel::Events::GameEventHandler::From(this, 1, [&] { ++updates; }));
    hub.TilePackUpdatedEvent = &updated;
    hub.PackBought(5);
    // The swap touches two packs but is announced once.
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(hub.GetCurrentCollection(), collections[5].get());
    EXPECT_EQ(collections[5]->CurrentState, TilePackItemState::Active);
    EXPECT_EQ(collections[0]->CurrentState, TilePackItemState::Available);
    // The saved progress has to agree with the states held by the collections, for the old pack as
    // well as the new one.
    EXPECT_EQ(progress.GetCollectionState(0), TilePackItemState::Available);
    EXPECT_EQ(progress.GetCollectionState(5), TilePackItemState::Active);
}

TEST_F(Catalogue, UnlockingAndRejectingRewardedTilesMovesTheIndexOn) {
    Standard();
    rewardedIndex.SetValue(9);
    // The index may run past the 8 pictures: 9 wraps to picture 1 for the lookup.
    EXPECT_EQ(hub.GetNextRewardedTile(), collections[4]->TilesArray[1]);
    hub.RewardedTileUnlocked();
    // The index is stored as it stood, 9 and not the wrapped 1; the wrapping happens when the won
    // tiles are read.
    EXPECT_EQ(progress.RewardedTiles(), (std::vector<int32_t>{9}));
    EXPECT_EQ(rewardedIndex.GetValue(), 10);
    hub.RewardedTileRejected();
    EXPECT_EQ(rewardedIndex.GetValue(), 11);
}

TEST(TileCatalogueContent, TheShippedCollectionsFillTheCatalogueInFileOrder) {
    Engine::SpriteRegistry sprites;
    Tiles::TileCatalogue catalogue;
    ASSERT_TRUE(catalogue.LoadFile(std::string(QM_DEFAULT_CONTENT_DIR) + "/tiles/collections.json", sprites));
    const auto& c = catalogue.Collections();
    ASSERT_GE(c.size(), 5u);
    EXPECT_EQ(c[2]->Type, TilePackCollectionType::LiveOps);
    EXPECT_EQ(c[3]->Type, TilePackCollectionType::BasePool);
    // Up to twenty base pictures may be needed and the last one is never drawn, so the pool must
    // hold at least 21.
    EXPECT_GE(c[3]->TilesArray.size(), 21u);
    EXPECT_NE(sprites.Find("emoji/1f34e"), Engine::NoSprite);
    for (size_t i = 0; i < c.size(); ++i) {
        EXPECT_EQ(c[i]->CollectionIndex, static_cast<int>(i));
    }
}

TEST(TileCatalogueContent, ADamagedEntryKeepsItsPlaceAndHoldsNoPictures) {
    Engine::SpriteRegistry sprites;
    Tiles::TileCatalogue catalogue;
    Engine::LogCapture log;
    ASSERT_TRUE(catalogue.LoadText(R"({"collections":[{"name":"a","type":"Nonsense","pictures":["1f34e"]},
        {"name":"b","type":"BasePool","pictures":["1f34e","../x","2b50"]}]})",
                                   sprites));
    // The entry with the unknown type still takes its place. Dropping it would shift every later
    // collection and change the indices they are addressed by.
    ASSERT_EQ(catalogue.Collections().size(), 2u);
    EXPECT_TRUE(catalogue.Collections()[0]->TilesArray.empty());
    // Three names are listed, but the one that is a path is left out on its own.
    EXPECT_EQ(catalogue.Collections()[1]->TilesArray.size(), 2u);
    EXPECT_TRUE(log.Contains("\"a\" is not valid"));
    // Valid JSON, but a list at the top where an object with "collections" is expected, so loading
    // fails as a whole.
    EXPECT_FALSE(catalogue.LoadText("[]", sprites));
}

} // namespace
} // namespace QM::Testing
