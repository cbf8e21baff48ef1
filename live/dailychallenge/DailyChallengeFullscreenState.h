#pragma once

#include "core/ui/UIViewState.h"
#include "core/variables/DBVariables.h"

namespace QM::DailyChallenge {

class DailyChallengeFullscreenState : public UIViewState {
public:
    // Day of the month on which the invitation was last offered.
    Keel::Variables::DBInt* DailyChallengeFSPLastShownDate = nullptr;
};

} // namespace QM::DailyChallenge
