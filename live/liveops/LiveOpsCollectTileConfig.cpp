/*
 * Drives one collect-tile event for the player: which phase it is in, under which keys its
 * progress is saved, and which page or popup a hook of the game brings up. Initialize comes first,
 * since it derives the keys and _tileType that the flag tests and EventEntry depend on. The hooks
 * then weigh the saved flags, the live-ops clock and the event tile's counters, and either raise
 * an event through Context or instantiate a template under a screen found in the scenes. Spawned
 * pages are remembered as handles, so a later hook can tell a living page from one that is gone.
 */
#include "live/liveops/LiveOpsCollectTileConfig.h"

#include "core/events/GameEvent.h"
#include "core/variables/DBManager.h"
#include "core/variables/Database.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/scene/TemplateFactory.h"
#include "gameplay/design/DesignRecords.h"
#include "gameplay/levelend/LevelCompleteView.h"
#include "gameplay/tiles/TileType.h"
#include "live/liveops/LiveOpsSceneSearch.h"
#include "meta/mainmenu/EventsTab.h"
#include "meta/mainmenu/HomeTab.h"

#include <algorithm>

namespace QM::LiveOps {
namespace {

using Keel::Variables::DBManager;

// Only a stored 1 counts as set, which is the value SetFlag writes. An empty key reads as not set
// and does not reach the database.
bool FlagSet(const std::string& key) {
    if (key.empty()) {
        return false;
    }
    return DBManager::GetDatabase().GetInt(key) == 1;
}

// The line is built only when the debug mode is on: the tests below run every frame on the main menu.
template <typename F> void Debug(bool on, F&& line) {
    if (on) {
        Engine::Log::Info(line());
    }
}

} // namespace

// Refresh comes before the test so that the check is made on the stored value. A stored -4 is
// logged as -4 and returned as 0; the 0 goes straight into Value, not through SetValue.
int32_t ReadCounter(Keel::Variables::DBInt& counter) {
    counter.Refresh();
    if (counter.Value < 0) {
        Engine::Log::Error("[ERR][LIVEOPS] Damaged counter " + counter.Key + ": " + std::to_string(counter.Value) +
                           "; read as 0");
        counter.Value = 0;
    }
    return counter.Value;
}

// Rows match by pointer, not by content, and the first match wins. A type without a row gives
// NoSprite.
Engine::SpriteId LiveOpsRewardLookup::GetRewardSprite(const Monetization::IAPRewardType* type) const {
    for (const RewardUI& row : table) {
        if (row.rewardType == type) {
            return row.rewardSprite;
        }
    }
    return Engine::NoSprite;
}

// ---- Base ----

void LiveOpsConfig::Initialize() {
    if (!baseConfig) {
        Engine::Log::Error("[ERR][LIVE-OPS] BaseConfig Not Found in : " + name());
        return;
    }
    // The preference keys are built from eventKey as it stands now, so a later change of eventKey
    // reaches them only through another Initialize. With eventKey "E1" the invite flag is saved
    // under "E1_InviteSent".
    const std::string& key = baseConfig->eventKey;
    baseConfig->inviteKey = key + "_InviteSent";
    baseConfig->remindMeKey = key + "_RemindMeSet";
    baseConfig->inAppPurchasedKey = key + "_IAPPurchased";
}

// The base hooks log the config's name and finish at once. The co_return is what makes the body a
// coroutine, as the Routine return type needs.
Engine::Routine LiveOpsConfig::OnMainMenuOpened() {
    Engine::Log::Info(name() + ": OnMainMenuOpened");
    co_return;
}
Engine::Routine LiveOpsConfig::OnEventsTabScreenOpened() {
    Engine::Log::Info(name() + ": OnEventsTabScreenOpened");
    co_return;
}
Engine::Routine LiveOpsConfig::OnLevelStarted() {
    Engine::Log::Info(name() + ": OnLevelStarted");
    co_return;
}
Engine::Routine LiveOpsConfig::OnLevelComplete() {
    Engine::Log::Info(name() + ": OnLevelComplete");
    co_return;
}
Engine::Routine LiveOpsConfig::OnPostLevelComplete() {
    Engine::Log::Info(name() + ": OnPostLevelComplete");
    co_return;
}
Engine::Routine LiveOpsConfig::OnLevelFailed() {
    Engine::Log::Info(name() + ": OnLevelFailed");
    co_return;
}

// ---- Collect-tile event ----

void LiveOpsCollectTileConfig::Initialize() {
    if (!baseConfig) {
        return;
    }
    // The base call derives the preference keys; the counter keys follow in SetVariablesKeys.
    LiveOpsConfig::Initialize();
    eventTile = baseConfig->eventTile;
    if (!eventTile) {
        Engine::Log::Error("[ERR][LIVEOPS] EventTile Not Found in : " + name());
    }
    SetVariablesKeys();
    // Without an event tile this stays null, so EventEntry finds nothing, the event never counts
    // as completed and no sprite is changed.
    _tileType = eventTile ? eventTile->TileType : nullptr;
}

void LiveOpsCollectTileConfig::SetVariablesKeys() {
    if (!baseConfig) {
        return;
    }
    const std::string& k = baseConfig->eventKey;
    // The number at the end is the entry's position: with eventKey "E1" the second entry's total
    // is saved under "E1_TOTAL_TILES_1". Reordering the entries of a running event would therefore
    // hand one tile type's saved progress to another.
    auto key = [&k](const char* format, size_t i) { return k + format + std::to_string(i); };
    for (size_t i = 0; i < entries.size(); ++i) {
        entries[i]->levelStartTiles.SetKey(key("_LEVEL_START_", i));
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        entries[i]->totalTilesCollected.SetKey(key("_TOTAL_TILES_", i));
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        entries[i]->inLevelTilesCollected.SetKey(key("_IN_LEVEL_COLLECTED_", i));
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        entries[i]->uiCurrentCollected.SetKey(key("_UI_CURRENT_COLLECTED_", i));
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        entries[i]->collectedRewardIndex.SetKey(key("_COLLECTED_REWARD_INDEX_", i));
    }
}

void LiveOpsCollectTileConfig::ResetVariables() {
    // Zeroes the five counters of each entry under their current keys, so SetVariablesKeys has to
    // run first. The preference flags are left alone; OnRemove deletes those.
    for (auto& e : entries) {
        e->collectedRewardIndex.SetValue(0);
    }
    for (auto& e : entries) {
        e->levelStartTiles.SetValue(0);
    }
    for (auto& e : entries) {
        e->totalTilesCollected.SetValue(0);
    }
    for (auto& e : entries) {
        e->inLevelTilesCollected.SetValue(0);
    }
    for (auto& e : entries) {
        e->uiCurrentCollected.SetValue(0);
    }
}

// Tile types are compared by address, so the caller must pass the same object the entry was built
// with. If two entries share a type, the first one is used.
LiveOpsCollectTileConfig::Entry* LiveOpsCollectTileConfig::EntryFor(const Tiles::TileType* type) const {
    if (!type) {
        return nullptr;
    }
    for (const auto& e : entries) {
        if (e->tileType == type) {
            return e.get();
        }
    }
    return nullptr;
}

bool LiveOpsCollectTileConfig::IsInviteAccepted() const {
    const bool accepted = baseConfig && FlagSet(baseConfig->inviteKey);
    Debug(enableDebugMode, [&] {
        return std::string("[Info][LiveOps]IsInviteAccepted: " + std::to_string(accepted ? 1 : 0) +
                           "; Key:" + (baseConfig ? baseConfig->inviteKey : std::string()));
    });
    return accepted;
}
bool LiveOpsCollectTileConfig::IsRemindMeSet() const {
    return baseConfig && FlagSet(baseConfig->remindMeKey);
}
bool LiveOpsCollectTileConfig::HasPurchasedEventIAP() const {
    return baseConfig && FlagSet(baseConfig->inAppPurchasedKey);
}
bool LiveOpsCollectTileConfig::HasSeenThankYouView() const {
    const bool seen = baseConfig && FlagSet(baseConfig->thankYouKey);
    Debug(enableDebugMode, [&] {
        return std::string(std::string("[Info][LiveOps] Has Seen Thank You View: ") + (seen ? "True" : "False"));
    });
    return seen;
}

// True from the given number of hours before the end up to the end itself, both limits included.
// With an end at 20:00 and 3 hours, that is 17:00 to 20:00; past the end it is false again, so
// false does not mean that the event is still running.
bool LiveOpsCollectTileConfig::IsEventInLastHours(int hours) const {
    if (!baseConfig) {
        return false;
    }
    const DateTime end = baseConfig->endDate.DateTime;
    // The widening comes before the multiplication, so the seconds are computed in 64 bits.
    const DateTime buffered = end.AddSeconds(-static_cast<int64_t>(hours) * 3600);
    Debug(enableDebugMode, [&] {
        return std::string("[Info][LiveOps]BufferedTime: " + buffered.ToString() + ": EndTime: " + end.ToString());
    });
    const DateTime clock = LiveOpsBaseEvent::Clock();
    return buffered <= clock && clock <= end;
}

bool LiveOpsCollectTileConfig::IsEventInLastHours() const {
    return IsEventInLastHours(baseConfig ? baseConfig->timeBuffer : 3);
}

bool LiveOpsCollectTileConfig::IsEventActive() const {
    return baseConfig && baseConfig->IsEventActive();
}

// The index has to pass the last reward, not just reach it: if GetLastRewardIndex gives 4, an
// index of 4 still has a reward open and 5 means all are collected. A type without an entry or
// reward table is never complete.
bool LiveOpsCollectTileConfig::HasCollectedAllRewards(const Tiles::TileType* type) const {
    Entry* e = EntryFor(type);
    if (!e || !e->rewards) {
        return false;
    }
    return e->collectedRewardIndex.GetValue() > e->rewards->GetLastRewardIndex();
}

bool LiveOpsCollectTileConfig::HasCompletedEvent() const {
    return HasCollectedAllRewards(_tileType);
}

// The invite waits for level 11, the first above 10. A missing Context or GameLevel reads as level
// 0 and keeps the invite back.
bool LiveOpsCollectTileConfig::InvitePending() const {
    const int level = Context && Context->GameLevel ? Context->GameLevel->GetValue() : 0;
    return !IsInviteAccepted() && !IsEventInLastHours() && !HasSeenThankYouView() && level > 10;
}

bool LiveOpsCollectTileConfig::WillSpawnUIOnMainMenu() const {
    return IsEventInLastHours() || InvitePending() || HasCompletedEvent();
}

int LiveOpsCollectTileConfig::TileImageIndexFor(int rewardIndex) const {
    if (!baseConfig || !baseConfig->HasTileSet || !baseConfig->LiveOpsEventTileSet) {
        return 0;
    }
    Entry* e = EventEntry();
    const int steps = e && e->rewards ? static_cast<int>(e->rewards->rewardsList.size()) : 0;
    const int images = static_cast<int>(baseConfig->LiveOpsEventTileSet->EventTileSprites.size());
    // Whole-number division shares the reward steps out among the images. With 10 steps and 3
    // images each image lasts 3 steps, so index 4 shows image 1, and index 9 would give 3 and is
    // clamped to 2. With fewer steps than images the result stays at image 0.
    const int perImage = images > 0 ? steps / images : 0;
    int index = perImage > 0 ? rewardIndex / perImage : 0;
    return std::clamp(index, 0, std::max(images - 1, 0));
}

void LiveOpsCollectTileConfig::TrySetEventSprite() {
    if (!baseConfig || !baseConfig->HasTileSet || !baseConfig->LiveOpsEventTileSet || !_tileType) {
        return;
    }
    const auto& sprites = baseConfig->LiveOpsEventTileSet->EventTileSprites;
    // An empty set has to stop here, because TileImageIndexFor answers 0 even when there is no
    // image to index.
    if (sprites.empty()) {
        return;
    }
    Entry* e = EventEntry();
    const int index = TileImageIndexFor(e ? ReadCounter(e->collectedRewardIndex) : 0);
    // This changes the tile type object itself, so whatever reads its TileSprite afterwards gets
    // the new picture.
    _tileType->TileSprite = sprites[static_cast<size_t>(index)];
}

void LiveOpsCollectTileConfig::UnLoadEventViews() {
    if (Engine::Object* page = liveOpsEventTab.Get()) {
        page->Destroy();
    }
    // Clearing the handle makes the next TrySpawnEventsTab build a new page.
    liveOpsEventTab = {};
}

void LiveOpsCollectTileConfig::ShowInviteView() {
    if (Context && Context->EventInviteShow) {
        Context->EventInviteShow->Invoke();
    }
}

void LiveOpsCollectTileConfig::ShowRewardView() {
    if (Context && Context->EventRewardShow) {
        Context->EventRewardShow->Invoke();
    }
}

void LiveOpsCollectTileConfig::SetFlag(const std::string& key) const {
    if (key.empty()) {
        return;
    }
    // The flag is flushed at once, so it does not depend on a later save.
    auto& db = DBManager::GetDatabase();
    db.SetInt(key, 1);
    db.Save();
}

// Destroys the event tab, the home button and the thank-you popup before deleting the invite,
// remind-me and purchase flags. The tile counters are not touched here.
void LiveOpsCollectTileConfig::OnRemove() {
    Debug(enableDebugMode, [&] { return std::string("[Info][LiveOps]Removing LiveOpsConfig: " + name()); });
    UnLoadEventViews();
    if (Engine::Object* home = liveOpsMainTab.Get()) {
        home->Destroy();
    }
    liveOpsMainTab = {};
    if (Engine::Object* thanks = thankYouPopUp.Get()) {
        thanks->Destroy();
    }
    thankYouPopUp = {};
    Debug(enableDebugMode, [&] { return std::string("[Info][LiveOps]Unloading Event Prefs"); });
    if (baseConfig) {
        auto& db = DBManager::GetDatabase();
        db.DeleteKey(baseConfig->inviteKey);
        db.DeleteKey(baseConfig->remindMeKey);
        db.DeleteKey(baseConfig->inAppPurchasedKey);
        db.Save();
    }
}

// ---- Hooks ----

Engine::Routine LiveOpsCollectTileConfig::OnMainMenuOpened() {
    TrySetEventSprite();
    co_await TryShowInvite();
    // Until the invite is accepted there is no home button, and once the thank-you view has been
    // seen there is none either.
    if (!IsInviteAccepted() || HasSeenThankYouView()) {
        co_return;
    }
    co_await TrySpawnHomeTab();
    // The end view is raised on each menu visit that gets this far, either in the last hours or as
    // soon as the rewards are all collected.
    if (IsEventInLastHours() || HasCompletedEvent()) {
        if (Context && Context->EventEndShow) {
            Context->EventEndShow->Invoke();
        }
    }
}

Engine::Routine LiveOpsCollectTileConfig::TryShowInvite() {
    if (baseConfig) {
        Debug(enableDebugMode, [&] {
            return std::string("[Info][LiveOps]InviteSent: " +
                               std::to_string(DBManager::GetDatabase().GetInt(baseConfig->inviteKey)));
        });
    }
    if (InvitePending()) {
        // While the invite is still pending, the reward index is set back to 0 on each menu visit,
        // so an accepted event begins at its first reward.
        if (Entry* e = EventEntry()) {
            e->collectedRewardIndex.SetValue(0);
        }
        ShowInviteView();
    }
    co_return;
}

Engine::Routine LiveOpsCollectTileConfig::TrySpawnHomeTab() {
    if (!Context || !Context->Runtime || !Context->Templates) {
        co_return;
    }
    // No HomeTab in the scenes means there is nothing to host the button, and the spawn is
    // skipped.
    auto* home = FindInScenes<QM::Meta::HomeTab>(*Context->Runtime);
    if (!home) {
        co_return;
    }
    // The menu is rebuilt between visits: a button of an earlier menu is gone and is made again.
    if (liveOpsMainTab.Get()) {
        co_return;
    }
    Engine::Object* button = Context->Templates->Instantiate(mainMenuTemplate, home->GetObject());
    if (!button) {
        co_return;
    }
    liveOpsMainTab = button->GetHandle();
    home->SpawnUI(button);
}

Engine::Routine LiveOpsCollectTileConfig::OnEventsTabScreenOpened() {
    // In the last hours the events tab gets no page from here.
    if (IsInviteAccepted() && !IsEventInLastHours()) {
        co_await TrySpawnEventsTab();
    }
}

Engine::Routine LiveOpsCollectTileConfig::TrySpawnEventsTab() {
    if (!Context || !Context->Runtime || !Context->Templates) {
        co_return;
    }
    auto* tab = FindInScenes<QM::Meta::EventsTab>(*Context->Runtime);
    if (!tab) {
        co_return;
    }
    // A living page is reused, but unlike the home button it is handed to SpawnUI again on each
    // opening.
    Engine::Object* page = liveOpsEventTab.Get();
    if (!page) {
        page = Context->Templates->Instantiate(eventsTabTemplate, tab->GetObject());
        if (!page) {
            co_return;
        }
        liveOpsEventTab = page->GetHandle();
    }
    tab->SpawnUI(page);
}

Engine::Routine LiveOpsCollectTileConfig::OnLevelStarted() {
    // Overrides the base hook so that nothing is logged at level start.
    co_return;
}

Engine::Routine LiveOpsCollectTileConfig::OnLevelComplete() {
    Entry* e = EventEntry();
    // The page needs at least one event tile collected in the level; without an entry the count is
    // 0 and no page appears.
    const int inLevel = e ? ReadCounter(e->inLevelTilesCollected) : 0;
    if (IsInviteAccepted() && !IsEventInLastHours() && !HasCompletedEvent() && !HasSeenThankYouView() && inLevel > 0) {
        co_await TrySpawnLevelCompleteEventUI();
    }
}

Engine::Routine LiveOpsCollectTileConfig::TrySpawnLevelCompleteEventUI() {
    co_await Engine::WaitSeconds(0.2);
    // Both handles must be alive to skip the spawn: if the screen has been replaced since, the
    // page is made again on the new one.
    if (levelCompleteView.Get() && eventLevelComplete.Get()) {
        co_return;
    }
    if (!Context || !Context->Runtime || !Context->Templates) {
        co_return;
    }
    QM::GamePlay::LevelCompleteView* screen = nullptr;
    while (!(screen = FindInScenes<QM::GamePlay::LevelCompleteView>(*Context->Runtime))) {
        co_await Engine::NextFrame{};
    }
    // The screen's handle is kept beside the page's, since the test above needs the pair.
    levelCompleteView = screen->GetObject()->GetHandle();
    Engine::Object* page = Context->Templates->Instantiate(levelCompleteTemplate, screen->GetObject());
    if (!page) {
        co_return;
    }
    eventLevelComplete = page->GetHandle();
    screen->SpawnUI(page);
}

Engine::Routine LiveOpsCollectTileConfig::OnPostLevelComplete() {
    Debug(enableDebugMode, [&] { return std::string(name() + ": OnPostLevelComplete"); });
    co_return;
}

} // namespace QM::LiveOps
