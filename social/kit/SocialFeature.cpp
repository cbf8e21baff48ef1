/*
 * Turns each operation of the facade into one raised event. Arguments pass through unchanged and
 * unchecked, and no state is kept here. Handlers run inside the call, in subscription order, so a
 * callback may fire before the operation returns. Answers come only through the callback, and each
 * subscribed handler gets the same one, so two answering handlers would call it twice.
 */
#include "social/kit/SocialFeature.h"

namespace Brannock::SocialFeature {

using E = SocialFeatureEvents;

// ServerController answers this one. While it is already started, a further call gets no callback;
// after a clean-up a new controller must have subscribed first.
void SocialFeature::InitializeSdk(const LoadGameDataCallback& callback) {
    RaiseSocialEvent(E::OnInitializeSdk, callback);
}
// The controller removes its own handler while this event is being raised, which is why
// RaiseSocialEvent walks a snapshot of the handlers.
void SocialFeature::Cleanup(const BoolCallback& callback) {
    RaiseSocialEvent(E::OnCleanup, callback);
}

void SocialFeature::LinkFacebookAccount(const BoolCallback& callback) {
    RaiseSocialEvent(E::OnLinkFacebookAccountEvent, callback);
}
void SocialFeature::UnLinkFacebookAccount(const BoolCallback& callback) {
    RaiseSocialEvent(E::OnUnLinkFacebookAccountEvent, callback);
}
// The boolean handed to the callback is the handler's answer; nothing about the link is remembered
// here.
void SocialFeature::IsFacebookAccountLinked(const BoolCallback& callback) {
    RaiseSocialEvent(E::IsFacebookAccountLinkedEvent, callback);
}

void SocialFeature::GetUserData(const TextCallback& callback) {
    RaiseSocialEvent(E::OnGetUserDataEvent, callback);
}
// The JSON text is forwarded as it is; its form is not checked on the way, so a malformed text
// reaches the handler too.
void SocialFeature::UpdateUserData(const std::string& json, const BoolCallback& callback) {
    RaiseSocialEvent(E::OnUpdateUserDataEvent, json, callback);
}
void SocialFeature::GetUserRewards(const RewardsCallback& callback) {
    RaiseSocialEvent(E::OnGetUserRewardsEvent, callback);
}
// Names no reward: which ones are claimed is up to the handler, not to an earlier GetUserRewards
// call.
void SocialFeature::ClaimUserRewards(const BoolCallback& callback) {
    RaiseSocialEvent(E::OnClaimUserRewardsEvent, callback);
}
void SocialFeature::GetUserId(const TextCallback& callback) {
    RaiseSocialEvent(E::OnGetUserIdEvent, callback);
}
void SocialFeature::GetUserName(const TextCallback& callback) {
    RaiseSocialEvent(E::OnGetUserNameEvent, callback);
}
void SocialFeature::GetUserAvatar(const TextCallback& callback) {
    RaiseSocialEvent(E::OnGetUserAvatarEvent, callback);
}
void SocialFeature::UpdateUserName(const std::string& userName, const BoolCallback& callback) {
    RaiseSocialEvent(E::OnUpdateUserNameEvent, userName, callback);
}
void SocialFeature::UpdateUserAvatar(const std::string& avatar, const BoolCallback& callback) {
    RaiseSocialEvent(E::OnUpdateUserAvatarEvent, avatar, callback);
}
void SocialFeature::UpdateUserLocation(const std::string& location, const BoolCallback& callback) {
    RaiseSocialEvent(E::OnUpdateUserLocationEvent, location, callback);
}

void SocialFeature::PendingRequestJoinTeam(const std::string& teamId, const BoolCallback& callback) {
    RaiseSocialEvent(E::PendingRequestJoinTeamEvent, teamId, callback);
}
void SocialFeature::RequestLives(const BoolCallback& callback) {
    RaiseSocialEvent(E::RequestLivesEvent, callback);
}
void SocialFeature::JoinTeam(const std::string& teamId, const BoolCallback& callback) {
    RaiseSocialEvent(E::JoinTeamEvent, teamId, callback);
}
void SocialFeature::PromoteToSuperAdmin(const BoolCallback& callback) {
    RaiseSocialEvent(E::PromoteToSuperAdminEvent, callback);
}
void SocialFeature::LeaveTeam(const BoolCallback& callback) {
    RaiseSocialEvent(E::LeaveTeamEvent, callback);
}
void SocialFeature::DeleteTeam(const BoolCallback& callback) {
    RaiseSocialEvent(E::DeleteTeamEvent, callback);
}
void SocialFeature::GetTeamName(const TextCallback& callback) {
    RaiseSocialEvent(E::GetTeamNameEvent, callback);
}
void SocialFeature::GetTeamId(const TextCallback& callback) {
    RaiseSocialEvent(E::GetTeamIdEvent, callback);
}

// One event carries the whole list, even an empty one, so a handler must cope with no ids.
void SocialFeature::RemoveNotification(const std::vector<std::string>& ids, const BoolCallback& callback) {
    RaiseSocialEvent(E::OnRemoveNotification, ids, callback);
}
// The global and regional scores travel on separate events, so updating one does not raise the
// other.
void SocialFeature::UpdateGlobalScore(int64_t score, const BoolCallback& callback) {
    RaiseSocialEvent(E::OnUpdateGlobalScoreEvent, score, callback);
}
void SocialFeature::UpdateRegionalScore(int64_t score, const BoolCallback& callback) {
    RaiseSocialEvent(E::OnUpdateRegionalScoreEvent, score, callback);
}
void SocialFeature::FetchLocation(const TextCallback& callback) {
    RaiseSocialEvent(E::FetchLocationEvent, callback);
}
// Takes no location despite its name: only the callback is passed on, in the same handler shape as
// FetchLocation.
void SocialFeature::SetLocation(const TextCallback& callback) {
    RaiseSocialEvent(E::SetLocationEvent, callback);
}
// Raises the facade's own event instead of one from SocialFeatureEvents, and has no callback, so
// the sender never learns whether anyone listened.
void SocialFeature::BroadcastLocation(const std::string& location) {
    RaiseSocialEvent(OnLocationUpdated, location);
}

} // namespace Brannock::SocialFeature
