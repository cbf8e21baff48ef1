/*
 * Checks how show events become view transitions, including the camera and the close reason handed
 * to the view. The fixture waits at the main menu with a chosen set of popups built; a test raises
 * an event and reads the pending transition before the machine takes it. The transitions and the
 * chest data are shared assets that keep their values between events, so the tests reset or
 * overwrite them where an old value could pass for a new one. A pending request also blocks later
 * ones, hence the clearing between two raises.
 */
#include "flow/FlowTestSupport.h"

#include "app/flow/UISpawner.h"
#include "core/events/GameEvent.h"
#include "engine/ui/Camera.h"
#include "gameplay/levelend/TileUnlockState.h"
#include "live/dailychallenge/DailyChallengeFullscreenState.h"
#include "meta/starchest/StarChestSpawnData.h"
#include "monetization/extraslot/ExtraSlotState.h"
#include "shell/popups/PopupStates.h"

#include <gtest/gtest.h>

namespace {

using namespace ShellTest;
using QM::Chest::ChestCategory;

// Goes straight to the State routines and past those of SettingsState, since the test needs only a
// target that can hold HideAdvanceOptions.
class SettingsPopup : public QM::Application::SettingsState {
public:
    Engine::Routine Init(Keel::StateMachine::IState* listener) override { co_await State::Init(listener); }
    Engine::Routine Execute() override { co_await State::Execute(); }
    Engine::Routine Exit() override { co_await State::Exit(); }
};

class ViewSpawner : public ::testing::Test {
protected:
    static RigOptions Options() {
        RigOptions options;
        // SettingsState and the daily goal popup are left out on purpose of the test that expects
        // them not to open; adding them here would break it.
        options.popups = {"SpinWheelState",    "PiggyBankState", "QuitGameState", "EventInviteState",  "StoreViewState",
                          "GetExtraLifeState", "StarChestState", "EventIAPState", "RefillAppViewState"};
        return options;
    }
    void SetUp() override {
        ASSERT_TRUE(rig.StepUntil([&] { return rig.Current() == rig.menu; }));
        rig.ClearRequests();
    }
    // The lookups below dereference their result at once, so a name has to match an asset of that
    // type in the rig.
    Keel::Events::GameEvent& Event(const char* name) { return *rig.Find<Keel::Events::GameEvent>(name); }
    Keel::Events::GameEventWithInt& IntEvent(const char* name) {
        return *rig.Find<Keel::Events::GameEventWithInt>(name);
    }
    UIViewTransition& View(const char* name) { return *rig.Find<UIViewTransition>(name); }
    // Looks the camera up afresh on each call, so it can be compared with the one the spawner
    // keeps.
    Engine::Camera* MainCamera() { return Engine::FindMainCamera(rig.runtime); }

    ShellRig rig{Options()};
};

TEST_F(ViewSpawner, EachShowEventAsksForItsTransitionWithItsCameraAndCloseReason) {
    struct Case {
        const char* name;
        // A callable, because some events carry an int and others carry nothing.
        std::function<void()> raise;
        const char* transition;
        // True when the transition must receive the main camera, false when its camera must stay
        // null.
        bool camera;
        UICloseReasons reason;
    } cases[] = {
        {"spin wheel", [&] { Event("ShowSpinWheel").Invoke(); }, "SpinWheelTransition", true,
         UICloseReasons::ResumeGame},
        {"piggy bank from home", [&] { IntEvent("ShowPiggyBank").Raise(5); }, "PiggyBankTransition", false,
         UICloseReasons::ResumeHome},
        {"quit game", [&] { Event("ShowQuitGameView").Invoke(); }, "QuitGameViewTransition", true,
         UICloseReasons::ResumeHome},
        {"event invite", [&] { Event("ShowEventInvite").Invoke(); }, "EventInviteTransition", false,
         UICloseReasons::Home},
        {"event purchase", [&] { Event("ShowEventIAPView").Invoke(); }, "EventIAPTranisition", false,
         UICloseReasons::Game},
        {"refill", [&] { Event("ShowRefillInAppView").Invoke(); }, "RefillInAppViewTransition", true,
         UICloseReasons::ResumeGame},
        {"more lives from play", [&] { IntEvent("ShowMoreLives").Raise(1); }, "MoreLivesTransition", false,
         UICloseReasons::Game},
        {"rewarded chest", [&] { IntEvent("ShowStarChest").Raise(4); }, "StarChestTransition", true,
         UICloseReasons::ResumeGame},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rig.ClearRequests();
        // Clears what an earlier use may have left, so a camera found below was set by this event.
        View(c.transition).Camera = nullptr;
        c.raise();
        // Stops the test on a wrong name, since the checks below would then read a transition that
        // was not requested.
        ASSERT_EQ(rig.PendingTransitionName(), c.transition);
        EXPECT_EQ(View(c.transition).ViewSourceReasonClose, c.reason);
        EXPECT_EQ(View(c.transition).Camera, c.camera ? MainCamera() : nullptr);
        // Without this, a missing main camera would let the rows that expect one pass by comparing
        // null with null.
        EXPECT_NE(MainCamera(), nullptr);
    }
    // Reads what the rewarded chest row left in the shared data: raising 4 marks the chest as a
    // rewarded one of type Rare. A row added later that opens another chest would change this.
    auto* chest = rig.Find<QM::Chest::StarChestSpawnData>("StarChestSpawnData");
    EXPECT_TRUE(chest->IsRVChest);
    EXPECT_EQ(chest->Type, QM::Chest::ChestType::Rare);
}

TEST_F(ViewSpawner, AStandaloneChestClosesByItsCategoryWhateverItsOwnReason) {
    auto& show = *rig.Find<QM::Chest::GameEventWithStarChestSpawnData>("ShowStandaloneStarChest");
    struct Case {
        ChestCategory category;
        UICloseReasons reason;
    } cases[] = {{ChestCategory::DailyChallenge, UICloseReasons::DailyChallenge},
                 {ChestCategory::DailyLogin, UICloseReasons::DailyLogin},
                 {ChestCategory::Jigsaw, UICloseReasons::ResumeAny},
                 {ChestCategory::TilePack, UICloseReasons::ResumeAny}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.category));
        rig.ClearRequests();
        QM::Chest::StarChestSpawnData data;
        data.Category = c.category;
        // None of the rows expects Game, so a spawner that merely copied this reason would fail in
        // each of them.
        data.CloseReason = UICloseReasons::Game;
        data.CoinPlacement = "Chest_Test";
        show.Raise(data);
        EXPECT_EQ(rig.PendingTransitionName(), "StarChestTransition");
        EXPECT_EQ(View("StarChestTransition").ViewSourceReasonClose, c.reason);
        // The data raised is a local of the loop; the placement has to arrive in the shared asset.
        EXPECT_EQ(rig.Find<QM::Chest::StarChestSpawnData>("StarChestSpawnData")->CoinPlacement, "Chest_Test");
    }
}

