#pragma once

#include "core/Asset.h"

namespace QM::DailyGoals {

// The daily goals. Until they are built there are no goals to load.
class MissionProgressData : public Keel::Asset {
public:
    virtual void LoadMissionData() {}
};

} // namespace QM::DailyGoals
