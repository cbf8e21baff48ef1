#pragma once

#include "core/Asset.h"

#include <cstdint>
#include <optional>

namespace QM::UI {

// The limited-time offer's clock. Until offers are built no offer runs.
class LimitedOfferTimeInt : public Keel::Asset {
public:
    // Seconds left; none when no offer runs.
    virtual std::optional<int64_t> GetTime() const { return std::nullopt; }
};

// The pack ladder. Until offers are built it stays on its first step.
class StackIAPData : public Keel::Asset {
public:
    virtual int32_t GetCurrentOfferIndex() { return 0; }
};

} // namespace QM::UI
