// The special-tile and joined-pair set-up steps of the board.
#include "gameplay/board/TileLevel.h"

#include "contracts/JigsawTileAnimation.h"
#include "contracts/LiveOpsSystem.h"
#include "contracts/PiggyBankData.h"
#include "core/helpers/ListExtensions.h"
#include "gameplay/tiles/Tile.h"
#include "gameplay/tiles/TileCollection.h"
#include "gameplay/tiles/TileCollectionHub.h"
#include "gameplay/tiles/TileConnectedAnimation.h"
#include "gameplay/tiles/TileList.h"
#include "gameplay/tiles/TileRef.h"

#include "engine/Log.h"
#include "engine/Random.h"

#include <algorithm>
#include <exception>

namespace QM::GamePlay {

using Tiles::Tile;
using Tiles::TileMacroState;
using Tiles::TileType;
using Tiles::TileCollection;

// Puts a coin value on up to three tiles, each with a different image. The distinct images are
// collected and shuffled first, so an image with many tiles is no likelier to be picked than a
// rare one. The value is drawn separately for each chosen tile.
void TileLevel::SetupPiggyTiles() {
    if (!BoardTiles || !PiggyBankData) {
        return;
    }
    std::vector<TileType*> images;
    for (Tile* t : BoardTiles->list) {
        if (std::find(images.begin(), images.end(), t->GetTileType()) == images.end()) {
            images.push_back(t->GetTileType());
        }
    }
    Keel::LanguageExtensions::ListExtensions::Shuffle(images);
    if (images.size() > 3) {
        images.resize(3);
    }
    for (TileType* image : images) {
        std::vector<Tile*> ofImage;
        for (Tile* t : BoardTiles->list) {
            if (t->GetTileType() == image) {
                ofImage.push_back(t);
            }
        }
        Keel::LanguageExtensions::ListExtensions::Shuffle(ofImage);
        if (!ofImage.empty()) {
            ofImage.front()->SetPiggyCoinOnCollect(PiggyBankData->GetRandomPiggyValue());
        }
    }
}

// Gives the macro state to at most count randomly chosen tiles. Only Normal tiles that are covered
// and not on a top layer qualify, so tiles that already hold another state keep it. When fewer
// tiles qualify than asked for, all of them are changed and nothing is reported.
void TileLevel::SetUpSpecialTiles(TileMacroState macroState, int32_t count) {
    if (!BoardTiles || count <= 0) {
        return;
    }
    std::vector<Tile*> candidates;
    for (Tile* t : BoardTiles->list) {
        if (t->MacroState() == TileMacroState::Normal && !IsTopLayer(t->Layer()) && IsCovered(t)) {
            candidates.push_back(t);
        }
    }
    Keel::LanguageExtensions::ListExtensions::Shuffle(candidates);
    for (size_t i = 0; i < candidates.size() && i < static_cast<size_t>(count); ++i) {
        candidates[i]->SetMacroState(macroState);
    }
}

// Gives every tile of the last type in the unlocked list a coin value to pay on merge. The value
// is 0 when LastTileUnlockCoinValue is not set. An exception from the lookup or the loop ends as a
// warning, so board set-up carries on; tiles marked before it keep their coins.
void TileLevel::SetUnlockedTiles() {
    if (!BoardTiles || !TileCollectionsHub) {
        return;
    }
    try {
        std::vector<TileType*> won = TileCollectionsHub->GetUnlockedRewardedTiles();
        if (won.empty()) {
            return;
        }
        TileType* newest = won.back();
        const int32_t coins = LastTileUnlockCoinValue ? LastTileUnlockCoinValue->GetValue() : 0;
        for (Tile* t : BoardTiles->list) {
            if (t->GetTileType() == newest) {
                t->SetPiggyCoinOnMerge(coins);
            }
        }
    } catch (const std::exception& e) {
        Engine::Log::Warning(std::string("TileLevel :: SetUnlockedTiles :: ") + e.what());
    }
}

void TileLevel::SetHiddenTilesForNormalGame() {
    if (!BoardTiles || !_algoDifficultyData.CanSpawnInvertedTiles()) {
        return;
    }
    int32_t count = 0;
    for (const Tile* t : BoardTiles->list) {
        if (!t->IsGatcha && t->MacroState() == TileMacroState::Normal && !IsTopLayer(t->Layer()) && IsCovered(t)) {
            ++count;
        }
    }
    // The cast drops the fraction. A probability of 0.3 over 9 counted tiles gives 2.7, so 2 tiles
    // are hidden, and a product below 1 hides none.
    const int32_t hidden =
        static_cast<int32_t>(_algoDifficultyData.InvertedTileProbability * static_cast<float>(count));
    if (hidden > 0) {
        SetUpSpecialTiles(TileMacroState::Hidden, hidden);
    }
}

// Unlike the probability-based step, this hides every gatcha tile that qualifies. It changes only
// tiles still in the Normal state, so a state set by an earlier step wins.
void TileLevel::SetGatchaTilesAsHidden() {
    if (!BoardTiles) {
        return;
    }
    for (Tile* t : BoardTiles->list) {
        if (t->IsGatcha && t->MacroState() == TileMacroState::Normal && !IsTopLayer(t->Layer()) && IsCovered(t)) {
            t->SetMacroState(TileMacroState::Hidden);
        }
    }
}

// Hides all covered Normal tiles outside the top layers, with no draw and no limit. Uncovered
// tiles stay visible, which leaves the player something to start with.
void TileLevel::SetAllTileLayersHidden() {
    if (!BoardTiles) {
        return;
    }
    for (Tile* t : BoardTiles->list) {
        if (t->MacroState() == TileMacroState::Normal && !IsTopLayer(t->Layer()) && IsCovered(t)) {
            t->SetMacroState(TileMacroState::Hidden);
        }
    }
}

void TileLevel::SetLiveOpsEventTiles(bool isLoadingPreviousState, bool hasCurrentEventTiles) {
    if (!LiveOpsSystem || !LiveOpsSystem->IsAnyEventActive()) {
        return;
    }
    // The sprite is requested before the checks below, so it is also requested when no tile is
    // replaced.
    LiveOpsSystem->TrySetEventSprite();
    if (isLoadingPreviousState && !hasCurrentEventTiles && LiveOpsSystem->HasInLevelTiles()) {
        Engine::Log::Info("[LiveOps][Info] Returning because the previous level was spawned with EventTiles");
        return;
    }
    if (LiveOpsSystem->CanPlaceEventTiles() && BoardTiles) {
        ApplyTilePack(BoardTiles->list, LiveOpsSystem->CurrentEventTileType());
    }
}

// Does nothing unless the event is of the kind that replaces the most frequent type.
void TileLevel::ApplyTilePack(const std::vector<Tile*>& tiles, TileType* eventTile) {
    if (LiveOpsSystem && LiveOpsSystem->EventTileReplacesHighest()) {
        ReplaceHighestTile(tiles, eventTile);
    }
}

// Finds the most frequent type among the Normal tiles, leaving out unlocked reward types and, on
// request, the types of the current collection. Types with a joined tile are left out as a whole
// because ReplaceHighestTile repaints every tile of the chosen type, whatever its state. Returns
// null when no type is left.
TileType* TileLevel::GetTileToReplace(const std::vector<Tile*>& tiles, bool excludeCurrentPack) const {
    std::vector<const TileType*> excluded;
    for (const Tile* t : tiles) {
        if (t->MacroState() == TileMacroState::Connected && t->GetTileType()) {
            excluded.push_back(t->GetTileType());
        }
    }
    if (TileCollectionsHub) {
        for (const TileType* rewarded : TileCollectionsHub->GetUnlockedRewardedTiles()) {
            excluded.push_back(rewarded);
        }
        if (excludeCurrentPack) {
            if (const TileCollection* pack = TileCollectionsHub->GetCurrentCollection()) {
                excluded.insert(excluded.end(), pack->TilesArray.begin(), pack->TilesArray.end());
            }
        }
    }
    std::vector<std::pair<TileType*, int>> counts;
    for (const Tile* t : tiles) {
        TileType* type = t->GetTileType();
        if (!type || t->MacroState() != TileMacroState::Normal ||
            std::find(excluded.begin(), excluded.end(), type) != excluded.end()) {
            continue;
        }
        auto it = std::find_if(counts.begin(), counts.end(), [type](const auto& c) { return c.first == type; });
        if (it == counts.end()) {
            counts.emplace_back(type, 1);
        } else {
            ++it->second;
        }
    }
    TileType* best = nullptr;
    int bestCount = 0;
    for (const auto& [type, count] : counts) {
        // The strict comparison lets the type seen first win a tie. With counts of 6, 9 and 9 in
        // board order, the second type is returned.
        if (count > bestCount) {
            best = type;
            bestCount = count;
        }
    }
    return best;
}

void TileLevel::ReplaceHighestTile(const std::vector<Tile*>& tiles, TileType* eventTile) {
    if (!eventTile || !LiveOpsSystem) {
        return;
    }
    // Types outside the current collection are preferred. The collection's own types are
    // considered only when nothing else is eligible, and if that fails too the board stays as it
    // is.
    TileType* target = GetTileToReplace(tiles, true);
    if (!target) {
        target = GetTileToReplace(tiles, false);
    }
    if (!target) {
        return;
    }
    const Engine::SpriteId bg = LiveOpsSystem->CurrentEventTileBG();
    for (Tile* t : tiles) {
        if (t->GetTileType() != target) {
            continue;
        }
        if (t->MacroState() == TileMacroState::Connected) {
            Engine::Log::Error("[LiveOps][Error] Spawning EventTile on ConnectedTile");
        }
        t->SetTileImage(eventTile);
        t->SetTileBG(bg);
    }
}

// Keeps event tiles only while an event is active, the board holds its tiles and the event is not
// in its last hours. In every other case the tiles with collection index 2 are turned back into
// ordinary ones.
void TileLevel::UnSpawnLiveOpsEventTiles(bool hasCurrentEventTiles) {
    if (LiveOpsSystem && LiveOpsSystem->IsAnyEventActive() && hasCurrentEventTiles &&
        !LiveOpsSystem->IsCurrentEventInLastHours()) {
        return;
    }
    if (!BoardTiles || !TileCollectionsHub) {
        return;
    }
    std::vector<TileType*> pool = TileCollectionsHub->GetTilesForVariance(15);
    if (pool.empty()) {
        return;
    }
    // One type is drawn for the whole group, outside the loop. Drawing per tile would split a
    // group of matching tiles into different images.
    TileType* plain = pool[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(pool.size())))];
    for (Tile* t : BoardTiles->list) {
        if (t->IndexOfCollection() == 2) {
            t->SetTileImage(plain);
            t->SetNormalTileBG();
        }
    }
}

