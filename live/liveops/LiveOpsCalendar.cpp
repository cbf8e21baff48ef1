/*
 * Chooses which live events are running, finds the tile-collecting config of each and counts the
 * event tiles of a level. Initialize and Update take a snapshot of the device time, bring
 * recurring events to the current year or month, and admit events whose window holds that snapshot
 * to currentEvents, with their configs in currentEventsConfig. TryUnloadEventConfigs takes
 * finished ones out again. During a level AddTile raises a per-level counter, which SaveAddedTiles
 * credits to the total on top of the count at level start. Readers such as CanPlaceEventTiles
 * answer from FirstConfig.
 */
#include "live/liveops/LiveOpsCalendar.h"

#include "contracts/TimeBasedBonus.h"
#include "core/helpers/DateTimeExtensions.h"
#include "core/ui/UIViewState.h"
#include "core/variables/DBManager.h"
#include "core/variables/Database.h"
#include "core/variables/Variables.h"
#include "engine/Log.h"
#include "gameplay/design/DesignRecords.h"
#include "gameplay/tray/TileCollectData.h"

#include <algorithm>
#include <exception>

namespace QM::LiveOps {

// One snapshot shared by the whole program. Time stands still between calls of UpdateCurrentTime,
// so all window checks of one pass agree on the same moment.
DateTime LiveOpsCalendar::_CurrentTime = DateTime::MinValue();

namespace {

// A free function because SetClock takes a plain function pointer, which cannot carry a calendar
// instance.
DateTime LiveOpsClock() {
    return LiveOpsCalendar::_CurrentTime;
}

template <typename T> bool Contains(const std::vector<T*>& list, const T* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

} // namespace

void LiveOpsCalendar::AddEvent(std::unique_ptr<LiveOpsBaseEvent> event) {
    // The raw pointer must be taken before the move, which leaves event null. The order of adding
    // matters: events are considered in this order, and the front of currentEvents supplies the
    // board tile.
    allEvents.push_back(event.get());
    ownedEvents_.push_back(std::move(event));
}

void LiveOpsCalendar::AddConfig(const std::string& path, std::unique_ptr<LiveOpsCollectTileConfig> config) {
    // Adding a path again destroys the config stored there, while currentEventsConfig holds raw
    // pointers to these objects, so a path must not be replaced while its config is current.
    configs_[path] = std::move(config);
}

LiveOpsCollectTileConfig* LiveOpsCalendar::LoadConfig(const std::string& path) const {
    auto it = configs_.find(path);
    return it == configs_.end() ? nullptr : it->second.get();
}

bool LiveOpsCalendar::IsCurrent(const LiveOpsBaseEvent* event) const {
    return Contains(currentEvents, event);
}

// ---- Clock and the choice of current events ----

void LiveOpsCalendar::UpdateCurrentTime() {
    // Must run before any window check: until the clock is set, LiveOpsBaseEvent::Clock returns
    // MinValue.
    _CurrentTime = ExtensionMethods::DateTimeExtensions::DeviceNow();
    LiveOpsBaseEvent::SetClock(&LiveOpsClock);
    ExtensionMethods::DateTimeExtensions::SetLiveOpsClock(&LiveOpsClock);
}

LiveOpsBaseEvent& LiveOpsCalendar::UpdateDatesForRecurringEvents(LiveOpsBaseEvent& event) {
    // A running event keeps its dates, or one that crosses a month end would jump: started on
    // January 28 for seven days, it would move to February 28 when checked on February 2.
    if (event.IsEventActive()) {
        return event;
    }
    const DateTime clock = LiveOpsBaseEvent::Clock();
    if (event.isYearlyEvent) {
        event.startDate.year = clock.Year();
        event.endDate.year = clock.Year();
    }
    // With start day 10 and a duration of 259200 seconds, a check in March gives March 10 00:00 to
    // March 13 00:00. If the month lacks the start day, such as 31 in April, UpdateEndDateTime
    // returns early and the previous moments stay.
    if (event.isMonthlyEvent) {
        event.startDate.year = clock.Year();
        event.startDate.month = clock.Month();
        event.endDate.year = clock.Year();
        event.endDate.month = clock.Month();
    }
    // One-off events need this too: their moments begin as MinValue, which IsEventActiveAt
    // rejects, until they are computed here.
    event.UpdateEndDateTime(event.startDate, event.duration);
    return event;
}

// Admits an event that has entered its window, but does not remove a current one that has left it;
// that is the work of TryUnloadEventConfigs.
void LiveOpsCalendar::ConsiderEvent(LiveOpsBaseEvent* event) {
    const bool current = IsCurrent(event);
    const bool inWindow = event->IsEventActive();
    if (!current && inWindow) {
        currentEvents.push_back(event);
        TryLoadEventConfigs(event);
    } else if (!current) {
        // Outside its window an event loses its saved player flags, so the next run of a recurring
        // event starts without the old invite, reminder, purchase and thank-you marks.
        auto& db = Keel::Variables::DBManager::GetDatabase();
        db.DeleteKey(event->inviteKey);
        db.DeleteKey(event->remindMeKey);
        db.DeleteKey(event->inAppPurchasedKey);
        // Tries again for an event that became current while its config could not be found.
        db.DeleteKey(event->thankYouKey);
    } else if (currentEventsConfig.empty()) {
        TryLoadEventConfigs(event);
    }
}

void LiveOpsCalendar::UpdateEventStates() {
    for (LiveOpsBaseEvent* event : allEvents) {
        UpdateDatesForRecurringEvents(*event);
        if (event->isSpecialEvent) {
            ConsiderEvent(event);
        }
    }
    // Special events take precedence: while anything is current, ordinary events are not
    // considered. The second pass can still admit several ordinary events, as it does not stop at
    // the first.
    if (!currentEvents.empty()) {
        return;
    }
    for (LiveOpsBaseEvent* event : allEvents) {
        UpdateDatesForRecurringEvents(*event);
        // Yearly events are skipped here, so a yearly event has to be marked special as well to
        // become current.
        if (!event->isYearlyEvent && !event->isSpecialEvent) {
            ConsiderEvent(event);
        }
    }
}

void LiveOpsCalendar::UpdateEventDates() {
    for (LiveOpsBaseEvent* event : allEvents) {
        UpdateDatesForRecurringEvents(*event);
    }
}

void LiveOpsCalendar::TryLoadEventConfigs(LiveOpsBaseEvent* event) {
    LiveOpsCollectTileConfig* config = LoadConfig(event->GetResourcesPath());
    if (!config) {
        Engine::Log::Error("[ERR][LIVEOPS] Config not found at " + event->GetResourcesPath() + " for " + event->name());
        return;
    }
    // Events that share a path share one config object; it keeps the event that loaded it first
    // and is not initialized twice.
    if (Contains(currentEventsConfig, config)) {
        return;
    }
    // Set before Initialize so that the config can already reach its event there.
    config->baseConfig = event;
    config->Initialize();
    currentEventsConfig.push_back(config);
    config->TrySetEventSprite();
}

void LiveOpsCalendar::Initialize() {
    // Emptying both lists makes each event in its window count as new, so its config is loaded and
    // initialized again. The clock comes next because the choice of events depends on it.
    currentEvents.clear();
    currentEventsConfig.clear();
    UpdateCurrentTime();
    UpdateEventStates();
    EventsSubscribe();
    UpdateEventDates();
    RefreshEventVariables();
    UpdateEventTileType();
    UpdateTemplateNames();
}

void LiveOpsCalendar::Update() {
    // Up to level 9, or without a GameLevel variable, nothing is refreshed; level 10 is the first
    // that passes. Initialize has no such limit.
    if (!GameLevel || GameLevel->GetValue() <= 9) {
        return;
    }
    UpdateCurrentTime();
    UpdateEventStates();
    UpdateEventTileType();
    UpdateTemplateNames();
}

// An event leaves only once the clock is strictly outside its closed window.
void LiveOpsCalendar::TryUnloadEventConfigs() {
    UpdateEventDates();
    // Uses the last snapshot and does not take a new one, so the caller has to refresh the time
    // first.
    const DateTime clock = _CurrentTime;
    for (size_t i = 0; i < currentEvents.size();) {
        LiveOpsBaseEvent* event = currentEvents[i];
        UpdateDatesForRecurringEvents(*event);
        // Both sides are needed because the dates may just have moved: an event of March 10 to 13
        // checked on April 2 now has the window April 10 to 13, and leaves because the clock is
        // before its start.
        if (clock > event->endDate.DateTime || clock < event->startDate.DateTime) {
            currentEvents.erase(currentEvents.begin() + static_cast<std::ptrdiff_t>(i));
            LiveOpsCollectTileConfig* config = LoadConfig(event->GetResourcesPath());
            auto it = std::find(currentEventsConfig.begin(), currentEventsConfig.end(), config);
            if (config && it != currentEventsConfig.end()) {
                currentEventsConfig.erase(it);
                // Runs after the config has left the list, so calendar queries made from OnRemove
                // no longer count it.
                config->OnRemove();
            }
            // No increment after an erase, since the next event has moved into index i.
            continue;
        }
        ++i;
    }
    if (currentEvents.empty()) {
        currentEventTileType = nullptr;
    }
}

void LiveOpsCalendar::UpdateEventTileType() {
    // The old type stays stored when no event is active; CurrentEventTileType hides it by
    // returning null.
    if (!IsAnyEventActive() || currentEvents.empty()) {
        return;
    }
    EventTile* tile = currentEvents.front()->eventTile;
    Tiles::TileType* type = tile ? tile->TileType : nullptr;
    if (currentEventTileType != type) {
        currentEventTileType = type;
    }
}

// Points the shared view states at the first config's templates. With no active event the names
// set earlier remain.
void LiveOpsCalendar::UpdateTemplateNames() {
    LiveOpsCollectTileConfig* config = FirstConfig();
    if (!IsAnyEventActive() || !config) {
        return;
    }
    if (InviteViewState) {
        InviteViewState->SetTemplateName(config->inviteTemplate);
    }
    if (EndViewState) {
        EndViewState->SetTemplateName(config->thankYouTemplate);
    }
    if (IAPViewState) {
        IAPViewState->SetTemplateName(config->eventIapTemplate);
    }
    if (RewardCanvasState) {
        RewardCanvasState->SetTemplateName(config->rewardsTemplate);
    }
}

// Covers the first config's entry alone, which is why LevelResumed reads two of the counters again
// for each current config.
void LiveOpsCalendar::RefreshEventVariables() {
    LiveOpsCollectTileConfig* config = FirstConfig();
    if (!IsAnyEventActive() || !config) {
        return;
    }
    if (auto* e = config->EventEntry()) {
        ReadCounter(e->uiCurrentCollected);
        ReadCounter(e->totalTilesCollected);
        ReadCounter(e->inLevelTilesCollected);
        ReadCounter(e->levelStartTiles);
        ReadCounter(e->collectedRewardIndex);
    }
}

// ---- Tile counting ----

void LiveOpsCalendar::EventsSubscribe() {
    if (subscribed_) {
        return;
    }
    // Set even if a signal is null, and later calls return early, so both signals must be assigned
    // before the first Initialize.
    subscribed_ = true;
    if (OnTileCollect) {
        OnTileCollect->Subscribe(this, &LiveOpsCalendar::AddTile);
    }
    if (ShowLevelCompletePanel) {
        ShowLevelCompletePanel->Subscribe(this, &LiveOpsCalendar::SaveAddedTiles);
    }
}

void LiveOpsCalendar::EventsUnsubscribe() {
    if (!subscribed_) {
        return;
    }
    subscribed_ = false;
    if (OnTileCollect) {
        OnTileCollect->Unsubscribe(this, &LiveOpsCalendar::AddTile);
    }
    if (ShowLevelCompletePanel) {
        ShowLevelCompletePanel->Unsubscribe(this, &LiveOpsCalendar::SaveAddedTiles);
    }
}

void LiveOpsCalendar::AddTile(const GamePlay::TileCollectData& data) {
    if (currentEventsConfig.empty()) {
        return;
    }
    // Events and configs are paired by index, and the double bound stops at the shorter list.
    // There is no early exit, so two events with the same tile type both count the tile.
    for (size_t i = 0; i < currentEventsConfig.size() && i < currentEvents.size(); ++i) {
        EventTile* tile = currentEvents[i]->eventTile;
        if (tile && tile->TileType && tile->TileType == data.TileType) {
            if (auto* e = currentEventsConfig[i]->EntryFor(data.TileType)) {
                // One signal adds three tiles to the level's counter, not one.
                e->inLevelTilesCollected.ApplyChange(3);
            }
        }
    }
}

// The level's tiles reach the running total as soon as the level-complete screen shows, before its bar runs,
// so that a kill on that screen loses none of them; the bar's own writes give the same value.
void LiveOpsCalendar::SaveAddedTiles() {
    const bool doubled = DoubleTilesActive();
    for (LiveOpsCollectTileConfig* config : currentEventsConfig) {
        if (auto* e = config->EventEntry()) {
            const int32_t inLevel = std::max(e->inLevelTilesCollected.GetValue(), 0);
            // Starting at 40 with 9 collected gives 49, or 58 with doubling. Building on
            // levelStartTiles rather than on the total lets this run twice without crediting the
            // tiles twice.
            const int32_t credited = e->levelStartTiles.GetValue() + (doubled ? inLevel * 2 : inLevel);
            // The larger value wins, so a total that is already higher is not lowered.
            e->totalTilesCollected.SetValue(std::max(e->totalTilesCollected.GetValue(), credited));
        }
    }
}

// Takes back what the level added to the total, for the first config.
void LiveOpsCalendar::ResetTotalTilesToStartTiles() {
    LiveOpsCollectTileConfig* config = FirstConfig();
    if (!config) {
        return;
    }
    if (auto* e = config->EventEntry()) {
        e->totalTilesCollected.SetValue(e->levelStartTiles.GetValue());
    }
}

void LiveOpsCalendar::RefreshTileCount() {
    try {
        for (size_t i = 0; i < currentEvents.size() && i < currentEventsConfig.size(); ++i) {
            auto* e = currentEventsConfig[i]->EventEntry();
            if (!e) {
                continue;
            }
            const int32_t total = ReadCounter(e->totalTilesCollected);
            // The saved total becomes the new baseline: 58 gives a level start of 58 and an
            // in-level count of 0. Tiles not yet credited by SaveAddedTiles are lost here.
            e->levelStartTiles.SetValue(total);
            e->inLevelTilesCollected.SetValue(0);
        }
    } catch (const std::exception& error) {
        Engine::Log::Error(std::string("[ERR][LIVEOPS] RefreshTileCount: ") + error.what());
    }
}

void LiveOpsCalendar::LevelStarted() {
    Update();
    RefreshEventVariables();
    RefreshTileCount();
}

// Unlike LevelStarted this skips RefreshTileCount, which would zero the in-level count and move
// the baseline in the middle of a level.
void LiveOpsCalendar::LevelResumed() {
    Update();
    RefreshEventVariables();
    for (LiveOpsCollectTileConfig* config : currentEventsConfig) {
        if (auto* e = config->EventEntry()) {
            ReadCounter(e->totalTilesCollected);
            ReadCounter(e->uiCurrentCollected);
        }
    }
}

// ---- Hooks ----

Engine::Routine LiveOpsCalendar::OnMainMenuOpened() {
    // Works on a copy because the list may change while the routine is suspended at co_await,
    // which would invalidate the loop's iterators. The configs run one after another, and the
    // hooks below follow the same pattern.
    const auto configs = currentEventsConfig;
    for (LiveOpsCollectTileConfig* config : configs) {
        co_await config->OnMainMenuOpened();
    }
}
Engine::Routine LiveOpsCalendar::OnEventsTabScreenOpened() {
    const auto configs = currentEventsConfig;
    for (LiveOpsCollectTileConfig* config : configs) {
        co_await config->OnEventsTabScreenOpened();
    }
}
Engine::Routine LiveOpsCalendar::OnLevelStartedRoutine() {
    const auto configs = currentEventsConfig;
    for (LiveOpsCollectTileConfig* config : configs) {
        co_await config->OnLevelStarted();
    }
}
Engine::Routine LiveOpsCalendar::OnLevelCompleteRoutine() {
    const auto configs = currentEventsConfig;
    for (LiveOpsCollectTileConfig* config : configs) {
        co_await config->OnLevelComplete();
    }
}
Engine::Routine LiveOpsCalendar::OnPostLevelCompleteRoutine() {
    const auto configs = currentEventsConfig;
    for (LiveOpsCollectTileConfig* config : configs) {
        co_await config->OnPostLevelComplete();
    }
}
Engine::Routine LiveOpsCalendar::OnLevelFailedRoutine() {
    const auto configs = currentEventsConfig;
    for (LiveOpsCollectTileConfig* config : configs) {
        co_await config->OnLevelFailed();
    }
}

bool LiveOpsCalendar::WillSpawnUIOnMainMenu() const {
    LiveOpsCollectTileConfig* config = FirstConfig();
    return config && config->WillSpawnUIOnMainMenu();
}

void LiveOpsCalendar::TrySetEventSprite() {
    if (IsAnyEventActive() && FirstConfig()) {
        FirstConfig()->TrySetEventSprite();
    }
}

// ---- Readers ----

bool LiveOpsCalendar::DoubleTilesActive() const {
    // A fully wired booster decides alone: once it has run out the answer is false, even if the
    // bonus flag is still set.
    if (DoubleTilesBooster && DoubleTilesBooster->EndTime && DoubleTilesBooster->Clock) {
        return DoubleTilesBooster->Running();
    }
    return IsDoubleTilesBonusActive && IsDoubleTilesBonusActive->GetValue();
}

std::vector<LiveOpsCollectTileConfig*> LiveOpsCalendar::GetAllActiveEvents() const {
    std::vector<LiveOpsCollectTileConfig*> active;
    for (LiveOpsCollectTileConfig* config : currentEventsConfig) {
        if (config->IsEventActive()) {
            active.push_back(config);
        }
    }
    return active;
}

bool LiveOpsCalendar::IsAnyEventActive() const {
    for (LiveOpsCollectTileConfig* config : currentEventsConfig) {
        if (config->IsEventActive()) {
            return true;
        }
    }
    return false;
}

// Needs an active event, whereas GetCollectedTilesInLevel returns the stored count of the first
// config whether or not its event is active.
bool LiveOpsCalendar::HasInLevelTiles() {
    LiveOpsCollectTileConfig* config = FirstConfig();
    if (!IsAnyEventActive() || !config) {
        return false;
    }
    auto* e = config->EventEntry();
    return e && ReadCounter(e->inLevelTilesCollected) > 0;
}

int LiveOpsCalendar::GetCollectedTilesInLevel() {
    LiveOpsCollectTileConfig* config = FirstConfig();
    auto* e = config ? config->EventEntry() : nullptr;
    return e ? e->inLevelTilesCollected.GetValue() : 0;
}

std::vector<EventTile*> LiveOpsCalendar::GetActiveTilePacks() const {
    std::vector<EventTile*> tiles;
    for (LiveOpsCollectTileConfig* config : currentEventsConfig) {
        // Selects by accepted invite and does not check the event's time window itself.
        if (config->IsInviteAccepted() && config->eventTile) {
            tiles.push_back(config->eventTile);
        }
    }
    return tiles;
}

Engine::SpriteId LiveOpsCalendar::CurrentEventTileBG() const {
    if (!IsAnyEventActive() || currentEvents.empty() || !currentEvents.front()->eventTile) {
        return Engine::NoSprite;
    }
    return currentEvents.front()->eventTile->TileBG;
}

Tiles::TileType* LiveOpsCalendar::CurrentEventTileType() const {
    return IsAnyEventActive() ? currentEventTileType : nullptr;
}

// Event tiles are placed while the event is active, its invite accepted, its last hours not yet
// reached and its goal still open.
bool LiveOpsCalendar::CanPlaceEventTiles() {
    LiveOpsCollectTileConfig* config = FirstConfig();
    return IsAnyEventActive() && config && config->eventTile && config->IsInviteAccepted() &&
           !config->IsEventInLastHours() && !config->HasCompletedEvent();
}

// False covers NONE and REPLACE_LOWEST_TILE as well as a missing config or tile, so it does not by
// itself mean that the lowest tile is replaced.
bool LiveOpsCalendar::EventTileReplacesHighest() const {
    LiveOpsCollectTileConfig* config = FirstConfig();
    return config && config->eventTile && config->eventTile->mutation == EventTileMutation::REPLACE_HIGHEST_TILE;
}

bool LiveOpsCalendar::IsCurrentEventInLastHours() {
    LiveOpsCollectTileConfig* config = FirstConfig();
    return config && config->IsEventInLastHours();
}

std::string LiveOpsCalendar::CurrentEventTileName() const {
    LiveOpsCollectTileConfig* config = FirstConfig();
    return config && config->eventTile ? config->eventTile->TileName : std::string();
}

} // namespace QM::LiveOps
