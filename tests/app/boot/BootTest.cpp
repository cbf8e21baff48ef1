/*
 * Boots the whole shell on a rig with a hand-driven clock, store, ad SDK and social kit, and
 * checks the path from the first frame to the menu. Tests set options before the rig is made, step
 * frames, raise platform notices or complete the kit's callback, and then read the named variables
 * and events that the game itself uses. The first group covers pause, resume, quit and low memory,
 * the second the hand-over from the splash and its loading bar. The last group covers how the
 * server's copy of a save is weighed against the local one. The root object reacts only once it
 * has started, so most tests step a frame or two first.
 */
#include "support/ShellRig.h"

#include "analytics/AnalyticsSystem.h"
#include "app/boot/ApplicationBase.h"
#include "app/boot/LoadingBar.h"
#include "app/boot/SplashState.h"
#include "core/events/GameEvent.h"
#include "core/variables/DBVariables.h"
#include "engine/ui/Image.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using namespace ShellTest;
using QM::Application::ApplicationBase;

struct Counter {
    int count = 0;
    void Hit() { ++count; }
};

// Needs the Boot scene to be loaded with its Application object, since the lookup is used without
// a check.
ApplicationBase* Base(ShellRig& rig) {
    return rig.runtime.FindPath("Boot/Application")->GetComponent<ApplicationBase>();
}

// Reads the persisted time of the last pause, in clock seconds.
int32_t PausedTime(ShellRig& rig) {
    return rig.Find<Keel::Variables::DBInt>("AppPausedTime")->GetValue();
}

// ---- Root object ----

TEST(ApplicationBase, FocusLossThenPauseIsOnePauseAndTheMatchingResumeIsOneResume) {
    // The platform may announce one pause twice, as a loss of focus and as a pause. Whichever
    // notice comes first does the work and the second must change nothing; the same holds on the
    // way back.
    ShellRig rig;
    rig.Step(2);
    Counter paused, resumed;
    rig.Find<Keel::Events::GameEvent>("AppPaused")->Subscribe(&paused, &Counter::Hit);
    rig.Find<Keel::Events::GameEvent>("AppResumed")->Subscribe(&resumed, &Counter::Hit);

    rig.runtime.App().RaiseFocus(false);
    const int32_t firstPause = PausedTime(rig);
    // Moves the clock between the two notices. Without this a second write of the pause time would
    // store the same number and go unnoticed.
    rig.clock.Advance(30);
    rig.runtime.App().RaisePause(true);
    EXPECT_EQ(paused.count, 1);
    EXPECT_EQ(firstPause, static_cast<int32_t>(StartClock));
    EXPECT_EQ(PausedTime(rig), firstPause) << "the second notice must not move the pause time";

    rig.runtime.App().RaisePause(false);
    rig.runtime.App().RaiseFocus(true);
    EXPECT_EQ(resumed.count, 1);
    EXPECT_FALSE(Base(rig)->AppIsPaused());

    // A focus regained with no pause before it raises nothing.
    rig.runtime.App().RaiseFocus(true);
    EXPECT_EQ(resumed.count, 1);
}

// No frame is stepped, so the pause time in the store is still the one the options put there, 500
// seconds before the start clock.
TEST(ApplicationBase, NoticesBeforeTheStartOnlyCountInAppTime) {
    RigOptions options;
    options.pausedSecondsAgo = 500;
    ShellRig rig(options);
    Counter paused;
    rig.Find<Keel::Events::GameEvent>("AppPaused")->Subscribe(&paused, &Counter::Hit);
    // The boot scene is awake but its root object has not started: the first frame has not run.
    rig.runtime.App().RaiseFocus(false);
    EXPECT_EQ(paused.count, 0);
    EXPECT_EQ(PausedTime(rig), static_cast<int32_t>(StartClock - 500));
}

TEST(ApplicationBase, APauseAndAQuitFlushTheStoreSoUnflushedWritesSurvive) {
    ShellRig rig;
    rig.Step(2);
    // Written without a flush, so it lasts only if the pause itself flushes the store.
    rig.store.SetString("probe_text", "kept");
    rig.runtime.App().RaisePause(true);
    // Drops whatever was not flushed. Anything still readable afterwards was made durable by the
    // pause notice.
    rig.store.DiscardUnflushed();
    EXPECT_EQ(rig.store.GetString("probe_text", ""), "kept");
    EXPECT_EQ(rig.store.GetInt("AppPausedTime", 0), StartClock);

    // Quitting while paused writes no new pause time, but still flushes.
    rig.clock.Advance(100);
    rig.store.SetString("probe_text", "kept too");
    rig.runtime.App().RaiseQuit();
    rig.store.DiscardUnflushed();
    EXPECT_EQ(rig.store.GetString("probe_text", ""), "kept too");
    EXPECT_EQ(rig.store.GetInt("AppPausedTime", 0), StartClock);
}

