#pragma once

#include "engine/render/DrawList.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace QM::Chest {

// Stored and compared as integers.
enum class ChestRewardType : int32_t {
    Magnet = 0,
    Shuffle = 1,
    Undo = 2,
    Coin = 3,
    InfiniteLives = 4,
    PiggyBoost = 5,
    DoubleTiles = 6,
};

struct ChestReward {
    ChestRewardType Type = ChestRewardType::Coin;
    int32_t Amount = 0;
};

// The pictures the chest kinds are drawn with; values as the enumeration of the spawn record.
enum class ChestType : int32_t { Common = 0, Rare = 1, Epic = 2 };

// One chest's ordered rewards (one card each) and the kind that picks its picture on the star track.
struct StarChestReward {
    std::vector<ChestReward> ChestPowerUpRewardsList;
    QM::Chest::ChestType ChestType = QM::Chest::ChestType::Common;

    std::optional<ChestReward> GetCoinReward() const;
};
using StarChestRewardRef = std::shared_ptr<const StarChestReward>;

// One step of the star track: the cumulative star total that completes it and the chest it opens.
struct StarChestData {
    int32_t StarsRequired = 0;
    StarChestRewardRef ChestRewards;

    StarChestData() = default;
    StarChestData(int32_t starsRequired, StarChestRewardRef reward)
        : StarsRequired(starsRequired), ChestRewards(std::move(reward)) {}
    int32_t GetTotalRewardsCount() const;
};

// Content readers: a reward list is [{"Type": "Coin" | 3, "Amount": 50}, ...] and a chest
// {"ChestType": "Rare" | 1, "Rewards": [...]}. Entries that do not read are logged under `owner` and skipped.
std::optional<ChestRewardType> ReadChestRewardType(const nlohmann::json& value);
std::optional<ChestType> ReadChestKind(const nlohmann::json& value);
StarChestRewardRef ReadStarChestReward(const nlohmann::json& value, const std::string& owner);
const char* ChestRewardTypeName(ChestRewardType type);

} // namespace QM::Chest
