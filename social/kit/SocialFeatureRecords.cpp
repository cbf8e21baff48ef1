/*
 * Reads a reward record out of JSON, member by member. FromJson starts from a zeroed record, and
 * the two readers overwrite a field only when its member is present and of the right kind, so one
 * bad member does not spoil the rest.
 */
#include "social/kit/SocialFeatureRecords.h"

#include <limits>

namespace Brannock::SocialFeature {
namespace {

// A fraction such as 5.0 is not an integer here and is ignored.
void ReadInt(const nlohmann::json& object, const char* member, int32_t& out) {
    auto it = object.find(member);
    if (it != object.end() && it->is_number_integer()) {
        int64_t v = it->get<int64_t>();
        // Checked in 64 bits before narrowing: 3000000000 exceeds 2147483647, so the field stays 0
        // instead of wrapping.
        if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()) {
            out = static_cast<int32_t>(v);
        }
    }
}

void ReadBool(const nlohmann::json& object, const char* member, bool& out) {
    auto it = object.find(member);
    if (it != object.end() && it->is_boolean()) {
        out = it->get<bool>();
    }
}

} // namespace

std::optional<RewardsData> RewardsData::FromJson(const nlohmann::json& value) {
    if (!value.is_object()) {
        return std::nullopt;
    }
    RewardsData r;
    ReadInt(value, "addCoins", r.addCoins);
    ReadInt(value, "addHints", r.addHints);
    ReadInt(value, "addUndo", r.addUndo);
    ReadInt(value, "addShuffle", r.addShuffle);
    ReadInt(value, "userLevel", r.userLevel);
    ReadBool(value, "removeAds", r.removeAds);
    ReadBool(value, "premiumSlotUnlock", r.premiumSlotUnlock);
    ReadInt(value, "livesCount", r.livesCount);
    ReadInt(value, "piggyCoins", r.piggyCoins);
    return r;
}

} // namespace Brannock::SocialFeature
