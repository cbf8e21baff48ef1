#pragma once

#include "contracts/ZenRushConfig.h"
#include "core/helpers/DateTime.h"
#include "core/variables/DBVariables.h"

#include <optional>
#include <string>
#include <vector>

namespace Keel::Events {
class GameEvent;
}
namespace QM::Analytics {
class AnalyticsSystem;
}
namespace QM::LiveOps {
class MicroBattlePassConfig;
}
namespace QM::Monetization {
class TimeBasedBonus;
}
namespace QM::Meta {
class EnergySystem;
}

namespace QM::ZenRush {

enum class ZenRushEventType : int32_t { NoAdsMaxLives = 0, MaxLives = 1, NoAds = 2 };
enum class ZenRushEventStatus : int32_t { InActive = 0, NotStarted = 1, InProgress = 2 };

// One weekday of the table.
struct ZenRushEventData {
    ZenRushEventType Type = ZenRushEventType::NoAdsMaxLives;
    int Day = 0; // Sunday 0 .. Saturday 6
    int Duration = 300;
    ZenRushEventStatus Status = ZenRushEventStatus::InActive;
    bool InviteShown = false;
    void Reset() {
        Status = ZenRushEventStatus::InActive;
        InviteShown = false;
    }
};

// The end time of the running event (local seconds) with its duration.
class ZenRushTimer : public Keel::Variables::DBInt {
public:
    Keel::Variables::DBInt* ZenRushDuration = nullptr;

    void StartTimer(int duration);
    // Seconds left; none when never started or expired.
    std::optional<int64_t> GetTime() const;
    bool IsTimerActive() const;
    std::string GetTimerValueInTimeFormat() const;
    // Time to the next local midnight; empty at or past it.
    std::string GetExpirationTime() const;
    bool IsTodayEventExpired() const;
    void ExpireEvent();
    // "12H 15M", "25M 30S", "45S", with a leading zero below ten.
    static std::string TimeText(int64_t seconds);
};

// The weekday booster event: the table, its gates, today's entry and the boosters it starts.
class ZenRushWeekdayConfig : public ZenRushConfig {
public:
    std::vector<ZenRushEventData> EventList;
    int UnlockLevel = 20;
    // Whether this build draws the bucket at all (the experiment runs on the desktop build).
    bool Android = true;
    float BucketProbability = 1.0f;
    Keel::Variables::DBInt* LastZenRustDate = nullptr;
    Keel::Events::GameEvent* ShowZenRushInviteView = nullptr;
    Keel::Variables::Int* GameLevel = nullptr;
    ZenRushTimer* Timer = nullptr;
    QM::LiveOps::MicroBattlePassConfig* MicroBattlePassConfig = nullptr;
    Keel::Variables::DBInt* ZenRushBucketValue = nullptr;
    QM::Analytics::AnalyticsSystem* AnalyticsSystem = nullptr;
    QM::Monetization::TimeBasedBonus* InfiniteLivesBooster = nullptr;
    Keel::Variables::Int* InfiniteLivesDuration = nullptr;
    QM::Meta::EnergySystem* EnergySystem = nullptr;
    QM::Monetization::TimeBasedBonus* NoAdsBooster = nullptr;
    Keel::Variables::Int* NoAdsBoosterDuration = nullptr;

    void Configure(const nlohmann::json& fields) override;
    bool ExpectsContent() const override { return true; }

    void Init() override;
    void StartEvent();
    void GiveRewards();
    bool CanShowInvite() const override;
    void ShowInviteView() override;
    bool IsEventExpired() const;
    bool IsEventShown() const;
    bool CanShowZenEvent();
    const ZenRushEventData* GetEventDataForToday(int dayOfWeek) const;
    ZenRushEventData* GetActiveEvent() { return _currentActiveEvent; }
    void GiveBoosterReward(int duration);
    void DebugClearLastDate();

private:
    void StartInfiniteLives(int seconds);
    static void Expire(QM::Monetization::TimeBasedBonus* booster);
    ZenRushEventData* EntryFor(int dayOfWeek);
    ZenRushEventData* _currentActiveEvent = nullptr;
    ExtensionMethods::DateTime _lastEventDate;
};

} // namespace QM::ZenRush
