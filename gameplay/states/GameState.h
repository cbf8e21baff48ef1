#pragma once

#include "core/events/GameEvent.h"
#include "core/statemachine/State.h"
#include "core/variables/Variables.h"
#include "engine/Handle.h"
#include "gameplay/tray/ITrayGameState.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {
class Object;
class Runtime;
class TemplateFactory;
} // namespace Engine
namespace QM::Analytics {
class AnalyticsSystem;
class IAnalyticsTracker;
} // namespace QM::Analytics
namespace QM::Layouts {
class LayoutTileGeneration;
}
namespace QM::LiveOps {
class MicroBattlePassConfig;
}
namespace QM::Tiles {
class Tile;
class TileList;
} // namespace QM::Tiles
namespace QM::UI {
class InGameInterstitial;
}

namespace QM::GamePlay {

class GameHud;
class TileFallAnimation;
class TileLevel;
class TileTray;

// What every level mode shares: the level's objects (board, HUD, tray view) and their removal, the level's
// counters, the fail sequence when the tray is full, the revive on resume, and the lifecycle events. One asset
// serves every level, so everything it holds is reset at each level's start and end.
class GameState : public Keel::StateMachine::State, public ITrayGameState {
public:
    static constexpr float ExitSlideSeconds = 0.5f;

    Layouts::LayoutTileGeneration* LayoutTileGeneration = nullptr;
    Tiles::TileList* BoardTiles = nullptr;
    TileTray* Tray = nullptr;
    Keel::Variables::Int* TilesTotal = nullptr;
    Keel::Variables::Int* TilesCollected = nullptr;
    Keel::Variables::Int* PowerUpUndoUsed = nullptr;
    Keel::Variables::Int* PowerUpHintUsed = nullptr;
    Keel::Variables::Int* PowerUpShuffleUsed = nullptr;
    Keel::Variables::Int* LevelReviveCount = nullptr;
    Keel::Variables::Bool* ShouldReviveGameOnResume = nullptr;
    // Templates of the board object and the HUD, by name in the factory.
    std::string LevelObjectTemplate = "TileLevel";
    std::string GameHudTemplate = "NormalGameHud";
    std::string LiveOpsVisualTemplate = "LiveOpsInGameVisual";
    const Engine::TemplateFactory* Templates = nullptr;
    // Where the level's objects go: this object, else the object at this path when the level starts (the game
    // scene's world), else the active scene.
    Engine::Object* LevelParent = nullptr;
    std::string LevelParentPath = "Game/World";
    Engine::Runtime* Runtime = nullptr;
    Keel::Events::GameEvent* GameStateStart = nullptr;
    Keel::Events::GameEvent* GameStateResume = nullptr;
    Keel::Events::GameEvent* GameStateExit = nullptr;
    Keel::Events::GameEvent* GameStatePause = nullptr;
    Keel::Events::GameEvent* LevelFail = nullptr;
    Keel::Events::GameEvent* LevelComplete = nullptr;
    Keel::Events::GameEvent* ShowBannerAd = nullptr;
    Keel::Events::GameEvent* HideBannerAd = nullptr;
    Analytics::AnalyticsSystem* Analytics = nullptr;
    Analytics::IAnalyticsTracker* Tracker = nullptr;
    UI::InGameInterstitial* InGameInterstitial = nullptr;
    LiveOps::MicroBattlePassConfig* MicroBattlePassConfig = nullptr;
    GamePlay::TileFallAnimation* TileFallAnimation = nullptr;

    void Configure(const nlohmann::json& fields) override;

    Engine::Routine Init(Keel::StateMachine::IState* listener) override;
    Engine::Routine Execute() override;
    Engine::Routine Tick() override;
    Engine::Routine Exit() override;
    Engine::Routine Resume() override;
    Engine::Routine Pause() override;
    Engine::Routine Cleanup() override;

    void TileTrayFull() override;
    void TileCollected(Tiles::Tile* tile) override;
    virtual void DestroyLevelObject();
    virtual void ResetState();
    virtual void ShowLevelObjects();
    virtual void HideLevelObjects();

    void DebugLevelComplete();

    // The level in play.
    TileLevel* LevelObject() const { return _levelObject.Get(); }
    GameHud* Hud() const { return _gameHud.Get(); }
    bool FailReported() const { return _failReported; }
    const std::vector<int32_t>& CollectedTileIndices() const { return _collectedTileIndices; }

protected:
    // Per-frame work every level mode shares; the modes' Tick steps call it first.
    void TickShared();
    Engine::Routine LevelFailed();
    // Makes the board object from its template under the level's parent; null when the template fails.
    TileLevel* CreateLevelObject();
    GameHud* CreateHud();
    // Finds where this level's objects go and hands the place to the tray for its view.
    Engine::Object* ResolveLevelParent();
    static void SetInt(Keel::Variables::Int* variable, int32_t value);

    Engine::Handle<TileLevel> _levelObject;
    Engine::Handle<GameHud> _gameHud;
    bool _failReported = false;
    // The fail sequence is under way; a second full tray before it ends starts nothing.
    bool _failSequenceRunning = false;
    std::vector<int32_t> _collectedTileIndices;
    Engine::Handle<Engine::Object> _levelParent;
};

} // namespace QM::GamePlay
