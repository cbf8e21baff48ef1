/*
 * Boots the shell through ShellRig and checks how the SDKs are started: the order of calls, the
 * loading progress, the ad hooks, the device id and two failing starts. A test that needs its own
 * service supplies it through the create option, which runs before the game's installers. It then
 * steps frames and reads what the services, variables and captured logs recorded.
 */
#include "support/ShellRig.h"

#include "analytics/AnalyticsSystem.h"
#include "core/events/GameEvent.h"
#include "core/variables/DBVariables.h"
#include "platform/ads/AdsMediation.h"
#include "platform/sdk/DeviceIdentity.h"
#include "platform/sdk/MainLoopQueue.h"
#include "platform/sdk/StartupSdks.h"

#include <gtest/gtest.h>

namespace {

using namespace ShellTest;

// Samples the progress inside the event itself. A sample taken after a frame could not tell
// whether the event was raised before or after the progress was full.
struct ProgressAtRaise {
    Keel::Variables::Float* progress = nullptr;
    std::vector<float> seen;
    void Hit() { seen.push_back(progress->GetValue()); }
};

// With four frames to readiness, the first three samples are 0 and the fourth is already 1, so no
// intermediate value survives to a frame's end. The single 1.0 seen by the subscriber shows that
// the event is raised once, with the progress already full.
TEST(AdsMediationInit, TheFourQuarterStepsAllComeWithinTheOneReadyCallback) {
    RigOptions options;
    options.adsReadyAfterFrames = 4;
    ShellRig rig(options);
    auto* progress = rig.Find<Keel::Variables::Float>("SdkLoadingProgress");
    ProgressAtRaise atRaise{progress, {}};
    rig.Find<Keel::Events::GameEvent>("OnOryxKitInitialized")->Subscribe(&atRaise, &ProgressAtRaise::Hit);
    std::vector<float> perFrame;
    for (int i = 0; i < 8; ++i) {
        rig.Step(1);
        perFrame.push_back(progress->GetValue());
    }
    EXPECT_EQ(perFrame, (std::vector<float>{0, 0, 0, 1, 1, 1, 1, 1}));
    EXPECT_EQ(atRaise.seen, (std::vector<float>{1.0f}));
    auto* log = rig.Root().Service<Platform::Sdk::SdkCallLog>();
    const std::vector<std::string> starts = {"SocialNetwork.Init", "Attribution.Start production verbose",
                                             "GameAnalytics.Initialize"};
    std::vector<std::string> seen;
    // Calls are kept by prefix, because rfind with position 0 matches only at the start. Calls to
    // other SDKs may come between these without upsetting the exact comparison below.
    for (const auto& call : log->Calls()) {
        if (call.rfind("SocialNetwork.Init", 0) == 0 || call.rfind("Attribution", 0) == 0 ||
            call.rfind("GameAnalytics", 0) == 0) {
            seen.push_back(call);
        }
    }
    // The social-network controller starts the SDK once when the boot scene wakes, the ready callback once more.
    EXPECT_EQ(seen, (std::vector<std::string>{"SocialNetwork.Init", "SocialNetwork.Init",
                                              "Attribution.Start production verbose", "GameAnalytics.Initialize"}));
}

TEST(AdsMediationInit, HooksTheAdObjectsOntoTheSdkAndMakesATransparentAdaptiveBanner) {
    ShellRig rig;
    rig.Step(4);
    auto* mediation = rig.Root().Service<Platform::Ads::LocalAdsMediation>();
    ASSERT_TRUE(mediation->IsInitialized());
    // The interstitial format serves the interstitial and the app-open objects, the rewarded format both videos.
    EXPECT_EQ(mediation->InterstitialEvents().Displayed.size(), 2u);
    EXPECT_EQ(mediation->InterstitialEvents().Hidden.size(), 2u);
    // The two formats have separate event sets, so a reward handler here would mean that a video
    // was hooked to the wrong one.
    EXPECT_TRUE(mediation->InterstitialEvents().RewardReceived.empty());
    EXPECT_EQ(mediation->RewardedEvents().RewardReceived.size(), 2u);
    EXPECT_EQ(mediation->RewardedEvents().LoadFailed.size(), 2u);
    EXPECT_TRUE(mediation->BannerCreated());
    EXPECT_EQ(mediation->BannerParameters().at("adaptive_banner"), "true");
    // Zero leaves the alpha at zero too, which is what makes the banner transparent.
    EXPECT_EQ(mediation->BannerBackground(), 0u);
    EXPECT_EQ(rig.Root().Service<QM::Analytics::AnalyticsSystem>()->CountOf("RegisterAdEvents"), 1);
    EXPECT_TRUE(rig.logs.Contains("MAX SDK INIT: ORYXKIT INIT"));
    EXPECT_TRUE(rig.logs.Contains("MAX SDK INIT: ID: Inter <none>"));
}

TEST(DDNAInit, StartsInTheLiveEnvironmentWithTheDeviceIdWhichItNeverLogs) {
    const std::string id = "0f8e2a44-5b1c-4d3e-9a7b-1c2d3e4f5a6b";
    RigOptions options;
    // The id is captured by value, so the stored function does not depend on this local.
    options.create = [id](QM::Application::InstallContext& root) {
        auto& device = root.AddService(std::make_unique<Platform::Sdk::FixedDeviceIdentity>(id));
        // The service is published under its interface, the type by which it is meant to be looked
        // up, while the root takes over the object itself.
        root.Provide<Platform::Sdk::IDeviceIdentity>(device);
    };
    ShellRig rig(options);
    rig.Step(1);
    auto* sdk = rig.Root().Service<Platform::Sdk::LocalEventAnalyticsSdk>();
    EXPECT_EQ(sdk->StartedUserId(), id);
    EXPECT_EQ(sdk->StartedEnvironment(), 1);
    EXPECT_EQ(rig.Find<Keel::Variables::DBString>("DDNAUserId")->GetValue(), id);
    // Every captured line is searched, whatever its source, so a leak from outside the analytics
    // start fails the test too.
    for (const auto& line : rig.logs.Lines()) {
        EXPECT_EQ(line.find(id), std::string::npos) << line;
    }
}

// BootToFlow gives true only if the splash finishes within its frame limit, so this covers both an
// exception that escapes and a boot that stalls.
TEST(DDNAInit, AFailingStartIsLoggedAndTheBootGoesOn) {
    RigOptions options;
    options.create = [](QM::Application::InstallContext& root) {
        // The log is made first because the SDK is constructed with a reference to it.
        auto& log = root.AddService(std::make_unique<Platform::Sdk::SdkCallLog>());
        auto& sdk = root.AddService(std::make_unique<Platform::Sdk::LocalEventAnalyticsSdk>(log));
        sdk.SetThrowOnStart(true);
        root.Provide<Platform::Sdk::IEventAnalyticsSdk>(sdk);
    };
    ShellRig rig(options);
    ASSERT_TRUE(rig.BootToFlow());
    EXPECT_TRUE(rig.logs.Contains("DDNA Init Exception event-analytics start refused"));
}

TEST(FacebookController, AStartThatFailsIsLogged) {
    RigOptions options;
    options.create = [](QM::Application::InstallContext& root) {
        auto& loop = root.AddService(std::make_unique<Platform::MainLoopQueue>(root.Runtime()));
        auto& log = root.AddService(std::make_unique<Platform::Sdk::SdkCallLog>());
        auto& sdk = root.AddService(std::make_unique<Platform::Sdk::LocalSocialNetworkSdk>(loop, log));
        // The failure must be set before the boot scene runs, and Create comes early enough for
        // that.
        sdk.SetFailStart(true);
        root.Provide<Platform::Sdk::ISocialNetworkSdk>(sdk);
    };
    ShellRig rig(options);
    rig.Step(3);
    EXPECT_TRUE(rig.logs.Contains("Failed to Initialize the Facebook SDK"));
}

} // namespace
