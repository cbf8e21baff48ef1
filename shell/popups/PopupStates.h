#pragma once

#include "core/ui/UIViewState.h"

#include <cstdint>

// The shell's popup states whose fields the flow sets before they open.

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
