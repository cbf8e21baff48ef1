/*
 * Adds a premium flag, off by default, to the view state.
 */
#pragma once

#include "core/ui/UIViewState.h"

namespace QM::UI {

class ExtraSlotState : public UIViewState {
public:
    bool IsPremium = false;
};

} // namespace QM::UI
