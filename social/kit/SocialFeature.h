#pragma once

#include "social/kit/SocialFeatureEvents.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Brannock::SocialFeature {

// The only way game code reaches the social kit. Every operation raises its event of SocialFeatureEvents with
// the caller's arguments and nothing more: with no component subscribed (a service switched off, the kit cleaned
// up) the call does nothing and its callback never comes, so callers must never wait on one without a time-out.
class SocialFeature {
public:
    static void InitializeSdk(const LoadGameDataCallback& callback);
    static void Cleanup(const BoolCallback& callback);

    static void LinkFacebookAccount(const BoolCallback& callback);
    static void UnLinkFacebookAccount(const BoolCallback& callback);
    static void IsFacebookAccountLinked(const BoolCallback& callback);

    static void GetUserData(const TextCallback& callback);
    static void UpdateUserData(const std::string& json, const BoolCallback& callback);
    static void GetUserRewards(const RewardsCallback& callback);
    static void ClaimUserRewards(const BoolCallback& callback);
    static void GetUserId(const TextCallback& callback);
    static void GetUserName(const TextCallback& callback);
    static void GetUserAvatar(const TextCallback& callback);
    static void UpdateUserName(const std::string& userName, const BoolCallback& callback);
    static void UpdateUserAvatar(const std::string& avatar, const BoolCallback& callback);
    static void UpdateUserLocation(const std::string& location, const BoolCallback& callback);

    static void PendingRequestJoinTeam(const std::string& teamId, const BoolCallback& callback);
    static void RequestLives(const BoolCallback& callback);
    static void JoinTeam(const std::string& teamId, const BoolCallback& callback);
    static void PromoteToSuperAdmin(const BoolCallback& callback);
    static void LeaveTeam(const BoolCallback& callback);
    static void DeleteTeam(const BoolCallback& callback);
    static void GetTeamName(const TextCallback& callback);
    static void GetTeamId(const TextCallback& callback);

    static void RemoveNotification(const std::vector<std::string>& ids, const BoolCallback& callback);
    static void UpdateGlobalScore(int64_t score, const BoolCallback& callback);
    static void UpdateRegionalScore(int64_t score, const BoolCallback& callback);
    static void FetchLocation(const TextCallback& callback);
    static void SetLocation(const TextCallback& callback);
    static void BroadcastLocation(const std::string& location);

    // Heard by whoever wants the player's location as it is broadcast.
    static inline SocialEvent<SignatureMethod10> OnLocationUpdated;
};

} // namespace Brannock::SocialFeature
