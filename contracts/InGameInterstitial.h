#pragma once

#include "core/Asset.h"

namespace QM::UI {

// The in-level interstitial pacing as a level state drives it. Until the ad layer is built there is never an
// interstitial to offer, so a tick has nothing to decide.
class InGameInterstitial : public Keel::Asset {
public:
    virtual ~InGameInterstitial() = default;
    virtual void Execute() {}
    virtual void Tick() {}
    virtual void Exit() {}
};

} // namespace QM::UI
