#pragma once

#include "core/events/GameEvent.h"
#include "core/variables/Variables.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/render/DrawList.h"
#include "gameplay/layouts/LevelLayout.h"
#include "gameplay/tiles/ITouchable.h"
#include "gameplay/tiles/TileEvent.h"
#include "gameplay/tiles/TileInfo.h"

#include <memory>
#include <vector>

namespace QM::Tiles {

class TileRef;
class TileType;
namespace StateMachine {
class TileState;
}

// One board tile with a fixed place on one layer. It knows the tiles of higher layers that lie over it (its
// covers), is free when none is left, and tells the tiles beneath it when it leaves the board, comes back by undo
// or merges in the tray. What a tap or an uncovering does is its state machine's business.
class Tile : public Engine::Component, public ITouchable {
public:
    TileEvent TileCollected;
    TileEvent TileUndo;
    TileEvent TileMerged;
    TileRef* _ref = nullptr;
    TileInfo _info;
    std::vector<Tile*> _overlappingTiles;
    std::vector<Tile*> _overlappingTilesOriginal;
    Keel::Events::GameEvent* TileTapped = nullptr;
    Keel::Variables::Bool* TileDebugColorEnabled = nullptr;
    std::vector<Tile*> AllOverlappingTiles;
    int32_t OverLappingLayers = 0;
    bool SetImageCalled = false;
    bool IsTouchEnabled = true;
    bool IsGatcha = false;

    // Properties.
    int32_t PiggyCoinOnCollect() const { return _info.PiggyCoinOnCollect; }
    void SetPiggyCoinOnCollect(int32_t v) { _info.PiggyCoinOnCollect = v; }
    int32_t PiggyCoinOnMerge() const { return _info.PiggyCoinOnMerge; }
    void SetPiggyCoinOnMerge(int32_t v) { _info.PiggyCoinOnMerge = v; }
    TileMacroState MacroState() const { return _info.MacroState; }
    void SetMacroState(TileMacroState s) { _info.MacroState = s; }
    TileRef* GetTileRef() const { return _ref; }
    float TileUnitSize() const;
    Tiles::TileType* GetTileType() const { return _info.TileType; }
    Engine::Vec2 GridPosition() const { return _info.GridPosition; }
    int32_t Layer() const { return _info.LayerIndex; }
    int32_t IndexInCollection() const { return _info.IndexInCollection; }
    int32_t IndexOfCollection() const { return _info.IndexOfCollection; }
    int32_t BoardIndex() const { return _info.BoardIndex; }
    Engine::Vec3 BoardPosition() const { return _info.Position; }
    StateMachine::TileState* State() const;
    // The current state, held: an operation called through it may change the state without ending it.
    std::shared_ptr<StateMachine::TileState> StatePtr() const;
    bool HasOverLappingTiles() const { return !_overlappingTiles.empty(); }
    const std::vector<Tile*>& OverLappingTiles() const { return _overlappingTiles; }

    // The partner of a joined pair; none once that tile is gone.
    Tile* ConnectedTile() const { return connected_.Get(); }
    void SetConnectedTile(Tile* partner);
    bool IsConnectedTile() const { return ConnectedTile() != nullptr; }

    void Init(const Layouts::LayoutTile& layoutTile, int32_t layerIndex, int32_t boardIndex);
    void SetTileImage(Tiles::TileType* tileType);
    void TryAssignCorrectBG();
    void SetLiveOpsBG();
    void SetConnectedTileBG();
    void SetHiddenTileBG();
    void SetNormalTileBG();
    void SetCollectTileBG();
    void SetTileBG(Engine::SpriteId sprite);
    void StartStateMachine();

    bool IsOverLappingTile(const Tile& other) const;
    void AddIfOverlappingTile(Tile& other);
    void AddOverlapping(Tile& other);
    void RemoveAllOverlappingTiles();

    void Merge(int direction);
    void Collected();
    void Undoed();
    bool CompareTile(const Tile& other) const { return _info.TileType == other._info.TileType; }

    void OnOverlappingTileCollected(Tile* cover);
    void OnOverlappingTileUndo(Tile* cover);
    void OnOverlappingTileMerged(Tile* cover);

    void CheckIfCompletelyOverlapped();
    Engine::Routine CheckIfCompletelyOverlappedAfterDelay(float delay);

    void TouchBegan() override;

    // The tile's picture and face are drawn (not buried under its covers).
    bool IsContainerShown() const;

protected:
    void OnDestroy() override;

private:
    void SubscribeTo(Tile& cover);
    void UnsubscribeFrom(Tile& cover);

    Engine::Handle<Tile> connected_;
};

} // namespace QM::Tiles
