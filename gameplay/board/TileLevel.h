#pragma once

#include "core/variables/DBVariables.h"
#include "core/variables/Variables.h"
#include "engine/Object.h"
#include "engine/tween/TweenHandle.h"
#include "gameplay/design/DesignRecords.h"
#include "gameplay/tiles/TileInfo.h"

#include <cstdint>
#include <string>
#include <vector>

namespace QM::Sounds {
class TileLayerSounds;
}
namespace QM::Layouts {
class TileLayer;
}
namespace QM::LiveOps {
class LiveOpsSystem;
}
namespace QM::Meta {
class JigsawSpawnData;
}
namespace QM::Monetization {
class PiggyBankData;
}
namespace QM::Tiles {
class Tile;
class TileCollectionHub;
class TileConstants;
class TileList;
class TileType;
} // namespace QM::Tiles

namespace QM::GamePlay {

class TileLevelMultiResSupport;

// The board object of one level: it deals the images in sets of three (the plain deal on the first level, the
// deep-hide deal on every other), marks the special tiles, and when it starts fits itself to the screen, boots every
// tile and slides in.
class TileLevel : public Engine::Component {
public:
    bool IsAnimationDone = false;
    bool AnimateAllLayersSeparately = false;
    bool IsCascadeLevel = false;
    Tiles::TileConstants* TileConstants = nullptr;
    Tiles::TileList* BoardTiles = nullptr;
    Keel::Variables::Int* GameLevel = nullptr;
    Sounds::TileLayerSounds* TileLayerSounds = nullptr;
    GamePlay::TileLevelMultiResSupport* TileLevelMultiResSupport = nullptr;
    Tiles::TileCollectionHub* TileCollectionsHub = nullptr;
    Keel::Variables::Int* JigsawTileUnlockLevel = nullptr;
    Keel::Variables::Int* LastTileUnlockCoinValue = nullptr;
    Monetization::PiggyBankData* PiggyBankData = nullptr;
    Meta::JigsawSpawnData* JigsawSpawnData = nullptr;
    LiveOps::LiveOpsSystem* LiveOpsSystem = nullptr;

    void Init(std::vector<Layouts::TileLayer*> tileLayers, const Meta::AlgoDifficultyData& algoDifficultyData,
              int32_t tileVariance);
    void Init(std::vector<Layouts::TileLayer*> tileLayers);

    // The main-level set-up: the deal, then the special tiles in their fixed order.
    void SetUpTiles();
    void SetTileImagesWithDifficulty();
    // The image list for this board: every image of the shortlist in sets of three.
    std::vector<Tiles::TileType*> BuildImageList();
    int32_t GetOneSetCount() const;
    void AssignTilesWithoutShuffle(const std::vector<Tiles::TileType*>& list);
    void AssignShuffledTiles(const std::vector<Tiles::TileType*>& list);
    void SetupOverlappingLayersForTiles();
    void ResetOverlappingLayersForTiles();
    bool IsTopLayer(int32_t layer) const { return layer + 1 == static_cast<int32_t>(_tileLayers.size()); }
    bool IsBottomLayer(int32_t layer) const { return layer == 0; }
    Tiles::TileType* GetTileTypeFromCollectionAtIndex(int32_t collectionIndex, int32_t indexInCollection) const;

    // Daily-challenge set-ups.
    void SetupTilesForHiddenChallenge();
    void SetupTilesForStacksChallenge() { SetTileImagesWithDifficulty(); }
    void SetupCollectChallenge() { SetTileImagesWithDifficulty(); }

    // Special tiles.
    void SetupPiggyTiles();
    void SetUpSpecialTiles(Tiles::TileMacroState macroState, int32_t count);
    void SetUnlockedTiles();
    void SetHiddenTilesForNormalGame();
    void SetGatchaTilesAsHidden();
    void SetCoinTilesForNormalGame() {}
    void SetAllTileLayersHidden();
    void SetLiveOpsEventTiles(bool isLoadingPreviousState, bool hasCurrentEventTiles);
    // Restoring a level: event tiles of an ended event, or of an event in its last hours, become one plain image.
    void UnSpawnLiveOpsEventTiles(bool hasCurrentEventTiles);
    void ApplyTilePack(const std::vector<Tiles::Tile*>& tiles, Tiles::TileType* eventTile);
    // Every tile of the image most tiles show (first on a tie) takes the event tile; joined and won images and,
    // where possible, the player's own pack are spared.
    void ReplaceHighestTile(const std::vector<Tiles::Tile*>& tiles, Tiles::TileType* eventTile);
    Tiles::TileType* GetTileToReplace(const std::vector<Tiles::Tile*>& tiles, bool excludeCurrentPack = true) const;
    void SetupTilesForCollectChallenge(const Tiles::TileType* collectType1, const Tiles::TileType* collectType2);
    void ResetAllTileBG();
    void SetupTilesForTestLevel();
    void SetConnectedTilesForNormalGame();
    void SpawnConnectedTiles(int32_t count);
    int32_t TrySpawnConnectedTile(int32_t count, Tiles::Tile* tile, const std::vector<Tiles::Tile*>& candidates);
    void SetConnectedTiles(Tiles::Tile* centre, Tiles::Tile* partner, int32_t centreSide, int32_t partnerSide);

    // Entry, fitting and slides.
    void BootTilesStateMachine();
    void AnimateLayers();
    void AnimateCascadeLevel();
    void AnimateFullLevel();
    void Show();
    void Hide();

    const std::vector<Layouts::TileLayer*>& TileLayers() const { return _tileLayers; }
    const Meta::AlgoDifficultyData& AlgoDifficulty() const { return _algoDifficultyData; }
    const std::vector<Tiles::TileType*>& ShortListedTypes() const { return _shortListedType; }
    int32_t TileVariance() const { return _tileVariance; }
    int32_t LayersAnimatedCount() const { return _layersAnimatedCount; }

protected:
    void Start() override;

private:
    int32_t Level() const { return GameLevel ? GameLevel->GetValue() : 1; }
    std::vector<Tiles::Tile*> BoardList() const;
    bool IsCovered(const Tiles::Tile* tile) const;

    std::vector<Layouts::TileLayer*> _tileLayers;
    int32_t _layersAnimatedCount = 0;
    Meta::AlgoDifficultyData _algoDifficultyData;
    std::vector<Tiles::TileType*> _shortListedType;
    int32_t _tileVariance = 10;
    float _layerInDuration = 0.4f;
    Engine::TweenHandle _slideTween;
};

} // namespace QM::GamePlay
