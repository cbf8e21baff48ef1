#pragma once

#include "core/Asset.h"

#include <cstdint>
#include <string>

namespace QM::Analytics {

// The description of the level just built, kept for the later level reports.
struct LevelInfo {
    std::string LayoutId;
    int32_t LayerCount = 0;
    int32_t TileCount = 0;
    int32_t DefaultAlgoDiff = 0;
    int32_t UpdatedAlgoDiff = 0;
    int32_t DailyChallengeDay = -1;
};

// The analytics tracker as a level reports to it: the level keeps its description here when its board is set up.
// This default only remembers the last description; the analytics subsystem's tracker also saves it.
class IAnalyticsTracker : public Keel::Asset {
public:
    LevelInfo CurrentLevelInfo;
    int SaveLevelInfoCalls = 0;

    virtual ~IAnalyticsTracker() = default;
    virtual void SaveLevelInfo(const std::string& layoutId, int32_t layerCount, int32_t tileCount,
                               int32_t defaultAlgoDiff, int32_t updatedAlgoDiff, int32_t dailyChallengeDay) {
        CurrentLevelInfo = {layoutId, layerCount, tileCount, defaultAlgoDiff, updatedAlgoDiff, dailyChallengeDay};
        ++SaveLevelInfoCalls;
    }
};

} // namespace QM::Analytics
