#pragma once

#include "core/Asset.h"
#include "platform/ads/AdsMediation.h"

#include <string>

namespace Keel::Ads {

class FullScreenAd;

// Hears one show of an ad object: when it started (or failed to), when it is over, and for the power-up video
// when it loaded.
class IFullScreenAd {
public:
    virtual ~IFullScreenAd() = default;
    virtual void AdShown(FullScreenAd* sender, bool result, const std::string& placement) = 0;
    virtual void AdHidden(FullScreenAd* sender, bool result, const std::string& placement) = 0;
    virtual void OnAdLoaded(FullScreenAd* sender, bool result) = 0;
};

// A full-screen ad object as the shell and the placement scheduler see it. Until the ad layer is built no ad is
// ever loaded: a show answers false at once and sends nothing, and no listener is ever attached.
class FullScreenAd : public Keel::Asset {
public:
    virtual bool Show(const std::string& /*placement*/, IFullScreenAd* /*listener*/) { return false; }
    virtual void Load() { ++loadRequests_; }
    virtual bool IsAdLoaded() const { return false; }

    // The mediation's callbacks, bound at start-up.
    virtual void OnDisplayed(const std::string& /*adUnitId*/, const Platform::Ads::AdInfo& /*adInfo*/) {}
    virtual void OnAdLoaded(const std::string& /*adUnitId*/, const Platform::Ads::AdInfo& /*adInfo*/) {}
    virtual void OnFailedToDisplay(const std::string& /*adUnitId*/, int32_t /*errorCode*/,
                                   const Platform::Ads::AdInfo& /*adInfo*/) {}
    virtual void OnAdLoadFailed(const std::string& /*adUnitId*/, int32_t /*errorCode*/) {}
    virtual void OnHidden(const std::string& /*adUnitId*/, const Platform::Ads::AdInfo& /*adInfo*/) {}
    virtual void OnReceivedReward(const std::string& /*adUnitId*/, const Platform::Ads::AdReward& /*reward*/,
                                  const Platform::Ads::AdInfo& /*adInfo*/) {}

    // A show is under way (a listener is attached).
    virtual bool AdShowing() const { return false; }

    int LoadRequests() const { return loadRequests_; }

private:
    int loadRequests_ = 0;
};

class InterstitialAd : public FullScreenAd {
public:
    // The interval gate and the level gate of the between-screens interstitial.
    virtual bool HasTimePassed() const { return false; }
    virtual bool HasLevel() const { return false; }
    // Makes the next interstitial due at once (true) or restarts its interval (false).
    virtual void TemperInterstitialTime(bool /*expire*/) { ++temperCalls_; }

    int TemperCalls() const { return temperCalls_; }

private:
    int temperCalls_ = 0;
};

class AppOpenAd : public FullScreenAd {};
// The reward descriptor of a rewarded video: its placement, the reward's name and kind, and the amount.
struct AdReward {
    std::string AdPlacement;
    std::string RewardName;
    std::string RewardType;
    int32_t RewardAmount = 0;
};

class RewardedAd : public FullScreenAd {
public:
    using FullScreenAd::Show;
    virtual bool Show(const AdReward& reward, IFullScreenAd* listener) { return Show(reward.AdPlacement, listener); }
};

} // namespace Keel::Ads

// The power-up refill video.
class PowerUpRewardedAd : public Keel::Ads::FullScreenAd {
public:
    using Keel::Ads::FullScreenAd::Show;
    // Stores the reward descriptor and shows the video; false, with a load requested, when none is ready.
    virtual bool Show(const std::string& placement, Keel::Ads::IFullScreenAd* listener,
                      const std::string& /*rewardName*/, const std::string& /*rewardType*/, int32_t /*amount*/) {
        return Show(placement, listener);
    }
};
