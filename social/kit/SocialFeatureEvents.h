#pragma once

#include "core/events/GameEvent.h"
#include "social/kit/SocialFeatureRecords.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Brannock::SocialFeature {

using BoolCallback = std::function<void(bool)>;
// A text answer; none stands for "no value" (for example no user id before the profile was fetched).
using TextCallback = std::function<void(const std::optional<std::string>&)>;
using LoadGameDataCallback = std::function<void(const LoadGameData&)>;
using RewardsCallback = std::function<void(const std::optional<RewardsData>&, bool)>;

// The handler shapes of the facade's events. Two handlers are equal when they name the same object and operation.
using SignatureMethod1 = Keel::Events::Delegate<void, const BoolCallback&>;
using SignatureMethod2 = Keel::Events::Delegate<void, const std::string&, const BoolCallback&>;
using SignatureMethod3 = Keel::Events::Delegate<void, const TextCallback&>;
using SignatureMethod4 = Keel::Events::Delegate<void, const LoadGameDataCallback&>;
using SignatureMethod9 = Keel::Events::Delegate<void, int64_t, const BoolCallback&>;
using SignatureMethod10 = Keel::Events::Delegate<void, const std::string&>;
using SignatureMethod12 = Keel::Events::Delegate<void, const std::vector<std::string>&, const BoolCallback&>;
using SignatureMethod13 = Keel::Events::Delegate<void, const RewardsCallback&>;
using LocationSignature = SignatureMethod3;

template <typename D> using SocialEvent = Keel::Events::HandlerList<D>;

// Calls every handler in subscription order with the caller's arguments; nothing happens without one.
template <typename D, typename... A> void RaiseSocialEvent(const SocialEvent<D>& event, const A&... args) {
    auto handlers = event.Snapshot();
    for (const auto& h : *handlers) {
        h(args...);
    }
}

// The kit's static events, one per facade operation. They live for the whole process and start empty; the kit's
// components subscribe to them when they start and remove themselves when they are torn down.
class SocialFeatureEvents {
public:
    static inline SocialEvent<SignatureMethod4> OnInitializeSdk;
    static inline SocialEvent<SignatureMethod1> OnCleanup;
    static inline SocialEvent<SignatureMethod1> OnLinkFacebookAccountEvent;
    static inline SocialEvent<SignatureMethod1> OnUnLinkFacebookAccountEvent;
    static inline SocialEvent<SignatureMethod1> IsFacebookAccountLinkedEvent;
    static inline SocialEvent<SignatureMethod3> OnGetUserDataEvent;
    static inline SocialEvent<SignatureMethod13> OnGetUserRewardsEvent;
    static inline SocialEvent<SignatureMethod1> OnClaimUserRewardsEvent;
    static inline SocialEvent<SignatureMethod3> OnGetUserNameEvent;
    static inline SocialEvent<SignatureMethod3> OnGetUserAvatarEvent;
    static inline SocialEvent<SignatureMethod2> OnUpdateUserNameEvent;
    static inline SocialEvent<SignatureMethod2> OnUpdateUserAvatarEvent;
    static inline SocialEvent<SignatureMethod2> OnUpdateUserLocationEvent;
    static inline SocialEvent<SignatureMethod2> OnUpdateUserDataEvent;
    static inline SocialEvent<SignatureMethod3> OnGetUserIdEvent;
    static inline SocialEvent<SignatureMethod2> PendingRequestJoinTeamEvent;
    static inline SocialEvent<SignatureMethod1> RequestLivesEvent;
    static inline SocialEvent<SignatureMethod2> JoinTeamEvent;
    static inline SocialEvent<SignatureMethod1> PromoteToSuperAdminEvent;
    static inline SocialEvent<SignatureMethod1> LeaveTeamEvent;
    static inline SocialEvent<SignatureMethod1> DeleteTeamEvent;
    static inline SocialEvent<SignatureMethod3> GetTeamNameEvent;
    static inline SocialEvent<SignatureMethod3> GetTeamIdEvent;
    static inline SocialEvent<SignatureMethod12> OnRemoveNotification;
    static inline SocialEvent<SignatureMethod9> OnUpdateGlobalScoreEvent;
    static inline SocialEvent<SignatureMethod9> OnUpdateRegionalScoreEvent;
    static inline SocialEvent<LocationSignature> FetchLocationEvent;
    static inline SocialEvent<LocationSignature> SetLocationEvent;
};

} // namespace Brannock::SocialFeature
