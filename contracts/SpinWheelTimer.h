#pragma once

#include "core/Asset.h"

#include <string>

// The spin wheel's cooldown as the HUD button reads it. Until the spin wheel is built no player waits a cooldown.
class SpinWheelTimer : public Keel::Asset {
public:
    virtual ~SpinWheelTimer() = default;
    virtual bool CoolDownActive() const { return false; }
    virtual std::string GetTimerLeft() const { return "0:00"; }
};
