/*
 * Turns chest content from JSON into reward lists, and converts reward types and chest kinds
 * between names and enum values. ReadStarChestReward builds a chest entry by entry through the two
 * enum readers, which share one template. Bad content is logged and skipped or given a default, so
 * one faulty entry does not lose the rest of the chest.
 */
#include "meta/starchest/StarChestRewards.h"

#include "engine/Log.h"

#include <array>

namespace QM::Chest {
namespace {

// A name's position is its enum value, in both directions, so the order must follow
// ChestRewardType. KindNames follows ChestType in the same way.
constexpr std::array<const char*, 7> RewardNames = {"Magnet",        "Shuffle",    "Undo",       "Coin",
                                                    "InfiniteLives", "PiggyBoost", "DoubleTiles"};
constexpr std::array<const char*, 3> KindNames = {"Common", "Rare", "Epic"};

// Accepts an index or an exact, case-sensitive name. For reward types, 3 and "Coin" both give
// Coin, while 7, -1, "coin" and 3.0 give nothing.
template <typename E, size_t N>
std::optional<E> ReadEnum(const nlohmann::json& value, const std::array<const char*, N>& names) {
    if (value.is_number_integer()) {
        const auto v = value.get<int64_t>();
        if (v >= 0 && v < static_cast<int64_t>(N)) {
            return static_cast<E>(v);
        }
        return std::nullopt;
    }
    if (value.is_string()) {
        const auto& s = value.get_ref<const std::string&>();
        for (size_t i = 0; i < N; ++i) {
            if (s == names[i]) {
                return static_cast<E>(i);
            }
        }
    }
    return std::nullopt;
}

} // namespace

// Returns the first coin entry only; amounts of later coin entries are not added to it.
std::optional<ChestReward> StarChestReward::GetCoinReward() const {
    for (const ChestReward& reward : ChestPowerUpRewardsList) {
        if (reward.Type == ChestRewardType::Coin) {
            return reward;
        }
    }
    return std::nullopt;
}

int32_t StarChestData::GetTotalRewardsCount() const {
    return ChestRewards ? static_cast<int32_t>(ChestRewards->ChestPowerUpRewardsList.size()) : 0;
}

std::optional<ChestRewardType> ReadChestRewardType(const nlohmann::json& value) {
    return ReadEnum<ChestRewardType>(value, RewardNames);
}

std::optional<ChestType> ReadChestKind(const nlohmann::json& value) {
    return ReadEnum<ChestType>(value, KindNames);
}

const char* ChestRewardTypeName(ChestRewardType type) {
    // A negative value turns into a huge size_t, so the single upper test also catches it.
    const auto i = static_cast<size_t>(type);
    return i < RewardNames.size() ? RewardNames[i] : "Unknown";
}

// The result is never null: a value that is not an object, or one without a Rewards array, gives a
// Common or otherwise read kind with an empty list.
StarChestRewardRef ReadStarChestReward(const nlohmann::json& value, const std::string& owner) {
    auto reward = std::make_shared<StarChestReward>();
    if (!value.is_object()) {
        Engine::Log::Error("[ERR][CONTENT] " + owner + ": a chest is not an object; it holds no rewards");
        return reward;
    }
    // An absent ChestType leaves Common without a log line; only one that is present but unknown
    // is reported.
    if (auto kind = value.find("ChestType"); kind != value.end()) {
        if (auto k = ReadChestKind(*kind)) {
            reward->ChestType = *k;
        } else {
            Engine::Log::Error("[ERR][CONTENT] " + owner + ": unknown ChestType; Common used");
        }
    }
    auto list = value.find("Rewards");
    if (list == value.end() || !list->is_array()) {
        return reward;
    }
    for (const auto& entry : *list) {
        const auto type = entry.is_object() && entry.contains("Type") ? ReadChestRewardType(entry["Type"])
                                                                       : std::nullopt;
        // The end iterator stands for a missing Amount, so an entry that is not an object and one
        // without the key are caught by the same test below.
        const auto amount = entry.is_object() ? entry.find("Amount") : entry.end();
        if (!type || amount == entry.end() || !amount->is_number_integer()) {
            Engine::Log::Error("[ERR][CONTENT] " + owner + ": a chest reward has no known Type or Amount; skipped");
            continue;
        }
        // Content order is kept, and it becomes the order of the cards. In a zone chest it also
        // decides which entry is last and so held back.
        reward->ChestPowerUpRewardsList.push_back({*type, amount->get<int32_t>()});
    }
    return reward;
}

} // namespace QM::Chest