TEST(ApplicationBase, LowMemoryAndRemoteValueUpdatesReachAnalytics) {
    ShellRig rig;
    rig.Step(2);
    auto* analytics = rig.Root().Service<QM::Analytics::AnalyticsSystem>();
    rig.runtime.App().RaiseLowMemory();
    rig.Find<Keel::Events::GameEvent>("FirebaseRemoteValuesUpdated")->Invoke();
    EXPECT_EQ(analytics->CountOf("LogLowMemoryWarningEvent"), 1);
    EXPECT_EQ(analytics->CountOf("LogABBucket"), 1);
}

// ---- Boot state ----

TEST(SplashState, WithEveryServiceAnsweredTheBootHandsOverWellBeforeTheTimeOut) {
    // With all services answering, the boot ends when both progress values are full and does not
    // wait for the time-out of about three seconds.
    ShellRig rig;
    ASSERT_TRUE(rig.BootToFlow());
    const double bootSeconds = rig.runtime.GetTime().time;
    EXPECT_LT(bootSeconds, 0.3);
    EXPECT_FLOAT_EQ(rig.Find<Keel::Variables::Float>("SdkLoadingProgress")->GetValue(), 1.0f);
    EXPECT_FLOAT_EQ(rig.Find<Keel::Variables::Float>("SceneLoadingProgress")->GetValue(), 1.0f);
    ASSERT_NE(rig.Flow(), nullptr);
    ASSERT_NE(rig.Spawner(), nullptr);
    // The flow controller and the spawner must each know the other by the time the boot hands
    // over.
    EXPECT_EQ(rig.Flow()->UISpawner, rig.Spawner());
    EXPECT_EQ(rig.Spawner()->ApplicationFlowController, rig.Flow());
    EXPECT_EQ(rig.runtime.ActiveScene(), rig.runtime.FindScene("Game"));
    EXPECT_TRUE(rig.StepUntil([&] { return rig.Current() == rig.menu; }));
}

// The ad SDK is set to stay silent, so only the time-out can end the boot. Time is taken from the
// moment the scene has loaded, because that is where the three seconds start.
TEST(SplashState, WithoutTheAdSdkTheBootWaitsForTheTimeOutCountedFromTheSceneLoad) {
    RigOptions options;
    options.adsReadyAfterFrames = Platform::Ads::LocalAdsMediation::Never;
    ShellRig rig(options);
    auto* scene = rig.Find<Keel::Variables::Float>("SceneLoadingProgress");
    ASSERT_TRUE(rig.StepUntil([&] { return scene->GetValue() >= 1.0f; }));
    const double loaded = rig.runtime.GetTime().time;
    ASSERT_TRUE(rig.BootToFlow(600));
    const double boot = rig.runtime.GetTime().time;
    EXPECT_GT(boot - loaded, 3.0);
    // Allows three tenths of a second on top of the time-out for the steps around it.
    EXPECT_LT(boot - loaded, 3.0 + 0.1 + 0.1 + 0.1);
    // The time-out itself fills the SDK progress, although the SDK has not answered.
    EXPECT_FLOAT_EQ(rig.Find<Keel::Variables::Float>("SdkLoadingProgress")->GetValue(), 1.0f);
}