// The flag changes the target state as well as the reason: false gives ResumeGame and does not
// pause the screen beneath, true gives ResumeAny and pauses it. Both values are written on each
// raise, as the state is reused.
TEST_F(ViewSpawner, TheStoreKeepsTheScreenBeneathOnlyWhenAsked) {
    auto& show = *rig.Find<Keel::Events::GameEventWithBool>("ShowStoreView");
    auto& store = View("StoreViewTransition");
    show.Raise(false);
    EXPECT_EQ(store.ViewSourceReasonClose, UICloseReasons::ResumeGame);
    EXPECT_FALSE(store.ToState->PausesPreviousState);
    rig.ClearRequests();
    show.Raise(true);
    EXPECT_EQ(store.ViewSourceReasonClose, UICloseReasons::ResumeAny);
    EXPECT_TRUE(store.ToState->PausesPreviousState);
}

// An event without a built popup must leave no request behind, only a log line that names the
// view.
TEST_F(ViewSpawner, APopupThatIsNotBuiltIsLoggedAndNotOpened) {
    rig.Find<Keel::Events::GameEventWithBool>("ShowSettings")->Raise(true);
    Event("ShowDailyGoalView").Invoke();
    EXPECT_EQ(rig.PendingTransition(), nullptr);
    EXPECT_TRUE(rig.logs.Contains("[INFO][UI] SettingsView is not available yet; not opened"));
    EXPECT_TRUE(rig.logs.Contains("[INFO][UI] DailyGoalView is not available yet; not opened"));
}

TEST_F(ViewSpawner, TheSettingsLearnWhereTheyWereOpenedFrom) {
    auto& settings = rig.Root().Assets().Create<SettingsPopup>("SettingsPopupForTest");
    // Gives the transition a target, without which the same event would only be logged.
    View("SettingsTransition").ToState = &settings;
    rig.Find<Keel::Events::GameEventWithBool>("ShowSettings")->Raise(true);
    EXPECT_TRUE(settings.HideAdvanceOptions);
    EXPECT_EQ(rig.PendingTransitionName(), "SettingsTransition");
}

// Both events come before the machine has stepped, so the second finds a request already pending
// and must not replace it.
TEST_F(ViewSpawner, OfTwoShowEventsInOneFrameOnlyTheFirstOpens) {
    Event("ShowSpinWheel").Invoke();
    Event("ShowQuitGameView").Invoke();
    rig.Step(2);
    EXPECT_EQ(rig.Current(), View("SpinWheelTransition").ToState);
}

// The first popup makes the spawner look up the camera. After that camera is destroyed, the next
// popup has to get the new main camera and not the pointer kept from before.
TEST_F(ViewSpawner, TheCameraIsLookedUpAgainOnceTheMainCameraIsGone) {
    Event("ShowSpinWheel").Invoke();
    Engine::Camera* first = View("SpinWheelTransition").Camera;
    ASSERT_NE(first, nullptr);
    // Drops the spin wheel request, so the step below does not open that popup.
    rig.ClearRequests();
    rig.runtime.FindPath("Boot/MainCamera")->Destroy();
    Engine::Object* replacement = rig.runtime.FindScene("Game")->CreateChild("NewCamera");
    auto* camera = replacement->AddComponent<Engine::Camera>();
    camera->SetMain(true);
    rig.Step(1);
    rig.ClearRequests();
    Event("ShowQuitGameView").Invoke();
    EXPECT_EQ(View("QuitGameViewTransition").Camera, camera);
}

} // namespace
