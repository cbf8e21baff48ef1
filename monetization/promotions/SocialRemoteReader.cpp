/*
 * Keeps a list of promotions and turns it into booster grants and flags. The content fields and
 * the remote string both go through ParseList, which replaces the list only when all of it is well
 * formed. An update event then runs UpdateSocialInfo, which looks up each wired SocialInfo in
 * Data, checks it against the player's level, and grants its booster or takes it back. Configure
 * fills Data but leaves the boosters alone until the next update.
 */
#include "monetization/promotions/SocialRemoteReader.h"

#include "engine/Log.h"
#include "monetization/rewards/TimedBonus.h"
#include "platform/Json.h"

namespace QM::Monetization {
namespace {

int32_t IntMember(const nlohmann::ordered_json& o, const char* name) {
    auto it = o.find(name);
    if (it == o.end() || !it->is_number_integer()) {
        return 0;
    }
    // Read as 64 bits first so the range test sees the real value: 3000000000 gives 0 here, not a
    // wrapped negative number.
    const int64_t v = it->get<int64_t>();
    return v < INT32_MIN || v > INT32_MAX ? 0 : static_cast<int32_t>(v);
}

bool ParseList(const nlohmann::ordered_json& root, SocialRemoteData& out) {
    if (!root.is_object()) {
        return false;
    }
    // Filled aside and moved out at the end, so a bad entry halfway through leaves the caller's
    // list whole.
    SocialRemoteData data;
    auto list = root.find("SocialEventList");
    if (list != root.end() && !list->is_null()) {
        if (!list->is_array()) {
            return false;
        }
        for (const auto& o : *list) {
            if (!o.is_object()) {
                return false;
            }
            SocialEventInfo info;
            const int32_t type = IntMember(o, "EventType");
            // A type of 7 becomes None, which CanShow refuses; a missing EventType reads as 0,
            // which is InfiniteLives.
            info.EventType = type >= 0 && type <= 5 ? static_cast<SocialType>(type) : SocialType::None;
            info.LevelRequired = IntMember(o, "LevelRequired");
            info.RewardAmount = IntMember(o, "RewardAmount");
            auto active = o.find("IsActive");
            info.IsActive = active != o.end() && active->is_boolean() && active->get<bool>();
            data.SocialEventList.push_back(info);
        }
    }
    out = std::move(data);
    return true;
}

} // namespace

bool SocialRemoteReaderImpl::Parse(const std::string& text, SocialRemoteData& out) {
    if (text.empty()) {
        return false;
    }
    auto parsed = Platform::Json::Parse(text, "the social promotions");
    return parsed && ParseList(*parsed, out);
}

void SocialRemoteReaderImpl::Configure(const nlohmann::json& fields) {
    const auto ordered = nlohmann::ordered_json::parse(fields.dump(), nullptr, false);
    // Without the key test ParseList would accept the object as an empty list and wipe Data.
    if (!ordered.is_discarded() && ordered.contains("SocialEventList") && !ParseList(ordered, Data)) {
        Engine::Log::Error("[ERROR][IAP] SocialRemoteReader: the content promotion list is not a list of promotions");
    }
}

void SocialRemoteReaderImpl::OnEnable() {
    if (FirebaseRemoteValuesUpdated && !_subscribed) {
        FirebaseRemoteValuesUpdated->Subscribe(this, &SocialRemoteReaderImpl::UpdateEvents);
        _subscribed = true;
    }
}

void SocialRemoteReaderImpl::UpdateEvents() {
    const std::string& text = RemoteString ? RemoteString->GetValue() : std::string();
    if (!text.empty()) {
        SocialRemoteData fresh;
        if (Parse(text, fresh)) {
            Data = std::move(fresh);
        } else {
            Engine::Log::Error("[ERROR][IAP] The social promotions text does not parse; the last good list is kept");
        }
    }
    UpdateSocialInfo();
}

// The pointer leads into Data's vector, so it holds only until the list is next replaced.
const SocialEventInfo* SocialRemoteReaderImpl::GetEvent(SocialType type) {
    // An empty list is not re-read here: the read would come back to this lookup for ever.
    for (const SocialEventInfo& info : Data.SocialEventList) {
        if (info.EventType == type) {
            return &info;
        }
    }
    return nullptr;
}

bool SocialRemoteReaderImpl::CanShow(SocialType type) {
    // Unknown types are parsed to None, so an active entry of that kind would otherwise match.
    if (type == SocialType::None) {
        return false;
    }
    const SocialEventInfo* info = GetEvent(type);
    if (!info) {
        return false;
    }
    const int32_t level = Gamelevel ? Gamelevel->GetValue() : 0;
    return level >= info->LevelRequired && info->IsActive;
}

void SocialRemoteReaderImpl::UpdateSocialInfo() {
    for (SocialInfo& social : Infos) {
        const SocialEventInfo* entry = GetEvent(social.EventType);
        const bool active = CanShow(social.EventType);
        if (social.IsActive) {
            social.IsActive->SetValue(active);
        }
        if (social.RewardAmount) {
            social.RewardAmount->SetValue(entry ? entry->RewardAmount : 0);
        }
        if (social.EventType == SocialType::JigsawDiscount || !social.TimeBasedBonus) {
            continue;
        }
        // The duration must be written before OnPurchase reads it. A running booster is extended
        // from its saved end, so a second update stacks on the first.
        if (active) {
            if (social.TimeBonusDuration) {
                social.TimeBonusDuration->SetValue(YearSeconds);
            }
            if (!social.TimeBasedBonus->BonusDuration) {
                social.TimeBasedBonus->BonusDuration = social.TimeBonusDuration;
            }
            social.TimeBasedBonus->OnPurchase();
            // Marks the booster as given by a promotion; the branch below needs this mark and
            // clears it, so the booster is taken back once.
            if (social.HasGottenBooster) {
                social.HasGottenBooster->SetValue(true);
            }
        } else if (social.HasGottenBooster && social.HasGottenBooster->GetValue()) {
            if (social.TimeBonusDuration) {
                social.TimeBonusDuration->SetValue(0);
            }
            social.TimeBasedBonus->ExpireBooster();
            social.HasGottenBooster->SetValue(false);
        }
    }
}

} // namespace QM::Monetization
