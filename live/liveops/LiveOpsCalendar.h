#pragma once

#include "contracts/LiveOpsSystem.h"
#include "core/helpers/DateTime.h"
#include "live/liveops/LiveOpsBaseEvent.h"
#include "live/liveops/LiveOpsCollectTileConfig.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Keel::Events {
class GameEvent;
}
namespace Keel::Variables {
class Bool;
}
namespace QM::Monetization {
class RewardHandler;
class TimeBasedBonus;
} // namespace QM::Monetization
namespace QM::GamePlay {
class GameEventWithTileCollect;
struct TileCollectData;
} // namespace QM::GamePlay
class UIViewState;

namespace QM::LiveOps {

// The calendar of live events: every event of the game, the ones current on the live-ops clock with their loaded
// configs, the counting of event tiles merged in a level, and the game's hooks passed on to the current configs.
// The live-ops clock is the device clock read at the last refresh; it does not move between refreshes.
class LiveOpsCalendar : public LiveOpsSystem {
public:
    std::vector<LiveOpsBaseEvent*> allEvents;
    std::vector<LiveOpsBaseEvent*> currentEvents;
    std::vector<LiveOpsCollectTileConfig*> currentEventsConfig;
    Monetization::RewardHandler* RewardHandler = nullptr;
    // The double-tiles booster: its own clock when wired, else the flag.
    Monetization::TimeBasedBonus* DoubleTilesBooster = nullptr;
    Keel::Variables::Bool* IsDoubleTilesBonusActive = nullptr;
    bool DoubleTilesActive() const;
    Keel::Variables::Int* GameLevel = nullptr;
    GamePlay::GameEventWithTileCollect* OnTileCollect = nullptr;
    Keel::Events::GameEvent* ShowLevelCompletePanel = nullptr;
    Tiles::TileType* currentEventTileType = nullptr;
    ::UIViewState* InviteViewState = nullptr;
    ::UIViewState* EndViewState = nullptr;
    ::UIViewState* IAPViewState = nullptr;
    ::UIViewState* RewardCanvasState = nullptr;

    static DateTime _CurrentTime;

    // The named resources configs are loaded from, by path; the calendar owns the events and configs it is given.
    void AddEvent(std::unique_ptr<LiveOpsBaseEvent> event);
    void AddConfig(const std::string& path, std::unique_ptr<LiveOpsCollectTileConfig> config);
    LiveOpsCollectTileConfig* LoadConfig(const std::string& path) const;
    // Keeps an event's tile or tile set for the run.
    template <typename T> T* Keep(std::unique_ptr<T> asset) {
        T* raw = asset.get();
        ownedAssets_.push_back(std::move(asset));
        return raw;
    }

    void Initialize() override;
    void Update() override;
    void TryUnloadEventConfigs() override;
    void RefreshEventVariables() override;
    void LevelStarted() override;
    void LevelResumed() override;
    void SaveProgress() override { SaveAddedTiles(); }
    void AddTile(const GamePlay::TileCollectData& data);
    void SaveAddedTiles();
    void ResetTotalTilesToStartTiles();

    Engine::Routine OnMainMenuOpened() override;
    Engine::Routine OnEventsTabScreenOpened() override;
    Engine::Routine OnLevelStartedRoutine();
    Engine::Routine OnLevelCompleteRoutine() override;
    Engine::Routine OnPostLevelCompleteRoutine() override;
    Engine::Routine OnLevelFailedRoutine();
    bool WillSpawnUIOnMainMenu() const override;
    void TrySetEventSprite() override;

    std::vector<LiveOpsCollectTileConfig*> GetAllActiveEvents() const;
    bool IsAnyEventActive() const override;
    bool HasInLevelTiles() override;
    int GetCollectedTilesInLevel() override;
    const std::vector<LiveOpsBaseEvent*>& GetAllBaseEvents() const { return allEvents; }
    std::vector<EventTile*> GetActiveTilePacks() const;
    static DateTime GetLiveOpsCurrentDateTime() { return _CurrentTime; }

    Engine::SpriteId CurrentEventTileBG() const override;
    Tiles::TileType* CurrentEventTileType() const override;
    bool CanPlaceEventTiles() override;
    bool EventTileReplacesHighest() const override;
    bool IsCurrentEventInLastHours() override;
    std::string CurrentEventTileName() const override;

    // The first current config; null when no event is current.
    LiveOpsCollectTileConfig* FirstConfig() const {
        return currentEventsConfig.empty() ? nullptr : currentEventsConfig.front();
    }
    void EventsSubscribe();
    void EventsUnsubscribe();

    static LiveOpsBaseEvent& UpdateDatesForRecurringEvents(LiveOpsBaseEvent& event);

private:
    void UpdateCurrentTime();
    void UpdateEventStates();
    void ConsiderEvent(LiveOpsBaseEvent* event);
    void UpdateEventDates();
    void UpdateEventTileType();
    void UpdateTemplateNames();
    void TryLoadEventConfigs(LiveOpsBaseEvent* event);
    void RefreshTileCount();
    bool IsCurrent(const LiveOpsBaseEvent* event) const;

    std::vector<std::unique_ptr<LiveOpsBaseEvent>> ownedEvents_;
    std::vector<std::unique_ptr<Keel::Asset>> ownedAssets_;
    std::map<std::string, std::unique_ptr<LiveOpsCollectTileConfig>> configs_;
    bool subscribed_ = false;
};

} // namespace QM::LiveOps
