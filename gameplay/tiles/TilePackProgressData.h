#pragma once

#include "core/Asset.h"
#include "gameplay/tiles/TilePackTypes.h"
#include "gameplay/tiles/ZoneType.h"

#include <cstdint>
#include <vector>

namespace QM::Tiles {
class TileCollection;
}

namespace QM::Meta {

struct TilePackCollectionInfo {
    int32_t CollectionIndex = 0;
    TilePacks::TilePackCollectionType CollectionType = TilePacks::TilePackCollectionType::Zone;
    Meta::ZoneType ZoneType = Meta::ZoneType::Zone1;
    TilePacks::TilePackUpgradeType UpgradeType = TilePacks::TilePackUpgradeType::Base;
    TilePacks::TilePackItemState ItemState = TilePacks::TilePackItemState::Available;
};

struct TilePackSaveData {
    int32_t PacksCollected = 0;
    std::vector<int32_t> RVTilesCollected;
    std::vector<TilePackCollectionInfo> CollectedPacks;
};

// What the catalogue keeps about owned packs and won rewarded tiles. This one holds the record in memory for the
// run; the persisted tile-pack save takes its place with the same operations.
class TilePackProgressData : public Keel::Asset {
public:
    TilePackSaveData SaveData;

    virtual ~TilePackProgressData() = default;
    // True on a first run (nothing saved yet).
    virtual bool Init();
    virtual void SaveProgress() {}
    const std::vector<int32_t>& RewardedTiles() const { return SaveData.RVTilesCollected; }
    virtual void ResetRewardedTiles();
    virtual void RewardedTileClaimed(int32_t tileIndex);
    virtual void AddPack(const Tiles::TileCollection& tileCollection, TilePacks::TilePackItemState state);
    virtual void SwitchPacks(int32_t lastSelected, int32_t newTilePack);
    TilePacks::TilePackItemState GetCollectionState(int32_t collectionIndex) const;
    int32_t GetPackIndex(const Tiles::TileCollection& tileCollection) const;
    bool HasPacksAvailableToBuy() const;
    virtual void ResetProgress();
    virtual void DebugResetProgress();

protected:
    bool hasSave_ = false;
    static constexpr size_t maxCount = 5;
};

} // namespace QM::Meta
