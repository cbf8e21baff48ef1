#pragma once

#include "core/Asset.h"

#include <cstdint>
#include <stdexcept>

namespace QM::Chest {

// The star-chest track. Until it is built there is no track to derive.
class StarChestModuleData : public Keel::Asset {
public:
    virtual void Init() {}
    // The cumulative star threshold of a step of the working track; with no track there is no step to read.
    virtual int32_t StarsRequiredAt(int32_t /*index*/) const {
        throw std::out_of_range("the star-chest track is empty");
    }
};

} // namespace QM::Chest