// Marks the tiles of either type and leaves other backgrounds alone, so marks from an earlier pair
// of types remain until ResetAllTileBG runs. Passing the same type twice is fine.
void TileLevel::SetupTilesForCollectChallenge(const TileType* collectType1, const TileType* collectType2) {
    if (!BoardTiles) {
        return;
    }
    for (Tile* t : BoardTiles->list) {
        if (t->GetTileType() == collectType1 || t->GetTileType() == collectType2) {
            t->SetCollectTileBG();
        }
    }
}

// Covers every tile, so it removes event backgrounds as well as collect marks.
void TileLevel::ResetAllTileBG() {
    if (!BoardTiles) {
        return;
    }
    for (Tile* t : BoardTiles->list) {
        t->SetNormalTileBG();
    }
}

// Gives all tiles the same type, so any tile matches any other.
void TileLevel::SetupTilesForTestLevel() {
    if (!BoardTiles || !TileCollectionsHub) {
        return;
    }
    std::vector<TileType*> first = TileCollectionsHub->GetTilesForVariance(1);
    if (first.empty()) {
        return;
    }
    for (Tile* t : BoardTiles->list) {
        t->SetTileImage(first.front());
    }
}

// ---- Joined pairs ---------------------------------------------------------------------------------------------

void TileLevel::SetConnectedTilesForNormalGame() {
    if (!BoardTiles || !_algoDifficultyData.CanSpawnJointTiles()) {
        return;
    }
    // The probability is the share of tiles to be joined, and the half turns tiles into pairs.
    // With 0.1 and 90 tiles the result is 4.5, cut to 4 pairs, or 8 tiles.
    const int32_t pairs =
        static_cast<int32_t>(_algoDifficultyData.JointTileProbability * static_cast<float>(BoardTiles->Count()) * 0.5f);
    if (pairs > 0) {
        SpawnConnectedTiles(pairs);
    }
}

