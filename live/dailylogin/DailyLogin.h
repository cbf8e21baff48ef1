#pragma once

#include "core/Asset.h"
#include "core/ui/UIViewState.h"
#include "core/variables/DBVariables.h"

#include <cstdint>
#include <functional>

namespace QM::Meta {

// The login streak: which streak day's reward is due, counted in whole 24-hour spans from the last claim.
class DailyLoginSystem : public Keel::Asset {
public:
    Keel::Variables::DBInt* DailyLoginStreak = nullptr;
    Keel::Variables::DBInt* DailyLoginChestsOpened = nullptr;
    Keel::Variables::DBInt* DailyLoginInitialized = nullptr;
    Keel::Variables::DBEpochTime* DailyLoginLastSavedDay = nullptr;
    int32_t m_streakDayCount = 1;

    void Init();
    // The streak day whose reward is due, or -1 when none is.
    virtual int32_t CheckForDate();
    // Whole days since the last claim; two or more move the reference to yesterday's midnight.
    int32_t CheckForStreakDate();
    int32_t StreakDayCount() const { return DailyLoginStreak ? DailyLoginStreak->GetValue() : 1; }
    void SetStreakDayCount(int32_t day);
    int32_t OpenedChests() const { return DailyLoginChestsOpened ? DailyLoginChestsOpened->GetValue() : 0; }
    void SetOpenedChests(int32_t count);
    void ResetStreak() { SetStreakDayCount(1); }
    static int DetermineChestTypeToOpen(int day);
};

// The daily-login popup state: a close without a reason runs OnClose and raises no close event.
class DailyLoginState : public UIViewState {
public:
    std::function<void()> OnClose;
    std::function<void()> ClaimReward;

    void CloseView() override {
        if (OnClose) {
            OnClose();
        }
    }
    using UIViewState::CloseView;
};

} // namespace QM::Meta
