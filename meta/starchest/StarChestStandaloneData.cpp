#include "meta/starchest/StarChestStandaloneData.h"

#include "engine/Log.h"

namespace QM::Chest {
namespace {

// Built on first use and then handed out for every missing reward, so two empty chests are the
// same object.
const StarChestRewardRef& Empty() {
    static const StarChestRewardRef empty = std::make_shared<StarChestReward>();
    return empty;
}

StarChestRewardRef OrEmpty(const StarChestRewardRef& reward) {
    return reward ? reward : Empty();
}

int32_t Count(const StarChestRewardRef& reward) {
    return static_cast<int32_t>(reward->ChestPowerUpRewardsList.size());
}

} // namespace

// A field that content leaves out keeps the reward it had.
void StarChestStandaloneData::Configure(const nlohmann::json& fields) {
    auto read = [&](const char* member, StarChestRewardRef& out) {
        if (auto it = fields.find(member); it != fields.end()) {
            out = ReadStarChestReward(*it, name() + "." + member);
        }
    };
    read("DailyChallengeCopperReward", DailyChallengeCopperReward);
    read("DailyChallengeSilverReward", DailyChallengeSilverReward);
    read("DailyChallengeGoldReward", DailyChallengeGoldReward);
    read("DailyLoginCopperChest", DailyLoginCopperChest);
    read("DailyLoginSilverChest", DailyLoginSilverChest);
    read("DailyLoginGoldChest", DailyLoginGoldChest);
    read("JigsawChestReward", JigsawChestReward);
    if (auto it = fields.find("ZoneChestRewardList"); it != fields.end() && it->is_array()) {
        // Cleared only once an array is found; without this, a second Configure would append to
        // the old chests.
        ZoneChestRewardList.clear();
        for (const auto& chest : *it) {
            ZoneChestRewardList.push_back(ReadStarChestReward(chest, name() + ".ZoneChestRewardList"));
        }
    }
}

// Any kind other than Epic or Rare gets the copper chest.
StarChestRewardRef StarChestStandaloneData::GetStarChestReward(ChestType type) const {
    switch (type) {
    case ChestType::Epic:
        return OrEmpty(DailyChallengeGoldReward);
    case ChestType::Rare:
        return OrEmpty(DailyChallengeSilverReward);
    default:
        return OrEmpty(DailyChallengeCopperReward);
    }
}

int32_t StarChestStandaloneData::GetRewardsCount(ChestType type) const {
    return Count(GetStarChestReward(type));
}

StarChestRewardRef StarChestStandaloneData::GetDailyLoginChestReward(ChestType type) const {
    switch (type) {
    case ChestType::Epic:
        return OrEmpty(DailyLoginGoldChest);
    case ChestType::Rare:
        return OrEmpty(DailyLoginSilverChest);
    default:
        return OrEmpty(DailyLoginCopperChest);
    }
}

int32_t StarChestStandaloneData::GetDailyLoginRewardsCount(ChestType type) const {
    return Count(GetDailyLoginChestReward(type));
}

StarChestRewardRef StarChestStandaloneData::GetZoneChestReward() {
    if (ZoneChestRewardList.empty()) {
        Engine::Log::Error("[ERR][CHEST] " + name() + ": no zone chest is listed; the chest is empty");
        return Empty();
    }
    // Both bounds are inclusive: three chests give 0, 1 or 2. On an empty list size() - 1 would
    // wrap to a huge index, hence the early return above.
    std::uniform_int_distribution<size_t> pick(0, ZoneChestRewardList.size() - 1);
    return OrEmpty(ZoneChestRewardList[pick(random_)]);
}

} // namespace QM::Chest