// Places up to count joined pairs by trial. Each attempt draws a layer and a centre tile and
// places at most one pair, so 51 attempts bound both the running time and the number of pairs.
// Attempts are also used up by layers with fewer than three candidates and by centres without a
// free neighbour. Pairs already placed stay when the attempts run out.
void TileLevel::SpawnConnectedTiles(int32_t count) {
    if (!BoardTiles || _tileLayers.empty()) {
        return;
    }
    constexpr int Attempts = 51;
    std::vector<Tile*> candidates;
    for (int attempt = 0; attempt < Attempts && count > 0; ++attempt) {
        const int32_t layer = Engine::Random::Range(0, static_cast<int>(_tileLayers.size()));
        // The list is rebuilt on each attempt because the layer changes. It may hold tiles that
        // are already joined; TrySpawnConnectedTile turns those down.
        candidates.clear();
        for (Tile* t : BoardTiles->list) {
            if (t->Layer() == layer && !t->IsGatcha && t->MacroState() != TileMacroState::Coin) {
                candidates.push_back(t);
            }
        }
        if (candidates.size() >= 3) {
            Tile* centre =
                candidates[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(candidates.size()) - 1))];
            count = TrySpawnConnectedTile(count, centre, candidates);
        }
    }
    if (count > 0) {
        Engine::Log::Error("Could not place join tiles!!!");
    }
}

