/*
 * Runs the part of a level's life that does not depend on the mode: it clears the shared level
 * data, creates and destroys the board and HUD objects, and turns pause, resume and exit into
 * events. A derived state calls ResolveLevelParent before it creates the tray, HUD or board,
 * because all three are placed by the parent found there. Collected tiles arrive through
 * TileCollected and a full tray through TileTrayFull, which starts the fail routine. Events,
 * counters, board list and tray are reached through pointers that may be null, so each use is
 * guarded.
 */
#include "gameplay/states/GameState.h"

#include "analytics/AnalyticsSystem.h"
#include "contracts/InGameInterstitial.h"
#include "contracts/MicroBattlePassConfig.h"
#include "core/time/RoutineHandler.h"
#include "gameplay/board/TileFallAnimation.h"
#include "gameplay/board/TileLevel.h"
#include "gameplay/hud/GameHud.h"
#include "gameplay/tiles/Tile.h"
#include "gameplay/tiles/TileList.h"
#include "gameplay/tray/TileTray.h"

#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/scene/TemplateFactory.h"

namespace QM::GamePlay {

namespace {

void Raise(Keel::Events::GameEvent* event) {
    if (event) {
        event->Invoke();
    }
}

} // namespace

void GameState::Configure(const nlohmann::json& fields) {
    State::Configure(fields);
    Keel::Variables::ReadField(fields, "LevelObjectTemplate", LevelObjectTemplate, name());
    Keel::Variables::ReadField(fields, "GameHudTemplate", GameHudTemplate, name());
    Keel::Variables::ReadField(fields, "LevelParentPath", LevelParentPath, name());
}

void GameState::SetInt(Keel::Variables::Int* variable, int32_t value) {
    if (variable) {
        variable->SetValue(value);
    }
}

// Paused states are cleaned up before the reset, so whatever their Cleanup leaves in the tray,
// board list or counters is wiped before this level fills them.
Engine::Routine GameState::Init(Keel::StateMachine::IState* listener) {
    co_await State::Init(listener);
    if (listener) {
        co_await listener->CleanupAllPausedStates(this);
    }
    ResetState();
    Raise(ShowBannerAd);
}

Engine::Routine GameState::Execute() {
    if (InGameInterstitial) {
        InGameInterstitial->Execute();
    }
    co_await State::Execute();
}

void GameState::TickShared() {
    if (InGameInterstitial) {
        InGameInterstitial->Tick();
    }
}

Engine::Routine GameState::Tick() {
    TickShared();
    return {};
}

Engine::Routine GameState::Pause() {
    co_await State::Pause();
    if (Tray) {
        Tray->GameStatePaused();
    }
    Raise(HideBannerAd);
    Raise(GameStatePause);
    HideLevelObjects();
}

Engine::Routine GameState::Resume() {
    co_await State::Resume();
    Raise(ShowBannerAd);
    Raise(GameStateResume);
    ShowLevelObjects();
    // The flag asks for one revive. It is cleared after the tiles are restored and the tray is
    // emptied, so the next plain resume leaves the tray alone.
    if (ShouldReviveGameOnResume && ShouldReviveGameOnResume->GetValue()) {
        if (TileFallAnimation && BoardTiles) {
            co_await TileFallAnimation->StartRestoreAnimation(BoardTiles->list);
        }
        if (Tray) {
            Tray->ReturnAllTiles();
        }
        ShouldReviveGameOnResume->SetValue(false);
        if (LevelReviveCount) {
            LevelReviveCount->ApplyChange(1);
        }
    }
}

Engine::Routine GameState::Exit() {
    if (InGameInterstitial) {
        InGameInterstitial->Exit();
    }
    Raise(GameStateExit);
    HideLevelObjects();
    Raise(HideBannerAd);
    // The objects are hidden but must still exist during this half second; ResetState destroys
    // them right after it.
    co_await Engine::WaitSeconds(ExitSlideSeconds);
    ResetState();
    co_await State::Exit();
}

Engine::Routine GameState::Cleanup() {
    ResetState();
    co_await State::Cleanup();
}

// Runs from Init, Exit and Cleanup, so it has to work when there is nothing left to reset. The
// board list is cleared before the board object is destroyed, so it does not keep pointers to that
// board's tiles.
void GameState::ResetState() {
    _failReported = false;
    _failSequenceRunning = false;
    _collectedTileIndices = {};
    if (Tray) {
        Tray->Reset();
    }
    if (BoardTiles) {
        BoardTiles->Clear();
    }
    SetInt(TilesTotal, 0);
    SetInt(TilesCollected, 0);
    SetInt(PowerUpUndoUsed, 0);
    SetInt(PowerUpHintUsed, 0);
    SetInt(PowerUpShuffleUsed, 0);
    DestroyLevelObject();
}

void GameState::DestroyLevelObject() {
    if (TileLevel* level = _levelObject.Get()) {
        // An object already marked for destruction is not destroyed twice; the handle is reset
        // either way.
        if (Engine::Object* o = level->GetObject(); o && !o->IsDestroyPending()) {
            o->Destroy();
        }
    }
    _levelObject.Reset();
    if (GameHud* hud = _gameHud.Get()) {
        if (Engine::Object* o = hud->GetObject(); o && !o->IsDestroyPending()) {
            o->Destroy();
        }
    }
    _gameHud.Reset();
    if (Tray) {
        Tray->DestroyTray();
    }
}

void GameState::ShowLevelObjects() {
    if (GameHud* hud = _gameHud.Get()) {
        hud->Show();
    }
    if (TileLevel* level = _levelObject.Get()) {
        level->Show();
    }
    if (Tray) {
        Tray->Show();
    }
}

void GameState::HideLevelObjects() {
    if (GameHud* hud = _gameHud.Get()) {
        hud->Hide();
    }
    if (TileLevel* level = _levelObject.Get()) {
        level->Hide();
    }
    if (Tray) {
        Tray->Hide();
    }
}

void GameState::TileTrayFull() {
    if (_failSequenceRunning) {
        return;
    }
    // Set before the routine starts, because LevelFailed clears it again and may have no animation
    // to wait for.
    _failSequenceRunning = true;
    CustomUtilities::RoutineHandler::StartStaticRoutine(LevelFailed());
}

Engine::Routine GameState::LevelFailed() {
    // Set ahead of the animation, so a save requested while the tiles are still falling already
    // sees the failed level.
    _failReported = true;
    if (TileFallAnimation && BoardTiles) {
        co_await TileFallAnimation->StartLevelFailedAnimation(BoardTiles->list);
    }
    _failSequenceRunning = false;
    Raise(LevelFail);
}

void GameState::TileCollected(Tiles::Tile* tile) {
    if (!tile) {
        return;
    }
    // The index is noted in order of collection: tiles 4, 17 and 9 give the list 4, 17, 9. The
    // level save stores this list and a resume replays it.
    _collectedTileIndices.push_back(tile->BoardIndex());
    if (BoardTiles) {
        BoardTiles->Remove(tile);
    }
    if (TilesCollected) {
        TilesCollected->ApplyChange(1);
    }
}

// Announces a win without playing the board out; the board list and the counters are not touched
// here.
void GameState::DebugLevelComplete() {
    Raise(LevelComplete);
    if (Analytics) {
        Analytics->LevelCompleted();
    }
    if (MicroBattlePassConfig) {
        MicroBattlePassConfig->LevelCompleted();
    }
}

Engine::Object* GameState::ResolveLevelParent() {
    Engine::Object* parent = LevelParent;
    if (!parent && Runtime && !LevelParentPath.empty()) {
        parent = Runtime->FindPath(LevelParentPath);
    }
    // Held as a handle, which is empty when no parent was found; the templates are then
    // instantiated with a null parent.
    _levelParent = parent ? parent->GetHandle() : Engine::Handle<Engine::Object>();
    if (Tray) {
        Tray->ViewParent = parent;
    }
    return parent;
}

// Overwrites the handle to the board, so a previous board must be destroyed by the caller first,
// as it can't be reached through _levelObject afterwards.
TileLevel* GameState::CreateLevelObject() {
    if (!Templates) {
        return nullptr;
    }
    Engine::Object* o = Templates->Instantiate(LevelObjectTemplate, _levelParent.Get());
    TileLevel* level = o ? o->GetComponent<TileLevel>() : nullptr;
    _levelObject = level ? level->HandleAs<TileLevel>() : Engine::Handle<TileLevel>();
    return level;
}

GameHud* GameState::CreateHud() {
    if (!Templates) {
        return nullptr;
    }
    Engine::Object* o = Templates->Instantiate(GameHudTemplate, _levelParent.Get());
    // The live event's flights and floater sit over the HUD when that feature is in the game.
    if (Templates->Has(LiveOpsVisualTemplate)) {
        Templates->Instantiate(LiveOpsVisualTemplate, _levelParent.Get());
    }
    GameHud* hud = o ? o->GetComponentInChildren<GameHud>(true) : nullptr;
    _gameHud = hud ? hud->HandleAs<GameHud>() : Engine::Handle<GameHud>();
    return hud;
}

} // namespace QM::GamePlay
