#pragma once

#include "contracts/StarChestModuleData.h"
#include "meta/starchest/StarChestRewards.h"

#include <cstdint>
#include <vector>

namespace Keel::Variables {
class Int;
}

namespace QM::Chest {

// The star-chest track: the authored steps, extended at run time 100 stars per further step so it never ends.
// `TotalStarsCount` and `StarChestIndex` are the player's saved star total and current step.
class StarChestTrack final : public StarChestModuleData {
public:
    // Every further step lies this many stars above the one before it.
    static constexpr int32_t StepStars = 100;

    std::vector<StarChestData> BaseStarChestData;
    std::vector<StarChestData> SelectedStarChestData;
    Keel::Variables::Int* TotalStarsCount = nullptr;
    Keel::Variables::Int* StarChestIndex = nullptr;

    // Content: {"BaseStarChestData": [{"StarsRequired": 30, "ChestType": "Common", "Rewards": [...]}, ...]}.
    // An empty or missing list is logged and one built-in step stands in, so the track always has a step.
    void Configure(const nlohmann::json& fields) override;
    bool ExpectsContent() const override { return true; }

    void Init() override;
    void PopulateSelectedList();
    void ValidateStarChest(int32_t index);
    void AddChests();
    void ValidateChestID();

    // Stars needed within step `index`, and `starsAmount` counted from the start of that step. A step at or past
    // the end of the working track is added first.
    int32_t GetRelativeRequiredStars(int32_t index) override;
    int32_t GetRelativeAttainedStars(int32_t index, int32_t starsAmount) override;
    int32_t StarsRequiredAt(int32_t index) const override;
    // The step at `index` (clamped below at 0), the track extended to reach it.
    const StarChestData& StepAt(int32_t index);

private:
    void EnsureStep(int32_t index);
    int32_t Total() const;
    void UseBuiltInStep();
};

} // namespace QM::Chest
