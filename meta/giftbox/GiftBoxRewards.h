#pragma once

#include "core/Asset.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace QM::Analytics {
class AnalyticsSystem;
}

namespace QM::Meta {

enum class GiftBoxRewardType : int32_t { Jigsaw = 0, Magnet = 1, Shuffle = 2, Undo = 3 };

struct BoxCoinReward {
    int32_t coinCount = 0;
    int32_t rewardProbability = 0;
};

struct BoxPowerUpReward {
    GiftBoxRewardType powerType = GiftBoxRewardType::Undo;
    int32_t powerCount = 0;
    int32_t rewardProbability = 0;
};

struct LERewardBox {
    std::vector<BoxCoinReward> coinValuesList;
    std::vector<BoxPowerUpReward> powerUpsList;

    // The count of the first entry of that kind; 0 (logged) when the list has none.
    int32_t GetPowerUpCount(GiftBoxRewardType type) const;
    int32_t GetCoinCount(int32_t probability) const;
};

// What one box gave.
struct LERewardData {
    int32_t coinValue = 20;
    GiftBoxRewardType powerup = GiftBoxRewardType::Undo;
    int32_t powerupCount = 0;
};

// The weighted roll: r in 1..100; an entry is chosen when the running sum s < r < s + its weight (both strict);
// none chosen gives the first entry. An empty list gives the fallback value passed in (logged).
int32_t GetCoinAmount(const std::vector<BoxCoinReward>& list, int32_t r);
GiftBoxRewardType CalculatePowerUpProbability(const std::vector<BoxPowerUpReward>& list, int32_t r);

// The reward tables of the three boxes, one set for ordinary and one for premium players.
class GiftBoxSO : public Keel::Asset {
public:
    LERewardBox FreeBoxReward, RVFirstBoxReward, RVSecondBoxReward;
    QM::Analytics::AnalyticsSystem* Analytics = nullptr;
    // A uniform integer in 1..100; tests script it.
    std::function<int32_t()> Roll;

    // Content: {"FreeBoxReward": {"coinValuesList": [{"coinCount": 20, "rewardProbability": 50}, ...],
    // "powerUpsList": [{"powerType": "Magnet", "powerCount": 1, "rewardProbability": 40}, ...]}, ...}.
    void Configure(const nlohmann::json& fields) override;
    bool ExpectsContent() const override { return true; }

    LERewardData GetFreeBoxReward();
    LERewardData GetRewardedVideoBoxReward();
    LERewardData GetSecondRewardedVideoBoxReward();

private:
    LERewardData RollBox(const LERewardBox& box, bool withPowerUp);
    int32_t NextRoll();
};

} // namespace QM::Meta
