/*
 * Runs the application shell for tests with scripted neighbours and a clock the test controls. The
 * constructor seeds the preference store, builds the game root with RigInstaller first, then
 * points two transitions at the rig's own screens. From there a test steps frames, changes the
 * scripted objects through the rig's pointers and reads back counters, the request log or the
 * pending transition. The social kit is reached through shared events, so it has to be attached
 * after the build and detached before the root goes.
 */
#include "support/ShellRig.h"

#include "app/AppInstaller.h"
#include "app/boot/SplashState.h"
#include "app/flow/ApplicationFlowController.h"
#include "app/flow/UISpawner.h"
#include "app/root/FallbackInstaller.h"
#include "core/events/GameEvent.h"
#include "core/variables/DBVariables.h"
#include "gameplay/save/SaveSystem.h"
#include "gameplay/states/NormalGameState.h"
#include "meta/lives/EnergyHelpers.h"
#include "meta/lives/EnergySystem.h"
#include "monetization/MonetizationInstaller.h"
#include "social/SocialInstaller.h"
#include "social/kit/ServerController.h"

namespace ShellTest {

using namespace QM::Application;

// ---- Test states ----

Engine::Routine TestState::Init(Keel::StateMachine::IState* listener) {
    // The count rises before the base routine is awaited, so an Init that is still waiting is
    // already counted.
    ++inits;
    co_await State::Init(listener);
}
Engine::Routine TestState::Exit() {
    ++exits;
    co_await State::Exit();
}
Engine::Routine TestState::Pause() {
    ++pauses;
    co_await State::Pause();
}
Engine::Routine TestState::Resume() {
    ++resumes;
    co_await State::Resume();
}

Engine::Routine TestLevelState::Init(Keel::StateMachine::IState* listener) {
    ++inits;
    co_await State::Init(listener);
}
// This and the other level steps call State directly and bypass any GameState override, which
// keeps board work out of the run.
Engine::Routine TestLevelState::Execute() {
    co_await State::Execute();
}
Engine::Routine TestLevelState::Tick() {
    co_await State::Tick();
}
Engine::Routine TestLevelState::Exit() {
    ++exits;
    co_await State::Exit();
}
Engine::Routine TestLevelState::Pause() {
    co_await State::Pause();
}
Engine::Routine TestLevelState::Resume() {
    co_await State::Resume();
}
Engine::Routine TestLevelState::Cleanup() {
    co_await State::Cleanup();
}

// The popup likewise goes straight to State, so no UIViewState step runs that would expect a view.
Engine::Routine TestPopup::Init(Keel::StateMachine::IState* listener) {
    ++opens;
    co_await State::Init(listener);
}
Engine::Routine TestPopup::Execute() {
    co_await State::Execute();
}
Engine::Routine TestPopup::Exit() {
    co_await State::Exit();
}
Engine::Routine TestPopup::Pause() {
    co_await State::Pause();
}
Engine::Routine TestPopup::Resume() {
    co_await State::Resume();
}
Engine::Routine TestPopup::Cleanup() {
    co_await State::Cleanup();
}

// Each entry joins level, source and reason with colons, so level 5 gives a line starting
// "placement:5:". The request is logged even when passThrough is off and the base never hears of
// it.
void RecordingPlacementState::Show(int32_t level, FullScreenPlacementSource source, UICloseReasons reason) {
    if (log) {
        log->push_back("placement:" + std::to_string(level) + ":" + std::string(FullScreenPlacementSourceName(source)) +
                       ":" + std::string(CloseReasonName(reason)));
    }
    if (passThrough) {
        FullScreenPlacementState::Show(level, source, reason);
    }
}

// Closing is forwarded whatever passThrough says; that switch holds back Show alone.
void RecordingPlacementState::ViewClosed() {
    if (log) {
        log->push_back("closed");
    }
    FullScreenPlacementState::ViewClosed();
}

void RecordingPlacementState::ViewClosedWithReason(UICloseReasons reason) {
    if (log) {
        log->push_back("closedWith:" + std::string(CloseReasonName(reason)));
    }
    FullScreenPlacementState::ViewClosedWithReason(reason);
}

// A refused show is still recorded, but the listener is stored only on success, so a refusal
// leaves an earlier listener in place.
bool ScriptedInterstitial::Show(const std::string& placement, Keel::Ads::IFullScreenAd* l) {
    shows.push_back(placement);
    if (showAnswers) {
        listener = l;
    }
    return showAnswers;
}

// ---- Scripted social kit ----

ScriptedSocialKit::ScriptedSocialKit() = default;
// The shared events hold bindings to this object, so they must be removed before it dies.
ScriptedSocialKit::~ScriptedSocialKit() {
    Detach();
}

void ScriptedSocialKit::Attach() {
    // A second Attach would subscribe the handlers twice and record each upload twice.
    if (attached_) {
        return;
    }
    attached_ = true;
    using namespace Brannock::SocialFeature;
    SocialFeatureEvents::OnInitializeSdk.Add(SignatureMethod4::Bind(this, &ScriptedSocialKit::OnInitializeSdk));
    SocialFeatureEvents::OnUpdateUserDataEvent.Add(SignatureMethod2::Bind(this, &ScriptedSocialKit::OnUpdateUserData));
}

void ScriptedSocialKit::Detach() {
    // Makes repeated calls harmless: the rig's destructor detaches first and this object's own
    // destructor does so again.
    if (!attached_) {
        return;
    }
    attached_ = false;
    using namespace Brannock::SocialFeature;
    // The binding is built afresh, so removal relies on a match by object and method rather than
    // on a stored handle.
    SocialFeatureEvents::OnInitializeSdk.Remove(SignatureMethod4::Bind(this, &ScriptedSocialKit::OnInitializeSdk));
    SocialFeatureEvents::OnUpdateUserDataEvent.Remove(
        SignatureMethod2::Bind(this, &ScriptedSocialKit::OnUpdateUserData));
}

void ScriptedSocialKit::OnInitializeSdk(const Brannock::SocialFeature::LoadGameDataCallback& callback) {
    // The start-up request is kept, not answered, which leaves it open until the test calls
    // Complete. A later request replaces the earlier one.
    callback_ = callback;
}

void ScriptedSocialKit::OnUpdateUserData(const std::string& json, const Brannock::SocialFeature::BoolCallback& cb) {
    // The upload succeeds at once, within the event call, so a test never has to step frames for
    // the answer.
    uploads.push_back(json);
    if (cb) {
        cb(true);
    }
}

// Reports an unfinished load without user state, and does nothing if no start-up request has
// arrived. The callback is kept, so several calls can lead up to Complete.
void ScriptedSocialKit::Progress(float progress) const {
    if (callback_) {
        callback_(Brannock::SocialFeature::LoadGameData(progress, false, std::nullopt));
    }
}

void ScriptedSocialKit::Complete(std::optional<std::string> userState) const {
    if (callback_) {
        callback_(Brannock::SocialFeature::LoadGameData(1.0f, true, std::move(userState)));
    }
}

// ---- The rig's neighbours ----

void RigInstaller::Create(InstallContext& root) {
    // The test's hook goes first so that its services are in place before the rig and the game's
    // installers make theirs.
    if (options_.create) {
        options_.create(root);
    }
    // The rig keeps plain pointers to these assets and does not own them. Apart from the level,
    // the names are the game's own, so lookups by name reach the scripted objects.
    rig_.menu = &root.Assets().Create<TestState>("MainMenuState");
    rig_.level = &root.Assets().Create<TestLevelState>("TestLevelState");
    rig_.placement = &root.Assets().Create<RecordingPlacementState>("FullScreenPlacementState");
    rig_.placement->log = &rig_.log;
    rig_.placement->passThrough = options_.placementPassThrough;
    rig_.login = &root.Assets().Create<ScriptedLogin>("DailyLoginSystem");
    rig_.login->due = options_.loginDue;
    rig_.rewarded = &root.Assets().Create<ScriptedRewardedAd>("RewardedAd");
    rig_.interstitial = &root.Assets().Create<ScriptedInterstitial>("InterstitialAd");
    rig_.iap = &root.Assets().Create<ScriptedIAPStore>("IAPStore");
    rig_.socialKit = &root.Assets().Create<RecordingSocialKitWrapper>("SocialKitWrapper");
    for (const auto& name : options_.popups) {
        root.Assets().Create<TestPopup>(name);
    }

    auto& save = root.Assets().Create<QM::GamePlay::SaveSystem>("SaveSystem");
    auto& normal = root.Assets().Create<QM::GamePlay::NormalGameState>("NormalGameState");
    normal.SaveSystem = &save;

    auto& energy = root.Assets().Create<QM::Meta::EnergySystem>("EnergySystem");
    auto lives = std::make_unique<RigLives>();
    lives->count.SetKey("RigEnergyCount");
    lives->count.Value = options_.countedLives;
    lives->refillTime.SetKey("RigEnergyRefillTime");
    // The next refill lies far ahead, so no life is gained while the rig runs.
    lives->refillTime.Value = static_cast<int32_t>(StartClock + 1000000);
    lives->infinite.Value = options_.lives == Lives::Infinite;
    lives->helper.EnergySystem = &energy;
    lives->helper.NextRefillCounter = &lives->counter;
    lives->helper.IsEnergyDeductedAtStart = &lives->deducted;
    // With Lives::None the energy system gets none of these pointers, although the RigLives object
    // is still made. Infinite and Counted are wired alike and differ only in the flag set above.
    if (options_.lives != Lives::None) {
        energy.LimitedEnergyHelper = &lives->helper;
        energy.EnergyCount = &lives->count;
        energy.EnergyRefillTime = &lives->refillTime;
        energy.IsInfiniteLivesBonusActive = &lives->infinite;
    }
    // Moving the unique_ptr leaves the object at the same address, so the pointers handed out
    // above stay valid.
    rig_.lives = std::move(lives);
}

// Nothing is left to do here, since Create already links the objects it makes.
void RigInstaller::Wire(InstallContext& /*root*/) {}

// ---- The rig ----

ShellRig::ShellRig(RigOptions options) : resources(QM_DEFAULT_CONTENT_DIR), options_(std::move(options)) {
    Engine::Log::SetStderrEnabled(false);
    runtime.Clock().SetSource(&clock);
    if (options_.savedLevel) {
        store.SetString("GameSaveState", "{\"saved\":true}");
    }
    if (options_.pausedSecondsAgo) {
        // A pause 600 seconds ago is stored as 1767225600 - 600 = 1767225000. Without a value the
        // key is not written at all, which is how a first start looks.
        store.SetInt("AppPausedTime", StartClock - *options_.pausedSecondsAgo);
    }
    if (options_.resumeFlowResumeTime) {
        store.SetInt("ResumeFlowResumeTime", *options_.resumeFlowResumeTime);
    }
    if (!options_.minVersionOk) {
        store.SetInt("HasMinAppVersion", 0);
    }
    // All of these preferences are written before Build, so that whatever reads the store during
    // the build or boot finds them.
    store.SetInt("GameLevel", options_.gameLevel);

    GameRootOptions rootOptions;
    rootOptions.adsReadyAfterFrames = options_.adsReadyAfterFrames;
    root_ = std::make_unique<GameRoot>(runtime, resources, &store, rootOptions);
    // The shell's own installers only: the other subsystems' are tested with their subsystems.
    root_->AddInstaller(std::make_unique<RigInstaller>(*this, options_));
    root_->AddInstaller(std::make_unique<AppInstaller>());
    root_->AddInstaller(std::make_unique<Brannock::SocialFeature::SocialInstaller>());
    root_->AddInstaller(std::make_unique<MonetizationInstaller>());
    root_->AddInstaller(std::make_unique<StandInsInstaller>());
    root_->Build();
    // The rig's screens stand in for the main menu and the level.
    Find<Keel::StateMachine::Transition>("GameStateTransition")->ToState = level;
    Find<Keel::StateMachine::Transition>("MainMenuTransition")->ToState = menu;
    if (options_.scriptedKit) {
        using namespace Brannock::SocialFeature;
        // Takes the game's own controller off the start-up event, leaving the scripted kit to
        // answer it; otherwise both would respond to one request. If the object or its component
        // does not exist, there is nothing to remove.
        if (Engine::Object* nakama = runtime.PersistentRoot()->Find(Internal::ServerController::ObjectName)) {
            if (auto* controller = nakama->GetComponent<Internal::ServerController>()) {
                SocialFeatureEvents::OnInitializeSdk.Remove(
                    SignatureMethod4::Bind(controller, &Internal::ServerController::InitializeSdk));
            }
        }
        kit.Attach();
    }
}

// The root goes before the lives because its energy system may point into them.
ShellRig::~ShellRig() {
    kit.Detach();
    root_.reset();
    lives.reset();
}

void ShellRig::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        runtime.Step(Dt);
    }
}

