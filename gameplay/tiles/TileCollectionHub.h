#pragma once

#include "core/Asset.h"
#include "core/events/GameEvent.h"
#include "core/variables/DBVariables.h"
#include "gameplay/tiles/TileCollection.h"
#include "gameplay/tiles/TilePackTypes.h"
#include "gameplay/tiles/TileType.h"
#include "gameplay/tiles/ZoneType.h"

#include <cstdint>
#include <string>
#include <vector>

namespace QM::Meta {
class TilePackProgressData;
class TilePackPriceDataTable;
class WorldMapData;
} // namespace QM::Meta

namespace QM::Tiles {

// The catalogue of every tile pack: which zone pack is current, which rewarded tiles were won, and from these the
// images a level may use. It also carries out pack unlocks, purchases and switches for the pack screens and keeps
// the tile-pack save in step. Position 2 of AllCollections is the live-event set, position 3 the fallback pool.
class TileCollectionHub : public Keel::Asset {
public:
    std::string TilePackFTUEDescription;
    Keel::Variables::DBInt* RewardedTileIndex = nullptr;
    Keel::Variables::Int* GameLevel = nullptr;
    Meta::TilePackProgressData* ProgressData = nullptr;
    Meta::WorldMapData* WorldMapData = nullptr;
    std::vector<Engine::Color> TileSetColorsList;
    Keel::Events::GameEvent* TilePackUpdatedEvent = nullptr;
    int32_t MinItemInScroll = 4;
    std::vector<TileCollection*> AllCollections;
    Meta::TilePackPriceDataTable* TilePackPriceDataTable = nullptr;

    void Configure(const nlohmann::json& fields) override;
    bool ExpectsContent() const override { return true; }

    void Initialize();
    void ValidateHub() { ValidateRewardedTiles(); }
    void ValidateRewardedTiles();
    void FirstTimeValidation();
    void SetCurrentCollection();
    int32_t GetIndexByCollectionType(TilePacks::TilePackCollectionType type) const;
    TileCollection* GetCurrentCollection();
    TileCollection* GetBaseCollection();
    TileCollection* GetCollection(int32_t index) const;
    std::vector<TileType*> GetCollectionTiles();
    std::vector<TileType*> GetUnlockedRewardedTiles() const;
    std::vector<TileType*> GetActiveTiles();
    std::vector<TileType*> GetTilesForVariance(int32_t variance);
    TileType* GetTileFromCollection(int32_t collectionIndex, int32_t tileIndex) const;
    int32_t GetCollectionIndexOf(const TileType* tileType) const;
    // None when every pack of that zone is already saved; ask IsPackAvailableForZoneType first.
    TileCollection* GetPackForZoneType(Meta::ZoneType zone) const;
    bool IsPackAvailableForZoneType(Meta::ZoneType zone) const { return GetPackForZoneType(zone) != nullptr; }
    bool HasUnlockAblePack() const;
    TileCollection* NewPackUnlocked(TilePacks::TilePackItemState state);
    void SwitchPacks(int32_t newIndex);
    void PackBought(int32_t index);
    void FirstPackBought(int32_t index);
    int32_t FtuePackIndex() const { return _ftuePackIndex; }
    TileType* GetNextRewardedTile() const;
    void RewardedTileUnlocked();
    void RewardedTileRejected();
    bool IsInitialized() const { return _isInitialized; }

    void DebugPackUnlocked(Meta::ZoneType zone);
    void DebugAllPackUnlocked();
    void DebugAllPackBuy();
    void DebugResetProgress();
    void DebugAddPack();

    // The zone of the current level: its index in the zone list (0 when none holds it) and its type.
    int32_t ZoneIndexInCollection() const;
    Meta::ZoneType CurrentZoneType() const;

private:
    TileCollection* FirstOfType(TilePacks::TilePackCollectionType type) const;

    TileCollection* _baseCollection = nullptr;
    TileCollection* _rewardedCollection = nullptr;
    TileCollection* _currentCollection = nullptr;
    int32_t _minTilesRequired = 20;
    bool _isInitialized = false;
    int32_t _ftuePackIndex = -1;
};

} // namespace QM::Tiles