// Tries to join the tile to a direct neighbour and returns the number of pairs still to place:
// count - 1 on success, count unchanged otherwise. The candidates come from a single layer, so a
// pair never spans two layers.
int32_t TileLevel::TrySpawnConnectedTile(int32_t count, Tile* tile, const std::vector<Tile*>& candidates) {
    if (tile->MacroState() != TileMacroState::Normal) {
        return count;
    }
    struct Side {
        float dx;
        float dy;
        Tiles::TileConnectedType centre;
        Tiles::TileConnectedType partner;
    };
    // Sides are tried in this order and the first free neighbour wins, so right is preferred to
    // left, down and up. Each row pairs opposite sides: a centre joined on its Right has a partner
    // joined on its Left.
    static constexpr Side sides[4] = {
        {1.0f, 0.0f, Tiles::TileConnectedType::Right, Tiles::TileConnectedType::Left},
        {-1.0f, 0.0f, Tiles::TileConnectedType::Left, Tiles::TileConnectedType::Right},
        {0.0f, -1.0f, Tiles::TileConnectedType::Down, Tiles::TileConnectedType::Up},
        {0.0f, 1.0f, Tiles::TileConnectedType::Up, Tiles::TileConnectedType::Down},
    };
    const Engine::Vec2 g = tile->GridPosition();
    for (const Side& side : sides) {
        const Engine::Vec2 cell{g.x + side.dx, g.y + side.dy};
        for (Tile* other : candidates) {
            Engine::Vec2 d = other->GridPosition() - cell;
            // Grid positions are floats, so cells are compared with a tolerance on the squared
            // distance, about 0.00001 units. For a centre at (2, 3) the first cell tested is (3,
            // 3).
            if (d.x * d.x + d.y * d.y >= 1e-10f) {
                continue;
            }
            if (other != tile && !other->IsConnectedTile() && other->MacroState() == TileMacroState::Normal) {
                SetConnectedTiles(tile, other, static_cast<int32_t>(side.centre), static_cast<int32_t>(side.partner));
                return count - 1;
            }
        }
    }
    return count;
}

// Links the two tiles in both directions, so either one leads to the other. The side values arrive
// as integers and are cast back to TileConnectedType. The joint animation is set only where a tile
// has a TileRef with one; the state and the links are set regardless.
void TileLevel::SetConnectedTiles(Tile* centre, Tile* partner, int32_t centreSide, int32_t partnerSide) {
    centre->SetMacroState(TileMacroState::Connected);
    partner->SetMacroState(TileMacroState::Connected);
    centre->SetConnectedTile(partner);
    partner->SetConnectedTile(centre);
    if (Tiles::TileRef* ref = centre->GetTileRef(); ref && ref->ConnectedTile) {
        ref->ConnectedTile->SetConnection(static_cast<Tiles::TileConnectedType>(centreSide));
    }
    if (Tiles::TileRef* ref = partner->GetTileRef(); ref && ref->ConnectedTile) {
        ref->ConnectedTile->SetConnection(static_cast<Tiles::TileConnectedType>(partnerSide));
    }
}

} // namespace QM::GamePlay
