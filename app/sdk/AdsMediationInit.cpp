/*
 * Brings up the outside services in a chain that hangs on the ad-mediation SDK. Awake zeroes the
 * shared progress, OnEnable subscribes and starts the SDK, and its ready callback does the rest:
 * analytics and attribution first, then the ad callbacks and banner, then the event that tells the
 * game, then MaxABData. The service pointers are optional, and a null one skips its own part.
 */
#include "app/sdk/AdsMediationInit.h"

#include "analytics/AnalyticsSystem.h"
#include "app/sdk/AppConfig.h"
#include "contracts/FullScreenAds.h"
#include "core/events/GameEvent.h"
#include "core/variables/Variables.h"
#include "engine/Log.h"
#include "platform/ads/AdsMediation.h"
#include "platform/sdk/StartupSdks.h"
#include "shell/config/RemoteConfig.h"

namespace QM::Application {
namespace {

// Unit identifiers are settings: the log says only whether one is set.
std::string Describe(const std::string& unitId) {
    return unitId.empty() ? " <none>" : " <set>";
}

// Adds handlers that forward one format's SDK events to an ad object. They hold the bare pointer
// and are not removed here, so the ad object must live as long as the SDK can raise events. A null
// ad adds nothing.
void BindFormat(Platform::Ads::FullScreenAdEvents& events, Keel::Ads::FullScreenAd* ad, bool rewarded) {
    if (!ad) {
        return;
    }
    using Platform::Ads::AdInfo;
    events.Displayed.push_back([ad](const std::string& unit, const AdInfo& info) { ad->OnDisplayed(unit, info); });
    events.DisplayFailed.push_back(
        [ad](const std::string& unit, int32_t code, const AdInfo& info) { ad->OnFailedToDisplay(unit, code, info); });
    events.LoadFailed.push_back([ad](const std::string& unit, int32_t code) { ad->OnAdLoadFailed(unit, code); });
    events.Hidden.push_back([ad](const std::string& unit, const AdInfo& info) { ad->OnHidden(unit, info); });
    events.Loaded.push_back([ad](const std::string& unit, const AdInfo& info) { ad->OnAdLoaded(unit, info); });
    if (rewarded) {
        events.RewardReceived.push_back([ad](const std::string& unit, const Platform::Ads::AdReward& reward,
                                             const AdInfo& info) { ad->OnReceivedReward(unit, reward, info); });
    }
}

} // namespace

void AdsMediationInit::Awake() {
    if (SdkLoadingProgress) {
        SdkLoadingProgress->SetValue(0.0f);
    }
}

void AdsMediationInit::OnEnable() {
    // Without mediation there is no ready callback, so this component does not go on to the other
    // services and the progress stays at 0.
    if (!Mediation) {
        Engine::Log::Error("[ERROR][ADS] No ad-mediation SDK: the start-up waits for its time-out");
        return;
    }
    // The handler goes in before the SDK is started, so a ready signal raised during InitializeSdk
    // is not missed.
    initializedSubscription_ = Mediation->OnInitialized([this] { OnMaxSDKInitialized(); });
    Mediation->SetSdkKey(SdkKey);
    Mediation->InitializeSdk();
}

void AdsMediationInit::OnDisable() {
    // The handler captures this component, so it must be removed before the component can go. A
    // subscription of 0 means that there is none.
    if (Mediation && initializedSubscription_ != 0) {
        Mediation->RemoveInitializedHandler(initializedSubscription_);
    }
    initializedSubscription_ = 0;
}

void AdsMediationInit::AddProgress(float amount) {
    if (SdkLoadingProgress) {
        SdkLoadingProgress->ApplyChange(amount);
    }
}

void AdsMediationInit::OnMaxSDKInitialized() {
    Engine::Log::Info("MAX SDK INIT: ORYXKIT INIT");
    InitializeAnalytics();
    RegisterEventCallbacks();
    if (OnOryxKitInitialized) {
        OnOryxKitInitialized->Invoke();
    }
    if (MaxABData) {
        MaxABData->Initialise();
    }
}

// The quarters are added whether or not a service is present, so a missing one cannot hold the
// progress back. It reads 0.25 on entry, 0.75 once attribution is started, and 1.0 after the last
// initialise call.
void AdsMediationInit::InitializeAnalytics() {
    AddProgress(0.25f);
    if (SocialNetwork) {
        // The callback captures a local copy of the SDK pointer instead of this component, so it
        // still works if it arrives after the component has gone. No hide handler is passed here,
        // whereas FacebookController passes one.
        Platform::Sdk::ISocialNetworkSdk* sdk = SocialNetwork;
        sdk->Init([sdk] { sdk->ActivateApp(); }, nullptr);
    }
    if (Attribution) {
        Platform::Sdk::IAttributionSdk::Config config;
        config.appToken = ATTRIBUTION_APP_TOKEN;
        config.environment = "production";
        config.logLevel = "verbose";
        QM::Analytics::AnalyticsSystem* analytics = Analytics;
        config.attributionChanged = [analytics](const Platform::Sdk::AttributionRecord& record) {
            if (analytics) {
                std::vector<std::string> args;
                // The record is flattened to one string for each entry, so a key "a" with the
                // value "b" is logged as "a=b".
                for (const auto& [key, value] : record) {
                    args.push_back(key + "=" + value);
                }
                analytics->Log("LogAdjustAttributionEvent", std::move(args));
            }
        };
        Attribution->Start(config);
    }
    AddProgress(0.25f);
    AddProgress(0.25f);
    if (GameAnalytics) {
        GameAnalytics->Initialize();
    }
    if (FirebaseInit) {
        FirebaseInit->Initialise();
    }
    AddProgress(0.25f);
}

void AdsMediationInit::RegisterEventCallbacks() {
    const std::string interstitialUnit = AppConfig ? AppConfig->InterstitialAdUnit() : std::string();
    const std::string rewardedUnit = AppConfig ? AppConfig->RewardedAdUnit() : std::string();
    Engine::Log::Info("MAX SDK INIT: ID: Inter" + Describe(interstitialUnit));
    Engine::Log::Info("MAX SDK INIT: ID: RV" + Describe(rewardedUnit));
    if (!Mediation) {
        return;
    }
    // A second ready callback would otherwise append the same handlers again, and each ad event
    // would reach its object twice.
    if (!callbacksBound_) {
        callbacksBound_ = true;
        // Two ad objects share each format's event lists, so both hear about every ad of that
        // format; the unit identifier is passed along with each event.
        BindFormat(Mediation->InterstitialEvents(), InterstitialAd, false);
        BindFormat(Mediation->InterstitialEvents(), AppOpenAd, false);
        BindFormat(Mediation->RewardedEvents(), RewardedAd, true);
        BindFormat(Mediation->RewardedEvents(), PowerUpRewardedAd, true);
    }
    const std::string bannerUnit = AppConfig ? AppConfig->BannerAdUnit() : std::string();
    Mediation->CreateBanner(bannerUnit, Platform::Ads::BannerPosition::BottomCenter);
    Mediation->SetBannerExtraParameter(bannerUnit, "adaptive_banner", "true");
    Mediation->SetBannerBackgroundColor(bannerUnit, 0x00000000u);
    if (Analytics) {
        Analytics->RegisterAdEvents();
    }
}

} // namespace QM::Application
