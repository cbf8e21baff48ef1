#pragma once

#include "core/Asset.h"
#include "core/variables/DBVariables.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "live/liveops/LiveOpsBaseEvent.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Runtime;
class TemplateFactory;
} // namespace Engine
namespace Keel::Events {
class GameEvent;
}
namespace QM::Meta {
class TileCollectionRewards;
}
namespace QM::Monetization {
class IAPRewardType;
}

namespace QM::LiveOps {

// The icon of each reward kind in the event's bars and popups.
class LiveOpsRewardLookup : public Keel::Asset {
public:
    struct RewardUI {
        Monetization::IAPRewardType* rewardType = nullptr;
        Engine::SpriteId rewardSprite = Engine::NoSprite;
    };
    std::vector<RewardUI> table;
    Engine::SpriteId GetRewardSprite(const Monetization::IAPRewardType* type) const;
};

// What every config of the game shares: where it finds the screens it hosts pages on and the events it raises.
struct LiveOpsContext {
    Engine::Runtime* Runtime = nullptr;
    Engine::TemplateFactory* Templates = nullptr;
    Keel::Variables::Int* GameLevel = nullptr;
    Keel::Events::GameEvent* EventInviteShow = nullptr;
    Keel::Events::GameEvent* EventEndShow = nullptr;
    Keel::Events::GameEvent* EventRewardShow = nullptr;
};

// The base of every event kind: the event it belongs to and the game's hooks, which do nothing here.
class LiveOpsConfig : public Keel::Asset {
public:
    LiveOpsBaseEvent* baseConfig = nullptr;
    LiveOpsRewardLookup* liveOpsRewardLookup = nullptr;
    bool enableDebugMode = false;

    virtual void Initialize();
    virtual void OnRemove() {}
    virtual Engine::Routine OnMainMenuOpened();
    virtual Engine::Routine OnEventsTabScreenOpened();
    virtual Engine::Routine OnLevelStarted();
    virtual Engine::Routine OnLevelComplete();
    virtual Engine::Routine OnPostLevelComplete();
    virtual Engine::Routine OnLevelFailed();
};

// The collect-tile event: its five saved counters per tile type, when its invite, pages and thank-you view
// appear, and the templates of its views.
class LiveOpsCollectTileConfig : public LiveOpsConfig {
public:
    // One tile type's entry; {1} of the counter keys is the entry's position.
    struct Entry {
        Tiles::TileType* tileType = nullptr;
        Meta::TileCollectionRewards* rewards = nullptr;
        Keel::Variables::DBInt collectedRewardIndex;
        Keel::Variables::DBInt uiCurrentCollected;
        Keel::Variables::DBInt inLevelTilesCollected;
        Keel::Variables::DBInt levelStartTiles;
        Keel::Variables::DBInt totalTilesCollected;
    };

    LiveOpsContext* Context = nullptr;
    EventTile* eventTile = nullptr;
    std::vector<std::unique_ptr<Entry>> entries;

    std::string inviteTemplate = "EventInviteView";
    std::string rewardsTemplate = "EventRewardView";
    std::string mainMenuTemplate = "LiveOpsMainTab";
    std::string eventsTabTemplate = "LiveOpsEventTab";
    std::string levelCompleteTemplate = "EventLevelComplete";
    std::string thankYouTemplate = "EventEndView";
    std::string eventIapTemplate = "EventIAPView";

    Engine::Handle<Engine::Object> liveOpsEventTab;
    Engine::Handle<Engine::Object> liveOpsMainTab;
    Engine::Handle<Engine::Object> eventLevelComplete;
    Engine::Handle<Engine::Object> levelCompleteView;
    Engine::Handle<Engine::Object> thankYouPopUp;

    Tiles::TileType* _tileType = nullptr;

    void Initialize() override;
    void OnRemove() override;
    Engine::Routine OnMainMenuOpened() override;
    Engine::Routine OnEventsTabScreenOpened() override;
    Engine::Routine OnLevelStarted() override;
    Engine::Routine OnLevelComplete() override;
    Engine::Routine OnPostLevelComplete() override;

    bool IsInviteAccepted() const;
    bool IsRemindMeSet() const;
    bool HasPurchasedEventIAP() const;
    bool HasSeenThankYouView() const;
    bool IsEventInLastHours(int hours) const;
    bool IsEventInLastHours() const;
    bool IsEventActive() const;
    bool HasCollectedAllRewards(const Tiles::TileType* type) const;
    bool HasCompletedEvent() const;
    bool WillSpawnUIOnMainMenu() const;

    void SetVariablesKeys();
    void ResetVariables();
    void TrySetEventSprite();
    void UnLoadEventViews();
    void ShowInviteView();
    void ShowRewardView();

    // The entry of a tile type; null when the config has none.
    Entry* EntryFor(const Tiles::TileType* type) const;
    // The event tile's entry.
    Entry* EventEntry() const { return EntryFor(_tileType); }
    // The event tile's image index for a step index (steps per image = steps / images).
    int TileImageIndexFor(int rewardIndex) const;

    // Sets a preference flag to 1 and flushes.
    void SetFlag(const std::string& key) const;

private:
    bool InvitePending() const;
    Engine::Routine TryShowInvite();
    Engine::Routine TrySpawnHomeTab();
    Engine::Routine TrySpawnEventsTab();
    Engine::Routine TrySpawnLevelCompleteEventUI();
};

// Reads and checks a counter: a stored value below 0 is damaged; it is logged and read as 0.
int32_t ReadCounter(Keel::Variables::DBInt& counter);

} // namespace QM::LiveOps
