#pragma once

#include "core/Asset.h"
#include "engine/Math.h"

#include <cstdint>

namespace QM::Monetization {

// Flying piggy coins. Until the piggy bank is built a coin has nowhere to fly, so nothing is spawned.
class CoinSpawn : public Keel::Asset {
public:
    virtual ~CoinSpawn() = default;
    virtual void CreateCoin(Engine::Vec3 /*position*/, float /*rotation*/, int32_t /*amount*/) {}
    virtual void CreateMergeCoin(Engine::Vec3 /*position*/, float /*rotation*/, int32_t /*coinAmount*/) {}
};

} // namespace QM::Monetization
