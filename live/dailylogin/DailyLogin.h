#pragma once

#include "core/Asset.h"
#include "core/ui/UIViewState.h"

#include <cstdint>
#include <functional>

namespace QM::Meta {

// The login streak as the boot sees it. Until the streak is built no login reward is ever due.
class DailyLoginSystem : public Keel::Asset {
public:
    // The streak day whose reward is due, or -1 when none is.
    virtual int32_t CheckForDate() { return -1; }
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
