#pragma once

#include "core/Asset.h"

namespace QM::GamePlay {

// The idle hint's clock as the tile highlight sees it. Until the auto hint is built there is no clock to restart.
class AutoHintSystem : public Keel::Asset {
public:
    virtual ~AutoHintSystem() = default;
    virtual void ResetAutoHintTimer(bool /*resumedLevel*/) {}
    virtual void CheckForAutoHint() {}
};

} // namespace QM::GamePlay
