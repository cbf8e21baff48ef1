#pragma once

#include "core/Asset.h"

#include <cstdint>

namespace QM::Monetization {

// A kind of reward (coins, a power-up, ...): one shared asset per kind, compared by identity.
class IAPRewardType : public Keel::Asset {};

// An amount of one reward kind.
struct IAPReward {
    IAPRewardType* RewardType = nullptr;
    int32_t Amount = 0;
};

} // namespace QM::Monetization
