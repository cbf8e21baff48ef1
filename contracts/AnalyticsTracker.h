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

// The analytics tracker as a level reports to it. Until the tracker is built it only keeps the last level
// description, which is what the level reports are later made from.
class AnalyticsTracker : public Keel::Asset {
public:
    LevelInfo CurrentLevelInfo;
    int SaveLevelInfoCalls = 0;

    virtual ~AnalyticsTracker() = default;
    virtual void SaveLevelInfo(const std::string& layoutId, int32_t layerCount, int32_t tileCount,
                               int32_t defaultAlgoDiff, int32_t updatedAlgoDiff, int32_t dailyChallengeDay) {
        CurrentLevelInfo = {layoutId, layerCount, tileCount, defaultAlgoDiff, updatedAlgoDiff, dailyChallengeDay};
        ++SaveLevelInfoCalls;
    }
};

} // namespace QM::Analytics