// The predicate is tested before each step and once after the last, so a condition that already
// holds costs no frame, and zero frames still gives one test.
bool ShellRig::StepUntil(const std::function<bool()>& predicate, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (predicate()) {
            return true;
        }
        runtime.Step(Dt);
    }
    return predicate();
}

// The default 1200 frames at 1/60 second allow 20 seconds of game time.
bool ShellRig::BootToFlow(int maxFrames) {
    return StepUntil([this] { return Splash().BootDone(); }, maxFrames);
}

// The result is dereferenced directly, so the asset must exist; the same holds for Splash and
// CloseEvent.
Keel::StateMachine::FiniteStateMachine& ShellRig::Machine() {
    return *Find<Keel::StateMachine::FiniteStateMachine>("ApplicationStateMachine");
}

Keel::StateMachine::State* ShellRig::Current() {
    return Machine().CurrentState;
}
ApplicationFlowController* ShellRig::Flow() {
    return Splash().FlowController();
}
UISpawner* ShellRig::Spawner() {
    return Splash().Spawner();
}
SplashState& ShellRig::Splash() {
    return *Find<SplashState>("SplashState");
}

Keel::Events::GameEventWithInt& ShellRig::CloseEvent(const std::string& name) {
    return *Find<Keel::Events::GameEventWithInt>(name);
}

Keel::StateMachine::Transition* ShellRig::PendingTransition() {
    return Machine().CurrentTransition;
}

// No pending transition gives an empty string, which lets a test compare names without a null
// check.
std::string ShellRig::PendingTransitionName() {
    Keel::StateMachine::Transition* t = PendingTransition();
    return t ? t->name() : std::string();
}

// Drops the pending transition, the resume request and the log, so that later checks see only new
// requests. The current state and the counters of the scripted objects stay as they are.
void ShellRig::ClearRequests() {
    Machine().CurrentTransition = nullptr;
    Machine().ResumePreviousState = false;
    log.clear();
}

} // namespace ShellTest
