#pragma once

#include "app/boot/SplashState.h"
#include "app/flow/ApplicationFlowController.h"
#include "app/flow/UISpawner.h"
#include "app/root/GameRoot.h"
#include "contracts/FullScreenAds.h"
#include "core/statemachine/FiniteStateMachine.h"
#include "core/ui/UIViewState.h"
#include "core/variables/DBVariables.h"
#include "engine/DeviceClock.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/scene/Resources.h"
#include "gameplay/states/GameState.h"
#include "live/dailylogin/DailyLogin.h"
#include "meta/lives/EnergyHelpers.h"
#include "monetization/placement/FullScreenPlacementState.h"
#include "monetization/store/IAPStore.h"
#include "platform/MemoryPreferenceStore.h"
#include "social/SocialKitWrapper.h"
#include "social/kit/SocialFeatureEvents.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ShellTest {

constexpr float Dt = 1.0f / 60.0f;
// 2026-01-01 00:00, a Thursday.
constexpr int64_t StartClock = 1767225600;

// A screen that only counts its steps.
class TestState : public Keel::StateMachine::State {
public:
    int inits = 0;
    int exits = 0;
    int pauses = 0;
    int resumes = 0;
    Engine::Routine Init(Keel::StateMachine::IState* listener) override;
    Engine::Routine Exit() override;
    Engine::Routine Pause() override;
    Engine::Routine Resume() override;
};

// A level mode that only counts its steps: the flow sees a level state, nothing of the board is built.
class TestLevelState : public QM::GamePlay::GameState {
public:
    int inits = 0;
    int exits = 0;
    Engine::Routine Init(Keel::StateMachine::IState* listener) override;
    Engine::Routine Execute() override;
    Engine::Routine Tick() override;
    Engine::Routine Exit() override;
    Engine::Routine Pause() override;
    Engine::Routine Resume() override;
    Engine::Routine Cleanup() override;
};

// A popup with no view: it opens, waits, and closes when the test closes it.
class TestPopup : public UIViewState {
public:
    int opens = 0;
    Engine::Routine Init(Keel::StateMachine::IState* listener) override;
    Engine::Routine Execute() override;
    Engine::Routine Exit() override;
    Engine::Routine Pause() override;
    Engine::Routine Resume() override;
    Engine::Routine Cleanup() override;
};

// Records every request of the flow to the placement state; passes it on when `passThrough`.
class RecordingPlacementState : public QM::Application::FullScreenPlacementState {
public:
    std::vector<std::string>* log = nullptr;
    bool passThrough = true;
    void Show(int32_t level, QM::Application::FullScreenPlacementSource source, UICloseReasons reason) override;
    void ViewClosed() override;
    void ViewClosedWithReason(UICloseReasons reason) override;
};

class ScriptedLogin : public QM::Meta::DailyLoginSystem {
public:
    int32_t due = -1;
    int32_t CheckForDate() override { return due; }
};

class ScriptedRewardedAd : public Keel::Ads::RewardedAd {
public:
    bool showing = false;
    bool AdShowing() const override { return showing; }
};

class ScriptedInterstitial : public Keel::Ads::InterstitialAd {
public:
    bool due = false;
    bool showAnswers = false;
    std::vector<std::string> shows;
    bool HasTimePassed() const override { return due; }
    bool HasLevel() const override { return due; }
    bool Show(const std::string& placement, Keel::Ads::IFullScreenAd* listener) override;
    Keel::Ads::IFullScreenAd* listener = nullptr;
};

class ScriptedIAPStore : public Keel::Store::IAPStore {
public:
    bool inProgress = false;
    bool IAPInProgress() const override { return inProgress; }
};

class RecordingSocialKitWrapper : public QM::Social::SocialKitWrapper {
public:
    int claims = 0;
    int saves = 0;
    void ClaimRemoteRewards() override { ++claims; }
    void TriggerSaveState() override { ++saves; }
};

