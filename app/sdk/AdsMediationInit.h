#pragma once

#include "engine/Object.h"

#include <string>

namespace Keel::Ads {
class AppOpenAd;
class InterstitialAd;
class RewardedAd;
} // namespace Keel::Ads
class PowerUpRewardedAd;
namespace Keel::Events {
class GameEvent;
}
namespace Keel::Variables {
class Float;
}
namespace Platform::Ads {
class IAdsMediation;
}
namespace Platform::Sdk {
class IAttributionSdk;
class IGameAnalyticsSdk;
class ISocialNetworkSdk;
} // namespace Platform::Sdk
namespace QM::Analytics {
class AnalyticsSystem;
}

namespace QM::Application {

class AppConfig;
class FirebaseInit;
class MaxABData;

// Starts the ad-mediation SDK and, once it is ready, the other outside services: all within that one ready
// callback the shared start-up progress climbs from 0 to 1 in four quarter steps. It also hooks the SDK's
// callbacks onto the four full-screen ad objects and creates the bottom banner.
class AdsMediationInit : public Engine::Component {
public:
    // Settings of the outside services; empty in the desktop build and never logged.
    std::string ATTRIBUTION_APP_TOKEN;
    std::string SdkKey;

    Keel::Events::GameEvent* OnOryxKitInitialized = nullptr;
    Keel::Variables::Float* SdkLoadingProgress = nullptr;
    Keel::Ads::InterstitialAd* InterstitialAd = nullptr;
    Keel::Ads::RewardedAd* RewardedAd = nullptr;
    ::PowerUpRewardedAd* PowerUpRewardedAd = nullptr;
    Keel::Ads::AppOpenAd* AppOpenAd = nullptr;
    QM::Analytics::AnalyticsSystem* Analytics = nullptr;
    QM::Application::FirebaseInit* FirebaseInit = nullptr;
    QM::Application::MaxABData* MaxABData = nullptr;
    QM::Application::AppConfig* AppConfig = nullptr;

    // The outside SDKs.
    Platform::Ads::IAdsMediation* Mediation = nullptr;
    Platform::Sdk::ISocialNetworkSdk* SocialNetwork = nullptr;
    Platform::Sdk::IAttributionSdk* Attribution = nullptr;
    Platform::Sdk::IGameAnalyticsSdk* GameAnalytics = nullptr;

    void OnMaxSDKInitialized();
    void InitializeAnalytics();
    void RegisterEventCallbacks();
    void SetMobileFusePrivacySettings() {}
    void SetAdvertiserTrackingStatus() {}

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void AddProgress(float amount);

    int initializedSubscription_ = 0;
    bool callbacksBound_ = false;
};

} // namespace QM::Application
