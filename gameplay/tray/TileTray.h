#pragma once

#include "core/Asset.h"
#include "core/events/GameEvent.h"
#include "core/variables/Variables.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/tween/TweenHandle.h"
#include "gameplay/tray/TileCollectData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {
class Object;
class Runtime;
class TemplateFactory;
} // namespace Engine
namespace QM::Tiles {
class Tile;
class TileList;
class TileType;
} // namespace QM::Tiles

namespace QM::GamePlay {

class ITileTrayView;
class ITrayGameState;

// The tray's logic: where an arriving tile goes (after the last tray tile of its image, or at the end), shifting
// the others, merging every three settled tiles of one image, the full-tray verdict and the one-free-slot alert.
// It never moves a tile itself: it tells the tile's state where to go, to merge or to go back.
class TileTray : public Keel::Asset {
public:
    static constexpr float AlertCheckDelay = 1.5f;

    // Template of the view made for each level, and the factory that knows it.
    std::string TrayTemplate = "TileTrayView";
    const Engine::TemplateFactory* Templates = nullptr;
    // Where the view goes (null: the active scene).
    Engine::Object* ViewParent = nullptr;
    Engine::Runtime* Runtime = nullptr;
    Engine::Vec3 TrayStartPosition{-3.0f, -6.0f, -40.0f};
    Tiles::TileList* TrayTiles = nullptr;
    Keel::Variables::Int* TrayLimit = nullptr;
    Keel::Events::GameEvent* TileHaveMerged = nullptr;
    GameEventWithTileCollect* OnTileMerged = nullptr;

    void Configure(const nlohmann::json& fields) override;
    bool ExpectsContent() const override { return true; }

    // Level states.
    void CreateTray(ITrayGameState* gameState);
    void DestroyTray();
    void Reset();
    void Show();
    void Hide();
    void GameStatePaused();
    void ReturnAllTiles();

    // Tile state holders.
    Engine::Vec3 IncomingTile(Tiles::Tile* tile);
    void CheckTray();
    void TileMerged(Tiles::Tile* tile);
    void RemoveTile(Tiles::Tile* tile);
    int32_t GetRemainingSlots() const;
    int32_t GetAvailableSlotCount() const;
    // A tile of a joined pair holds a slot from its tap until its flight starts, so the pair can never overfill.
    void ReserveSlot(Tiles::Tile* tile);

    // Queries.
    int32_t TileInTrayCount() const;
    Tiles::TileList* InTrayTiles() const { return TrayTiles; }
    ITileTrayView* GetTileTrayView() const;
    Engine::Vec3 TrayWorldPosition();
    Engine::Vec3 PositionAtIndex(int32_t index, float tileSize);
    bool ContainsElement(const Tiles::TileType* tileType) const;
    int32_t GetCountOfElement(const Tiles::TileType* tileType) const;
    bool CanTileBeAdded(const Tiles::TileType* tileType) const;
    Tiles::Tile* GetLastTileIn() const;
    bool HasTileInTray() const { return GetLastTileIn() != nullptr; }
    std::vector<int32_t> TileBoardIndices() const;
    bool HasExtraSlot() const;
    void ExtraSlotRvStateCheck();
    void ExtraSlotFromResumeGameState();
    bool CanAddMoreTiles() const { return GetRemainingSlots() > 0; }
    bool CanCollectConnectedTiles() const { return GetAvailableSlotCount() > 1; }
    void EnteredTray(Tiles::Tile* /*tile*/) { CheckTray(); }
    void CheckTrayAlertState();

    const std::vector<Tiles::Tile*>& TilesOrder() const { return _tilesOrder; }
    size_t ReservedSlots() const { return _reserved.size(); }
    ITrayGameState* GameState() const { return _gameState; }

private:
    int32_t GetIndexInTray(Tiles::Tile* tile);
    bool SearchForMerge();
    void TryGiveUnlockedTileCoin(int i, Tiles::Tile* tile);
    int32_t Limit() const;
    int32_t Count() const;

    Engine::Handle<Engine::Object> _trayViewObject;
    ITileTrayView* _trayView = nullptr;
    std::vector<Tiles::Tile*> _tilesOrder;
    std::vector<Tiles::Tile*> _reserved;
    ITrayGameState* _gameState = nullptr;
    Engine::TweenHandle _delayTween;
    // Scratch lists of the merge search, kept so a search allocates nothing once warm.
    std::vector<Tiles::Tile*> settledScratch_;
    std::vector<std::pair<Tiles::TileType*, std::vector<Tiles::Tile*>>> groupsScratch_;
};

} // namespace QM::GamePlay
