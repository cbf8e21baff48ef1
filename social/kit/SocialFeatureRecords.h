#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace Brannock::SocialFeature {

// One progress report of the kit's start-up. `UserState` is the player's cloud save as flat JSON text: empty when
// the server holds none, and none in progress reports, after a failed login and when the kit is switched off.
class LoadGameData {
public:
    LoadGameData(float progress, bool completed, std::optional<std::string> userState)
        : Progress(progress), Completed(completed), UserState(std::move(userState)) {}

    float Progress = 0.0f;
    bool Completed = false;
    std::optional<std::string> UserState;
};

// A reward the studio grants one player through a storage object on the server. Members missing from the object
// leave their field at 0 or false; other members are ignored.
class RewardsData {
public:
    int32_t addCoins = 0;
    int32_t addHints = 0;
    int32_t addUndo = 0;
    int32_t addShuffle = 0;
    int32_t userLevel = 0;
    bool removeAds = false;
    bool premiumSlotUnlock = false;
    int32_t livesCount = 0;
    int32_t piggyCoins = 0;

    // None when the value is not a JSON object; members of the wrong kind keep their zero value.
    static std::optional<RewardsData> FromJson(const nlohmann::json& value);
};

} // namespace Brannock::SocialFeature
