#pragma once

#include "core/Asset.h"
#include "engine/Routine.h"
#include "engine/render/DrawList.h"

#include <string>

namespace QM::Tiles {
class TileType;
}

namespace QM::LiveOps {

// The live-event system as the board sees it. Until live events are built no event is ever active, so the board
// has nothing to do for them.
class LiveOpsSystem : public Keel::Asset {
public:
    virtual ~LiveOpsSystem() = default;
    // Start-up: the current events on the device clock, whatever the player's level.
    virtual void Initialize() {}
    virtual bool IsAnyEventActive() const { return false; }
    // Face of the first current event's tile; NoSprite when no event runs.
    virtual Engine::SpriteId CurrentEventTileBG() const { return Engine::NoSprite; }
    virtual Tiles::TileType* CurrentEventTileType() const { return nullptr; }
    virtual void TrySetEventSprite() {}
    virtual void LevelStarted() {}
    virtual void LevelResumed() {}
    virtual bool HasInLevelTiles() { return false; }
    // Event tiles merged in this level (three per merge).
    virtual int GetCollectedTilesInLevel() { return 0; }
    // The board gets event tiles: an event runs, its invite was accepted, it is not in its last hours and not
    // every step is won.
    virtual bool CanPlaceEventTiles() { return false; }
    // The event tile takes the place of the image most board tiles show.
    virtual bool EventTileReplacesHighest() const { return false; }
    virtual bool IsCurrentEventInLastHours() { return false; }
    // The event tile's name as texts show it ("EGG").
    virtual std::string CurrentEventTileName() const { return {}; }

    // The main menu's and the level-complete screen's hooks; with no event loaded each has nothing to do.
    virtual void Update() {}
    virtual void RefreshEventVariables() {}
    virtual void TryUnloadEventConfigs() {}
    virtual Engine::Routine OnMainMenuOpened() { co_return; }
    virtual Engine::Routine OnEventsTabScreenOpened() { co_return; }
    virtual bool WillSpawnUIOnMainMenu() const { return false; }
    virtual void SaveProgress() {}
    virtual Engine::Routine OnLevelCompleteRoutine() { co_return; }
    virtual Engine::Routine OnPostLevelCompleteRoutine() { co_return; }
};

} // namespace QM::LiveOps
