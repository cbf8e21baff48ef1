#pragma once

#include "core/Asset.h"

#include <cstdint>

namespace QM::Monetization {

// The piggy bank as the board sees it. Until the piggy bank is built it hands out no coins.
class PiggyBankData : public Keel::Asset {
public:
    virtual ~PiggyBankData() = default;
    virtual int32_t GetRandomPiggyValue() { return 0; }
    virtual void CanShowPiggyTutorial(int32_t /*amount*/) {}
};

} // namespace QM::Monetization
