#pragma once

#include "core/ui/UIViewState.h"
#include "core/variables/DBVariables.h"

#include <cstdint>
#include <functional>

// The popup states of later features whose fields the shell or the placement scheduler set before they open.
// None of them has a view yet, so no state of these kinds is made: the shell logs such a popup and does not open it.

namespace QM::Application {

class SettingsState : public UIViewState {
public:
    // Set when the settings open from the main menu.
    bool HideAdvanceOptions = false;
};

class InfoViewState : public UIViewState {
public:
    int32_t InfoType = 0;
};

} // namespace QM::Application

namespace QM::GamePlay {

class TileUnlockState : public UIViewState {
public:
    // Runs when the tile-unlock view closes.
    std::function<void()> ActionOnClose;
};

} // namespace QM::GamePlay

namespace QM::DailyChallenge {

class DailyChallengeFullscreenState : public UIViewState {
public:
    // Day of the month on which the invitation was last offered.
    Keel::Variables::DBInt* DailyChallengeFSPLastShownDate = nullptr;
};

} // namespace QM::DailyChallenge

namespace QM::UI {

class ExtraSlotState : public UIViewState {
public:
    bool IsPremium = false;
};

} // namespace QM::UI
