#pragma once

#include "core/Asset.h"

#include <cstdint>

namespace QM::Chest {

// The star-chest track as the level-complete screen and the home button read it. Every read is answered: a step
// at or past the end of the track is added before it is read. The default has no track and answers 0 for every
// step.
class StarChestModuleData : public Keel::Asset {
public:
    virtual void Init() {}
    // The cumulative star total that completes step `index`.
    virtual int32_t StarsRequiredAt(int32_t /*index*/) const { return 0; }
    // Stars needed within step `index`, and `starsAmount` counted from the start of that step.
    virtual int32_t GetRelativeRequiredStars(int32_t /*index*/) { return 0; }
    virtual int32_t GetRelativeAttainedStars(int32_t /*index*/, int32_t starsAmount) { return starsAmount; }
};

} // namespace QM::Chest
