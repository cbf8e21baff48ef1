/*
 * Decides whether a weekday booster event is offered, runs it and hands out its boosters.
 * Configure reads the table, Init picks the current entry and its status, CanShowInvite and
 * ShowInviteView offer it once, and StartEvent starts the timer, stamps the date and gives the
 * rewards. The chosen entry is a pointer into EventList, so Init has to run again after Configure
 * has rebuilt that list. The timer stores an end time rather than a countdown, so the time left is
 * worked out from the device clock at each call.
 */
#include "live/zenrush/ZenRushWeekdayConfig.h"

#include "analytics/AnalyticsSystem.h"
#include "contracts/MicroBattlePassConfig.h"
#include "contracts/TimeBasedBonus.h"
#include "core/events/GameEvent.h"
#include "core/helpers/DateTimeExtensions.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "meta/lives/EnergySystem.h"

#include <algorithm>
#include <cstdio>

namespace QM::ZenRush {
namespace {

using ExtensionMethods::DateTime;

DateTime Now() {
    return ExtensionMethods::DateTimeExtensions::DeviceNow();
}

// Takes the start of the current day, adds one day and subtracts now: at 23:59:30 the result is
// 30.
int64_t ToMidnight() {
    const DateTime now = Now();
    return now.Date().AddDays(1).seconds - now.seconds;
}

} // namespace

// ---- Timer ----

void ZenRushTimer::StartTimer(int duration) {
    if (ZenRushDuration) {
        ZenRushDuration->SetValue(duration);
    }
    // The sum is made in 64 bits and capped, since the stored value has 32 bits and would
    // otherwise wrap to a negative end time.
    SetValue(static_cast<int32_t>(std::min<int64_t>(Now().seconds + duration, INT32_MAX)));
}

std::optional<int64_t> ZenRushTimer::GetTime() const {
    const int64_t remaining = static_cast<int64_t>(Value) - Now().seconds;
    const int64_t duration = ZenRushDuration ? ZenRushDuration->GetValue() : 0;
    // More time left than the event lasts means the clock was set back after the start. With a
    // duration of 300, an end time 4000 seconds away reads as 0 left, not 4000.
    if (remaining > duration) {
        return 0;
    }
    // Zero is what ExpireEvent writes, so it stands for no event. An end time that has merely
    // passed still gives a value, which is then zero or negative.
    if (Value == DefaultValue || Value == 0) {
        return std::nullopt;
    }
    return remaining;
}

// An end time of zero fails the first test, so an event ended by ExpireEvent is not active.
bool ZenRushTimer::IsTimerActive() const {
    return Now().seconds < Value && GetTime().has_value();
}

// Shows the two largest units, or seconds alone below a minute. 45000 seconds has h = 12 and m =
// 30 and gives "12H 30M"; 3600 gives "01H 00M". Negative input is raised to 0 and gives "00S".
std::string ZenRushTimer::TimeText(int64_t seconds) {
    seconds = std::max<int64_t>(seconds, 0);
    const long long h = seconds / 3600, m = seconds / 60 % 60, s = seconds % 60;
    char buffer[48];
    if (h > 0) {
        std::snprintf(buffer, sizeof(buffer), "%02lldH %02lldM", h, m);
    } else if (m > 0) {
        std::snprintf(buffer, sizeof(buffer), "%02lldM %02lldS", m, s);
    } else {
        std::snprintf(buffer, sizeof(buffer), "%02lldS", s);
    }
    return buffer;
}

std::string ZenRushTimer::GetTimerValueInTimeFormat() const {
    return TimeText(GetTime().value_or(0));
}

std::string ZenRushTimer::GetExpirationTime() const {
    const int64_t left = ToMidnight();
    return left <= 0 ? std::string() : TimeText(left);
}

bool ZenRushTimer::IsTodayEventExpired() const {
    return ToMidnight() <= 0;
}

void ZenRushTimer::ExpireEvent() {
    if (ZenRushDuration) {
        ZenRushDuration->SetValue(0);
    }
    SetValue(0);
}

// ---- Config ----

void ZenRushWeekdayConfig::Configure(const nlohmann::json& fields) {
    Keel::Variables::ReadField(fields, "UnlockLevel", UnlockLevel, name());
    Keel::Variables::ReadField(fields, "Android", Android, name());
    Keel::Variables::ReadField(fields, "BucketProbability", BucketProbability, name());
    // A missing or malformed EventList leaves the present table as it is; the old rows are cleared
    // only once a real list is at hand.
    auto it = fields.find("EventList");
    if (it == fields.end()) {
        return;
    }
    if (!it->is_array()) {
        Engine::Log::Error("[ERR][CONTENT] " + name() + ": EventList is not a list");
        return;
    }
    EventList.clear();
    for (const auto& row : *it) {
        // A row without a whole-number Day is dropped, because a default of 0 would turn it into a
        // Sunday event.
        if (!row.is_object() || !row.value("Day", nlohmann::json()).is_number_integer()) {
            Engine::Log::Error("[ERR][CONTENT] " + name() + ": an EventList row is damaged and left out");
            continue;
        }
        ZenRushEventData data;
        const int type = row.value("Type", 0);
        if (type < 0 || type > 2) {
            Engine::Log::Error("[ERR][CONTENT] " + name() + ": unknown event type, read as NoAdsMaxLives");
        }
        // The clamp keeps the cast inside the enum: 5 becomes 2, which is NoAds, and -1 becomes 0.
        data.Type = static_cast<ZenRushEventType>(std::clamp(type, 0, 2));
        data.Day = std::clamp(row.value("Day", 0), 0, 6);
        data.Duration = std::max(row.value("Duration", 300), 0);
        EventList.push_back(data);
    }
}

// The first matching row wins, so a second row for the same day has no effect.
ZenRushEventData* ZenRushWeekdayConfig::EntryFor(int dayOfWeek) {
    for (ZenRushEventData& e : EventList) {
        if (e.Day == dayOfWeek) {
            return &e;
        }
    }
    return nullptr;
}

const ZenRushEventData* ZenRushWeekdayConfig::GetEventDataForToday(int dayOfWeek) const {
    return const_cast<ZenRushWeekdayConfig*>(this)->EntryFor(dayOfWeek);
}

void ZenRushWeekdayConfig::Init() {
    // A fixed past date stands for "no event started yet", so IsEventShown is false until a real
    // date is stored.
    _lastEventDate = DateTime::FromParts(2022, 1, 1);
    if (LastZenRustDate && LastZenRustDate->GetValue() != 0) {
        _lastEventDate = DateTime::FromUnixSeconds(LastZenRustDate->GetValue());
    }
    const int level = GameLevel ? GameLevel->GetValue() : 0;
    // Leaves before the reset below, so an earlier choice of entry and its status stay untouched.
    if (level < UnlockLevel || (MicroBattlePassConfig && MicroBattlePassConfig->IsEventRunning())) {
        return;
    }
    for (ZenRushEventData& e : EventList) {
        e.Status = ZenRushEventStatus::InActive;
        e.InviteShown = false;
    }
    const DateTime now = Now();
    _currentActiveEvent = EntryFor(now.DayOfWeek());
    if (!_currentActiveEvent) {
        return;
    }
    // Asked only on days that have an entry, so the bucket is not drawn on a day without one.
    if (!CanShowZenEvent()) {
        _currentActiveEvent = nullptr;
        return;
    }
    const bool active = Timer && Timer->IsTimerActive();
    // A running timer and a start date of today mean that today's own event is in progress.
    if (active && IsEventShown()) {
        _currentActiveEvent->Status = ZenRushEventStatus::InProgress;
        _currentActiveEvent->InviteShown = true;
        return;
    }
    if (active) {
        // An event started yesterday still runs past midnight.
        if (ZenRushEventData* yesterday = EntryFor((now.DayOfWeek() + 6) % 7)) {
            // Adding 6 modulo 7 steps back one day without going negative: Sunday 0 gives 6,
            // Saturday. An event of 1800 seconds started on Monday at 23:50 is still Monday's
            // entry at 00:10 on Tuesday. If yesterday has no row, today's entry stands in.
            _currentActiveEvent = yesterday;
        }
        _currentActiveEvent->Status = ZenRushEventStatus::InProgress;
        _currentActiveEvent->InviteShown = true;
        return;
    }
    // Started today and no longer running: the entry is closed, and InviteShown keeps it from
    // being offered a second time that day.
    if (IsEventShown()) {
        _currentActiveEvent->Status = ZenRushEventStatus::InActive;
        _currentActiveEvent->InviteShown = true;
        return;
    }
    Engine::Log::Info("ZenRush Event ||  Not Started");
    _currentActiveEvent->Status = ZenRushEventStatus::NotStarted;
    if (AnalyticsSystem) {
        AnalyticsSystem->Log("ZenRushStarted");
    }
}

// The stamped date makes IsEventShown true for the rest of the day, so a later Init does not offer
// the event again. The stored copy serves the next Init and _lastEventDate serves the calls until
// then.
void ZenRushWeekdayConfig::StartEvent() {
    if (!_currentActiveEvent) {
        return;
    }
    _currentActiveEvent->Status = ZenRushEventStatus::InProgress;
    if (Timer) {
        Timer->StartTimer(_currentActiveEvent->Duration);
    }
    if (LastZenRustDate) {
        LastZenRustDate->SetValue(static_cast<int32_t>(Now().seconds));
    }
    _lastEventDate = Now();
    GiveRewards();
}

// The length goes in before OnPurchase and the lives are initialised last, after the booster has
// been started.
void ZenRushWeekdayConfig::StartInfiniteLives(int seconds) {
    if (!InfiniteLivesBooster || seconds <= 0) {
        return;
    }
    if (InfiniteLivesDuration) {
        InfiniteLivesDuration->SetValue(seconds);
    }
    InfiniteLivesBooster->OnPurchase();
    // The lives read the end time when they initialise.
    if (EnergySystem) {
        EnergySystem->Initialize();
    }
}

void ZenRushWeekdayConfig::Expire(QM::Monetization::TimeBasedBonus* booster) {
    if (!booster) {
        return;
    }
    if (booster->EndTime) {
        booster->EndTime->SetValue(0);
    }
    if (booster->IsActive) {
        booster->IsActive->SetValue(false);
    }
}

void ZenRushWeekdayConfig::GiveRewards() {
    if (!_currentActiveEvent) {
        return;
    }
    const int duration = _currentActiveEvent->Duration;
    const auto type = _currentActiveEvent->Type;
    // NoAdsMaxLives passes both tests and gets both boosters; the other two types pass one each.
    if (type == ZenRushEventType::NoAdsMaxLives || type == ZenRushEventType::MaxLives) {
        StartInfiniteLives(duration);
    }
    if (type == ZenRushEventType::NoAdsMaxLives || type == ZenRushEventType::NoAds) {
        if (NoAdsBoosterDuration) {
            NoAdsBoosterDuration->SetValue(duration);
        }
        if (NoAdsBooster) {
            NoAdsBooster->OnPurchase();
        }
    }
}

void ZenRushWeekdayConfig::GiveBoosterReward(int duration) {
    StartInfiniteLives(duration);
}

bool ZenRushWeekdayConfig::CanShowInvite() const {
    const int level = GameLevel ? GameLevel->GetValue() : 0;
    return level >= UnlockLevel && _currentActiveEvent && !(Timer && Timer->IsTimerActive()) &&
           _currentActiveEvent->Status == ZenRushEventStatus::NotStarted && !_currentActiveEvent->InviteShown;
}

void ZenRushWeekdayConfig::ShowInviteView() {
    if (_currentActiveEvent) {
        // Marked before the event is raised, so a listener that asks CanShowInvite already gets
        // false.
        _currentActiveEvent->InviteShown = true;
    }
    if (ShowZenRushInviteView) {
        ShowZenRushInviteView->Invoke();
    }
}

bool ZenRushWeekdayConfig::IsEventExpired() const {
    if (!_currentActiveEvent) {
        return true;
    }
    const bool today = _currentActiveEvent->Day == Now().DayOfWeek();
    // An offer that was not taken up lapses with its day: Monday's NotStarted entry counts as
    // expired on Tuesday.
    if (!today && _currentActiveEvent->Status == ZenRushEventStatus::NotStarted) {
        return true;
    }
    if (today && _currentActiveEvent->Status != ZenRushEventStatus::InActive) {
        return false;
    }
    return Timer ? Timer->IsTodayEventExpired() : true;
}

// Compares calendar days, not elapsed time, so ten minutes across midnight are enough to make this
// false.
bool ZenRushWeekdayConfig::IsEventShown() const {
    return Now().Date() == _lastEventDate.Date();
}

bool ZenRushWeekdayConfig::CanShowZenEvent() {
    // A negative value means the bucket is not drawn yet. The draw stores 1 for in or 0 for out,
    // and neither is negative, so later calls keep the result.
    if (ZenRushBucketValue && ZenRushBucketValue->GetValue() < 0 && Android) {
        ZenRushBucketValue->SetValue(Engine::Random::Value01() < BucketProbability ? 1 : 0);
    }
    // Without a bucket variable this falls to 0, and the event stays off.
    const int bucket = ZenRushBucketValue ? ZenRushBucketValue->GetValue() : 0;
    Engine::Log::Info("Zen Rush Bucket Value :: " + std::to_string(bucket));
    return bucket == 1;
}

// Clears the date, boosters and timer but not the entry's Status or InviteShown, so Init has to
// run before the event can be offered again. The lives are initialised after the boosters are
// expired so that they read the cleared end time.
void ZenRushWeekdayConfig::DebugClearLastDate() {
    _lastEventDate = DateTime::FromParts(2022, 1, 1);
    if (LastZenRustDate) {
        LastZenRustDate->SetValue(0);
    }
    Expire(InfiniteLivesBooster);
    Expire(NoAdsBooster);
    if (EnergySystem) {
        EnergySystem->Initialize();
    }
    if (Timer) {
        Timer->ExpireEvent();
    }
}

} // namespace QM::ZenRush
