/*
 * Reads the gift-box reward tables from content and rolls what a box gives. Configure turns each
 * JSON table into an LERewardBox, and the three Get methods differ only in the table they hand to
 * RollBox and in whether it also rolls a power-up. RollBox draws numbers through NextRoll, maps
 * them to entries with the weighted Pick and logs the outcome. Missing or empty tables are logged
 * and end in fixed fallback gifts instead of stopping the game.
 */
#include "meta/giftbox/GiftBoxRewards.h"

#include "analytics/AnalyticsSystem.h"
#include "engine/Log.h"

#include <optional>
#include <random>
#include <string>

namespace QM::Meta {
namespace {

// These strings serve both as the powerType names accepted in content and as the names sent to
// analytics, so changing one affects both.
const char* PowerName(GiftBoxRewardType type) {
    switch (type) {
    case GiftBoxRewardType::Jigsaw:
        return "Jigsaw";
    case GiftBoxRewardType::Magnet:
        return "Magnet";
    case GiftBoxRewardType::Shuffle:
        return "Shuffle";
    default:
        return "Undo";
    }
}

// Accepts the enum's number, 0 to 3, or its exact, case-sensitive name. Anything else gives
// nullopt, which makes ReadBox skip the entry.
std::optional<GiftBoxRewardType> ReadPower(const nlohmann::json& v) {
    if (v.is_number_integer() && v.get<int>() >= 0 && v.get<int>() <= 3) {
        return static_cast<GiftBoxRewardType>(v.get<int>());
    }
    if (v.is_string()) {
        for (int i = 0; i <= 3; ++i) {
            if (v.get<std::string>() == PowerName(static_cast<GiftBoxRewardType>(i))) {
                return static_cast<GiftBoxRewardType>(i);
            }
        }
    }
    return std::nullopt;
}

// A table that is not an object gives an empty box, which later rolls 20 coins and, for rewarded
// boxes, one undo. A missing field in an entry reads as 0, and an entry of weight 0 can never
// match a roll.
LERewardBox ReadBox(const nlohmann::json& v, const std::string& owner) {
    LERewardBox box;
    if (!v.is_object()) {
        Engine::Log::Error("[ERR][CONTENT] " + owner + ": a gift box table is missing");
        return box;
    }
    for (const auto& e : v.value("coinValuesList", nlohmann::json::array())) {
        box.coinValuesList.push_back({e.value("coinCount", 0), e.value("rewardProbability", 0)});
    }
    for (const auto& e : v.value("powerUpsList", nlohmann::json::array())) {
        auto type = e.contains("powerType") ? ReadPower(e["powerType"]) : std::nullopt;
        if (!type) {
            Engine::Log::Error("[ERR][CONTENT] " + owner + ": a power-up entry has no known powerType; skipped");
            continue;
        }
        box.powerUpsList.push_back({*type, e.value("powerCount", 0), e.value("rewardProbability", 0)});
    }
    return box;
}

// The list must not be empty, because front() is read first; both callers check that. With weights
// 50, 30 and 20, a roll of 60 fails the first entry, then matches the second as 50 < 60 < 80. A
// roll of 80 equals a boundary, matches no entry and gives the first one.
template <typename Entry, typename Value>
Value Pick(const std::vector<Entry>& list, int32_t r, Value (*value)(const Entry&)) {
    const Value fallback = value(list.front());
    int32_t s = 0;
    for (const Entry& e : list) {
        if (s < r && r < s + e.rewardProbability) {
            return value(e);
        }
        s += e.rewardProbability;
    }
    return fallback;
}

} // namespace

int32_t LERewardBox::GetPowerUpCount(GiftBoxRewardType type) const {
    for (const BoxPowerUpReward& e : powerUpsList) {
        if (e.powerType == type) {
            return e.powerCount;
        }
    }
    Engine::Log::Error("[ERR][GIFTBOX] No power-up entry of the rolled kind; none given");
    return 0;
}

int32_t LERewardBox::GetCoinCount(int32_t probability) const {
    for (const BoxCoinReward& e : coinValuesList) {
        if (e.rewardProbability == probability) {
            return e.coinCount;
        }
    }
    return 0;
}

int32_t GetCoinAmount(const std::vector<BoxCoinReward>& list, int32_t r) {
    if (list.empty()) {
        Engine::Log::Error("[ERR][GIFTBOX] An empty coin table; the box gives 20 coins");
        return 20;
    }
    return Pick<BoxCoinReward, int32_t>(list, r, [](const BoxCoinReward& e) { return e.coinCount; });
}

GiftBoxRewardType CalculatePowerUpProbability(const std::vector<BoxPowerUpReward>& list, int32_t r) {
    if (list.empty()) {
        Engine::Log::Error("[ERR][GIFTBOX] An empty power-up table; the box gives an undo");
        return GiftBoxRewardType::Undo;
    }
    return Pick<BoxPowerUpReward, GiftBoxRewardType>(list, r,
                                                     [](const BoxPowerUpReward& e) { return e.powerType; });
}

void GiftBoxSO::Configure(const nlohmann::json& fields) {
    FreeBoxReward = ReadBox(fields.value("FreeBoxReward", nlohmann::json()), name() + ".FreeBoxReward");
    RVFirstBoxReward = ReadBox(fields.value("RVFirstBoxReward", nlohmann::json()), name() + ".RVFirstBoxReward");
    RVSecondBoxReward = ReadBox(fields.value("RVSecondBoxReward", nlohmann::json()), name() + ".RVSecondBoxReward");
}

int32_t GiftBoxSO::NextRoll() {
    if (Roll) {
        return Roll();
    }
    // Seeded once and shared by all reward tables; a set Roll bypasses it completely.
    static std::mt19937 random{std::random_device{}()};
    return std::uniform_int_distribution<int32_t>(1, 100)(random);
}

// The coin roll is drawn before the power-up roll, so a scripted Roll must supply its numbers in
// that order. Without a power-up only one number is drawn, and the log carries the defaults, Undo
// with a count of 0.
LERewardData GiftBoxSO::RollBox(const LERewardBox& box, bool withPowerUp) {
    LERewardData data;
    data.coinValue = GetCoinAmount(box.coinValuesList, NextRoll());
    if (withPowerUp) {
        data.powerup = CalculatePowerUpProbability(box.powerUpsList, NextRoll());
        // An empty list has already fallen back to Undo, so it gets a count of 1 here rather than
        // the 0 a lookup would return.
        data.powerupCount = box.powerUpsList.empty() ? 1 : box.GetPowerUpCount(data.powerup);
    }
    if (Analytics) {
        Analytics->Log("LogGiftBoxCollected", {"gift_box_reward", std::to_string(data.coinValue),
                                               PowerName(data.powerup), std::to_string(data.powerupCount)});
    }
    return data;
}

LERewardData GiftBoxSO::GetFreeBoxReward() {
    return RollBox(FreeBoxReward, false);
}

LERewardData GiftBoxSO::GetRewardedVideoBoxReward() {
    return RollBox(RVFirstBoxReward, true);
}

LERewardData GiftBoxSO::GetSecondRewardedVideoBoxReward() {
    return RollBox(RVSecondBoxReward, true);
}

} // namespace QM::Meta
