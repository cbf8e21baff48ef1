#pragma once

#include "core/Asset.h"
#include "engine/Math.h"
#include "gameplay/tiles/TilePackTypes.h"
#include "gameplay/tiles/TileType.h"
#include "gameplay/tiles/ZoneType.h"

#include <cstdint>
#include <string>
#include <vector>

namespace QM::Tiles {

// How a pack looks on the pack screens; read by those screens only.
struct TilePackCustomizationInfo {
    std::string PackName;
    Engine::SpriteId PackSprite = Engine::NoSprite;
    Engine::Color OutlineColor = Engine::Color::White();
    Engine::Color ShadowColor = Engine::Color::Black();
    Engine::Color PatternColor = Engine::Color::White();
    bool OverrideTiles = false;
    std::vector<Engine::SpriteId> TilePackSprites;
};

// One tile pack: its pictures in order and its place and state in the catalogue.
class TileCollection : public Keel::Asset {
public:
    TilePacks::TilePackCollectionType Type = TilePacks::TilePackCollectionType::Zone;
    Meta::ZoneType ZoneType = Meta::ZoneType::Zone1;
    TilePacks::TilePackUpgradeType UpgradeType = TilePacks::TilePackUpgradeType::Base;
    int32_t CoinPrice = 1000;
    TilePackCustomizationInfo CustomizationInfo;
    std::vector<TileType*> TilesArray;
    int32_t CollectionIndex = -1;
    TilePacks::TilePackItemState CurrentState = TilePacks::TilePackItemState::Locked;

    void Initialise(int32_t collectionIndex, TilePacks::TilePackItemState itemState,
                    const std::vector<Engine::Color>& colours);
    void UpdateState(TilePacks::TilePackItemState state) { CurrentState = state; }
    void SelectPack() { CurrentState = TilePacks::TilePackItemState::Active; }
    void DeSelectPack() { CurrentState = TilePacks::TilePackItemState::Available; }
    bool IsEquals(TilePacks::TilePackCollectionType type) const { return Type == type; }
    bool IsEquals(Meta::ZoneType zone) const {
        return Type == TilePacks::TilePackCollectionType::Zone && ZoneType == zone;
    }
    // Pictures at these positions, in list order; positions outside the pack are left out.
    std::vector<TileType*> GetTileTypesForIndexes(const std::vector<int32_t>& indexes) const;
    // `count` pictures drawn at random from all but the last picture; with count at or above that, the first
    // count pictures in order (never more than the pack holds).
    std::vector<TileType*> GetRandomTileTypes(int32_t count) const;
    int32_t GetIndexOf(const TileType* tileType) const;
    // Debug: keeps five of the pictures, in random order.
    void DebugSort();
};

} // namespace QM::Tiles