// Stands in for the social kit's server side: holds the start-up callback until the test answers it, and
// records uploads of the cloud save.
class ScriptedSocialKit {
public:
    ScriptedSocialKit();
    ~ScriptedSocialKit();
    void Attach();
    void Detach();
    bool HasCallback() const { return static_cast<bool>(callback_); }
    void Progress(float progress) const;
    void Complete(std::optional<std::string> userState) const;
    std::vector<std::string> uploads;

private:
    void OnInitializeSdk(const Brannock::SocialFeature::LoadGameDataCallback& callback);
    void OnUpdateUserData(const std::string& json, const Brannock::SocialFeature::BoolCallback& callback);
    Brannock::SocialFeature::LoadGameDataCallback callback_;
    bool attached_ = false;
};

enum class Lives { None, Infinite, Counted };

// Lives kept apart from the asset database: the rig owns them for the run.
struct RigLives {
    QM::Meta::LimitedEnergyHelper helper;
    Keel::Variables::DBInt count;
    Keel::Variables::DBInt refillTime;
    Keel::Variables::Int counter;
    Keel::Variables::Bool deducted;
    Keel::Variables::BoolWithEvent infinite;
};

struct RigOptions {
    int adsReadyAfterFrames = 1;
    bool placementPassThrough = true;
    Lives lives = Lives::None;
    int countedLives = 3;
    bool savedLevel = false;
    // Seconds since the last pause at start-up; none means never paused.
    std::optional<int64_t> pausedSecondsAgo;
    std::optional<int32_t> resumeFlowResumeTime;
    bool minVersionOk = true;
    int32_t loginDue = -1;
    // The social kit's start-up is answered by the test (ScriptedSocialKit) instead of the kit switched off.
    bool scriptedKit = false;
    int32_t gameLevel = 1;
    // Popup states to make (by the names the transitions' content targets).
    std::vector<std::string> popups;
    // Runs first in the rig's Create step: scripted services or assets a test wants in place of the game's.
    std::function<void(QM::Application::InstallContext&)> create;
};

// The whole shell on a headless runtime with a memory store, a manual clock and scripted neighbours.
class ShellRig {
public:
    explicit ShellRig(RigOptions options = {});
    ~ShellRig();

    void Step(int frames = 1);
    // Steps until the predicate holds; false when it did not within `maxFrames`.
    bool StepUntil(const std::function<bool()>& predicate, int maxFrames = 1200);
    // Steps until the splash has handed over to the flow.
    bool BootToFlow(int maxFrames = 1200);

    QM::Application::GameRoot& Root() { return *root_; }
    Keel::StateMachine::FiniteStateMachine& Machine();
    Keel::StateMachine::State* Current();
    QM::Application::ApplicationFlowController* Flow();
    QM::Application::UISpawner* Spawner();
    QM::Application::SplashState& Splash();
    template <typename T> T* Find(const std::string& name) { return root_->Find<T>(name); }
    Keel::Events::GameEventWithInt& CloseEvent(const std::string& name);
    // The requested transition the machine has not taken yet, or null.
    Keel::StateMachine::Transition* PendingTransition();
    std::string PendingTransitionName();
    void ClearRequests();

    Engine::ManualClockSource clock{StartClock};
    Engine::Runtime runtime;
    Engine::Resources resources;
    Platform::MemoryPreferenceStore store;
    ScriptedSocialKit kit;
    std::vector<std::string> log;
    Engine::LogCapture logs;

    TestState* menu = nullptr;
    TestLevelState* level = nullptr;
    RecordingPlacementState* placement = nullptr;
    ScriptedLogin* login = nullptr;
    ScriptedRewardedAd* rewarded = nullptr;
    ScriptedInterstitial* interstitial = nullptr;
    ScriptedIAPStore* iap = nullptr;
    RecordingSocialKitWrapper* socialKit = nullptr;
    std::unique_ptr<RigLives> lives;

private:
    RigOptions options_;
    std::unique_ptr<QM::Application::GameRoot> root_;
};

// Makes the rig's scripted neighbours; an installer that runs before the game's own.
class RigInstaller : public QM::Application::IInstaller {
public:
    RigInstaller(ShellRig& rig, RigOptions options) : rig_(rig), options_(std::move(options)) {}
    std::string_view Name() const override { return "test rig"; }
    void Create(QM::Application::InstallContext& root) override;
    void Wire(QM::Application::InstallContext& root) override;

private:
    ShellRig& rig_;
    RigOptions options_;
};

} // namespace ShellTest