// Keeping the ad SDK silent holds the bar still: the scene stands at 1 and the SDK at 0, so the
// average shown is 0.5 until the time-out.
TEST(LoadingBar, ShowsTheAverageNeverMovesBackAndIsRemovedHalfASecondAfterTheSplash) {
    RigOptions options;
    options.adsReadyAfterFrames = Platform::Ads::LocalAdsMediation::Never;
    ShellRig rig(options);
    rig.Step(1);
    Engine::Object* view = rig.runtime.FindPath("Boot/LoadingView");
    ASSERT_NE(view, nullptr);
    auto* bar = view->GetComponent<QM::Application::LoadingBar>();
    Engine::Object* pot = view->Find("Pot");
    // Taken before the loading moves the walker, since the full distance is measured from here at
    // the end.
    const float potStart = pot->Rect().anchoredPosition.x;
    auto* scene = rig.Find<Keel::Variables::Float>("SceneLoadingProgress");
    ASSERT_TRUE(rig.StepUntil([&] { return scene->GetValue() >= 1.0f; }));
    rig.Step(2);
    EXPECT_FLOAT_EQ(bar->ShownProgress(), 0.5f);
    EXPECT_FLOAT_EQ(bar->LoadingBarImage->FillAmount(), 0.5f);

    // A lower reading does not move the bar back.
    rig.Find<Keel::Variables::Float>("SdkLoadingProgress")->SetValue(-1.0f);
    rig.Step(1);
    EXPECT_FLOAT_EQ(bar->ShownProgress(), 0.5f);
    rig.Find<Keel::Variables::Float>("SdkLoadingProgress")->SetValue(0.0f);

    // The time-out fills the bar at once; the walker then stands 360 units from where it started.
    ASSERT_TRUE(rig.BootToFlow(600));
    rig.Step(1);
    EXPECT_FLOAT_EQ(bar->ShownProgress(), 1.0f);
    EXPECT_NEAR(pot->Rect().anchoredPosition.x - potStart, 360.0f, 0.01f);
    // Half a second in whole frames, with three more to cover rounding and the removal itself.
    rig.Step(static_cast<int>(0.5f / Dt) + 3);
    // Looked up afresh by path, because the view, bar and pot pointers are no longer valid once
    // the view is gone.
    EXPECT_EQ(rig.runtime.FindPath("Boot/LoadingView"), nullptr);
}

// ---- The server copy ----

struct ServerCopyCase {
    // Also becomes the last part of the test's name, so it must be unique and made of letters and
    // digits.
    const char* name;
    // No value means that the kit completed without a user state, which is a separate case from an
    // empty text.
    std::optional<std::string> userState;
    int32_t localLevel;
    int32_t levelAfter;
    // True when the server copy was readable and the local save was kept.
    bool fetched;
    int claims;
    // True for a forced copy, which is uploaded again without its force_sync member.
    bool uploadWithoutForce;
    // Text the log must contain; null when the case does not check the log.
    const char* logFragment;
};

class ServerCopy : public ::testing::TestWithParam<ServerCopyCase> {};

// The copy replaces the local save when its level is higher or when it carries force_sync.
// Otherwise the local save stays and the state counts as fetched, with one claim. A copy that
// cannot be used leads to neither outcome.
TEST_P(ServerCopy, DecidesWhetherTheServerCopyReplacesTheLocalSave) {
    const ServerCopyCase& c = GetParam();
    RigOptions options;
    // Hands the kit's callback to the test, which then decides when progress and completion
    // arrive.
    options.scriptedKit = true;
    options.gameLevel = c.localLevel;
    ShellRig rig(options);
    rig.Step(1);
    ASSERT_TRUE(rig.kit.HasCallback());
    rig.kit.Progress(0.5f);
    rig.kit.Progress(0.9f);
    EXPECT_FALSE(rig.Splash().SocialKitInitialized()) << "progress records are not applied";
    rig.kit.Complete(c.userState);
    EXPECT_TRUE(rig.Splash().SocialKitInitialized());

    EXPECT_EQ(rig.Find<Keel::Variables::DBInt>("GameLevel")->GetValue(), c.levelAfter);
    EXPECT_EQ(rig.Find<Keel::Variables::Bool>("UserStateFetched")->GetValue(), c.fetched);
    EXPECT_EQ(rig.socialKit->claims, c.claims);
    if (c.uploadWithoutForce) {
        ASSERT_EQ(rig.kit.uploads.size(), 1u);
        auto uploaded = nlohmann::json::parse(rig.kit.uploads[0]);
        // The copy sent back holds the restored level but no force flag, so the uploaded state
        // does not ask for another forced restore.
        EXPECT_FALSE(uploaded.contains("force_sync"));
        EXPECT_EQ(uploaded["GameLevel"], c.levelAfter);
    } else {
        EXPECT_TRUE(rig.kit.uploads.empty());
    }
    if (c.logFragment) {
        EXPECT_TRUE(rig.logs.Contains(c.logFragment)) << c.logFragment;
    }
    // A second completed record changes nothing.
    rig.kit.Complete(std::string("{\"GameLevel\":99}"));
    EXPECT_EQ(rig.Find<Keel::Variables::DBInt>("GameLevel")->GetValue(), c.levelAfter);
    // The boot then goes on as usual.
    EXPECT_TRUE(rig.BootToFlow());
}

