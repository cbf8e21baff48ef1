#pragma once

#include "core/Asset.h"
#include "meta/starchest/StarChestRewards.h"

#include <random>
#include <vector>

namespace QM::Chest {

// The fixed chests outside the star track: the daily-challenge and daily-login chests by kind, the jigsaw
// picture's chest and the world-map zone chests.
class StarChestStandaloneData : public Keel::Asset {
public:
    StarChestRewardRef DailyChallengeCopperReward, DailyChallengeSilverReward, DailyChallengeGoldReward;
    StarChestRewardRef DailyLoginCopperChest, DailyLoginSilverChest, DailyLoginGoldChest;
    StarChestRewardRef JigsawChestReward;
    std::vector<StarChestRewardRef> ZoneChestRewardList;

    void Configure(const nlohmann::json& fields) override;
    bool ExpectsContent() const override { return true; }

    StarChestRewardRef GetStarChestReward(ChestType type) const;
    int32_t GetRewardsCount(ChestType type) const;
    StarChestRewardRef GetDailyLoginChestReward(ChestType type) const;
    int32_t GetDailyLoginRewardsCount(ChestType type) const;
    // A uniformly drawn zone chest, anew on every call; an empty chest when content lists none.
    StarChestRewardRef GetZoneChestReward();

    void Seed(uint32_t seed) { random_.seed(seed); }

private:
    std::mt19937 random_{std::random_device{}()};
};

} // namespace QM::Chest