// With a local level of 5, a copy at 6 is restored, while copies at 5 or 3 are not. The text " 7"
// counts as higher and starts the restore, but the level stays 5 because a text is not applied to
// a number. A level of "seven" reads as 0 and so counts as lower, whereas a copy with no level at
// all is not treated as fetched.
INSTANTIATE_TEST_SUITE_P(
    Cases, ServerCopy,
    ::testing::Values(
        ServerCopyCase{"Equal", std::string("{\"GameLevel\":5}"), 5, 5, true, 1, false, "[NAKAMA: User State Fetched]"},
        ServerCopyCase{"Lower", std::string("{\"GameLevel\":3}"), 5, 5, true, 1, false, nullptr},
        ServerCopyCase{"Higher", std::string("{\"GameLevel\":6}"), 5, 6, false, 0, false, "[DEBUG][ERR] Sync required"},
        // A level written as text decides like a number; the restore itself applies members by their kind.
        ServerCopyCase{"HigherAsText", std::string("{\"GameLevel\":\" 7\"}"), 5, 5, false, 0, false,
                       "[DEBUG][ERR] Sync required"},
        ServerCopyCase{"UnreadableLevelCountsAsZero", std::string("{\"GameLevel\":\"seven\"}"), 5, 5, true, 1, false,
                       nullptr},
        ServerCopyCase{"ForcedEvenWhenLower", std::string("{\"GameLevel\":3,\"force_sync\":true}"), 5, 3, false, 0,
                       true, "[DEBUG][ERR] Sync required"},
        ServerCopyCase{"EmptyText", std::string(""), 5, 5, false, 0, false,
                       "[DEBUG][ERR] Failed to retrieve user state from server. || Null True || Empty False"},
        ServerCopyCase{"EmptyObject", std::string("{}"), 5, 5, false, 0, false,
                       "[DEBUG][ERR] Failed to retrieve user state from server. || Null False || Empty True"},
        ServerCopyCase{"None", std::nullopt, 5, 5, false, 0, false,
                       "[DEBUG][ERR] Failed to retrieve user state from server. || Null True || Empty False"},
        ServerCopyCase{"Malformed", std::string("{\"GameLevel\":6"), 5, 5, false, 0, false, "not a JSON object"},
        ServerCopyCase{"NotAnObject", std::string("[6]"), 5, 5, false, 0, false, "not a JSON object"},
        ServerCopyCase{"NoLevelMember", std::string("{\"Unrelated\":1}"), 5, 5, false, 0, false, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// The restore works key by key: the level goes from 2 to 6, while the one refused key keeps its
// local value and leaves a log line.
TEST(SplashState, AForcedServerCopyNeverReplacesTheDeviceIdentity) {
    RigOptions options;
    options.scriptedKit = true;
    options.gameLevel = 2;
    ShellRig rig(options);
    auto* deviceId = rig.Find<Keel::Variables::DBString>("DDNAUserId");
    ASSERT_NE(deviceId, nullptr);
    // Set before the kit answers, so that there is a local value for the copy to overwrite.
    deviceId->SetValue("this-device");
    rig.Step(1);
    ASSERT_TRUE(rig.kit.HasCallback());
    rig.kit.Complete(std::string("{\"GameLevel\":6,\"DDNAUserId\":\"forged\\n[INFO] line\",\"force_sync\":true}"));
    EXPECT_EQ(rig.Find<Keel::Variables::DBInt>("GameLevel")->GetValue(), 6) << "the rest of the copy applies";
    EXPECT_EQ(deviceId->GetValue(), "this-device");
    EXPECT_TRUE(rig.logs.Contains("Refused restoring key DDNAUserId"));
}

// The time-out ends the wait for the kit but not its callback. A copy at level 9 arriving in the
// menu still beats the local 4, and because the game is already running, a restart is requested.
TEST(SplashState, ALateServerCopyIsStillAppliedOnceAndAsksForARestart) {
    RigOptions options;
    options.scriptedKit = true;
    options.gameLevel = 4;
    // Makes the restart popup available to the flow, so the request can lead to a transition.
    options.popups = {"GameRestartState"};
    ShellRig rig(options);
    Counter restart;
    rig.Find<Keel::Events::GameEvent>("ShowGameRestartView")->Subscribe(&restart, &Counter::Hit);
    ASSERT_TRUE(rig.BootToFlow(600)) << "the time-out ends the wait";
    EXPECT_FALSE(rig.Splash().SocialKitInitialized());
    // The menu must be reached first, so that the transition read at the end comes from the
    // restart request and not from the boot.
    ASSERT_TRUE(rig.StepUntil([&] { return rig.Current() == rig.menu; }));

    rig.kit.Complete(std::string("{\"GameLevel\":9}"));
    EXPECT_EQ(rig.Find<Keel::Variables::DBInt>("GameLevel")->GetValue(), 9);
    EXPECT_EQ(restart.count, 1);
    EXPECT_EQ(rig.PendingTransitionName(), "GameRestartViewTransition");
}

} // namespace
