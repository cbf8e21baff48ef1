/*
 * Boots a whole ShellRig and checks where the flow controller sends the player at start-up, after
 * a pause, when a view closes and when a daily challenge is asked for. A test steps the rig to a
 * known screen, drops the requests made on the way, raises one event and compares what was asked
 * for. Outcome joins the placement log, the pending transition and the resume request into one
 * text, so a match also shows that none of the three holds anything extra. Requests stay recorded
 * between events, which is why the clearing has to come before the event under test.
 */
#include "flow/FlowTestSupport.h"

#include "analytics/AnalyticsSystem.h"
#include "app/boot/SplashState.h"
#include "app/flow/ApplicationFlowController.h"
#include "app/flow/UISpawner.h"
#include "core/events/GameEvent.h"
#include "core/variables/DBVariables.h"
#include "gameplay/design/DesignRecords.h"

#include <gtest/gtest.h>

namespace {

using namespace ShellTest;

// ---- Start-up routing ----

struct StartCase {
    // Becomes the gtest case name through the lambda of the instantiation, so it may hold only
    // letters, digits and underscores and must differ from the other rows.
    const char* name;
    bool saved = false;
    // Seconds since the last pause. With nullopt no pause is on record, and a save is then resumed
    // directly unless the update or login popup comes first.
    std::optional<int64_t> away;
    Lives lives = Lives::None;
    bool minVersionOk = true;
    // The rows with -1 have no login reward due; the two rows with 2 have one.
    int32_t loginDue = -1;
    // Popup states the rig builds. A route whose popup is left out is passed over, so an empty
    // list is how a row tests the fallback.
    std::vector<std::string> popups;
    // The complete Outcome text. For example, "placement:1:MainMenu:Home" is a request made at
    // level 1 for the MainMenu placement with the close reason Home.
    const char* expected = "";
};

class StartUpRouting : public ::testing::TestWithParam<StartCase> {};

// Copies one row into the rig options, boots until the flow takes over and compares the first
// thing it asks for.
TEST_P(StartUpRouting, RoutesByLoginUpdateSavedLevelAndLives) {
    const StartCase& c = GetParam();
    RigOptions options;
    // With pass-through off the placement does not lead on to the next screen, so the text holds
    // the first decision of the flow and nothing that follows from it.
    options.placementPassThrough = false;
    options.savedLevel = c.saved;
    options.pausedSecondsAgo = c.away;
    // The rows with 600 and 601 seconds away sit on both sides of this value, so changing it means
    // changing them too.
    options.resumeFlowResumeTime = 600;
    options.lives = c.lives;
    options.countedLives = 3;
    options.minVersionOk = c.minVersionOk;
    options.loginDue = c.loginDue;
    options.popups = c.popups;
    ShellRig rig(options);
    // Stops the case when the boot never reaches the flow, because the text would then say nothing
    // about routing.
    ASSERT_TRUE(rig.BootToFlow());
    EXPECT_EQ(Outcome(rig), c.expected);
}

// An outdated version or a due login goes before the save and the lives, but only when its popup
// is built. With a save, up to 600 seconds away resumes directly, 601 to 85999 offers the popup,
// and 86000 goes to the menu although that row has lives and the popup. Resuming a save needs no
// life; without a save, a life decides between the next level and the menu. The prefix Cases also
// keeps this suite apart from the plain TESTs named StartUpRouting, which have a different fixture
// class.
INSTANTIATE_TEST_SUITE_P(Cases, StartUpRouting,
                         ::testing::Values(StartCase{"NoSaveNoLifeGoesToTheMainMenu",
                                                     false,
                                                     std::nullopt,
                                                     Lives::None,
                                                     true,
                                                     -1,
                                                     {},
                                                     "placement:1:MainMenu:Home"},
                                           StartCase{"NoSaveWithALifeStartsTheNextLevel",
                                                     false,
                                                     std::nullopt,
                                                     Lives::Counted,
                                                     true,
                                                     -1,
                                                     {},
                                                     "placement:1:LevelStart:Game"},
                                           StartCase{"SavedAndNeverPausedResumesDirectly",
                                                     true,
                                                     std::nullopt,
                                                     Lives::None,
                                                     true,
                                                     -1,
                                                     {},
                                                     "placement:1:LevelStart:Game"},
                                           StartCase{"SavedAndAwayUpToTheResumeTimeResumesDirectly",
                                                     true,
                                                     600,
                                                     Lives::None,
                                                     true,
                                                     -1,
                                                     {},
                                                     "placement:1:LevelStart:Game"},
                                           StartCase{"SavedAndAwayLongerOffersTheResumePopup",
                                                     true,
                                                     601,
                                                     Lives::None,
                                                     true,
                                                     -1,
                                                     {"ResumeGameState"},
                                                     "transition:ResumeGameViewTransition:Game"},
                                           StartCase{"SavedAndAway85999OffersTheResumePopup",
                                                     true,
                                                     85999,
                                                     Lives::None,
                                                     true,
                                                     -1,
                                                     {"ResumeGameState"},
                                                     "transition:ResumeGameViewTransition:Game"},
                                           StartCase{"SavedAndAway86000GoesToTheMainMenu",
                                                     true,
                                                     86000,
                                                     Lives::Counted,
                                                     true,
                                                     -1,
                                                     {"ResumeGameState"},
                                                     "placement:1:MainMenu:Home"},
                                           StartCase{"SavedWithoutAResumePopupResumesThroughThePlacement",
                                                     true,
                                                     601,
                                                     Lives::None,
                                                     true,
                                                     -1,
                                                     {},
                                                     "placement:1:LevelResume:Game"},
                                           StartCase{"AnOutdatedVersionOpensTheForcedUpdate",
                                                     true,
                                                     std::nullopt,
                                                     Lives::Counted,
                                                     false,
                                                     -1,
                                                     {"UpdateGameState"},
                                                     "transition:UpdateGameTransition:UpdateGameView"},
                                           StartCase{"WithoutTheUpdatePopupTheRoutingGoesOn",
                                                     false,
                                                     std::nullopt,
                                                     Lives::None,
                                                     false,
                                                     -1,
                                                     {},
                                                     "placement:1:MainMenu:Home"},
                                           StartCase{"ADueLoginRewardOpensTheDailyLoginFirst",
                                                     true,
                                                     std::nullopt,
                                                     Lives::Counted,
                                                     true,
                                                     2,
                                                     {"DailyLoginState"},
                                                     "transition:DailyLoginTransition:DailyLogin"},
                                           StartCase{"WithoutTheLoginPopupTheRoutingGoesOn",
                                                     false,
                                                     std::nullopt,
                                                     Lives::Counted,
                                                     true,
                                                     2,
                                                     {},
                                                     "placement:1:LevelStart:Game"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Leaves the placement passing through, so the start runs on into the level itself. The count
// falls from 3 to 2 and the deducted flag is set, which is the state from which a close towards
// home later gives the life back.
TEST(StartUpRouting, ALifeIsSpentBeforeTheLevelStarts) {
    RigOptions options;
    options.lives = Lives::Counted;
    options.countedLives = 3;
    ShellRig rig(options);
    ASSERT_TRUE(rig.StepUntil([&] { return rig.Current() == rig.level; }));
    EXPECT_EQ(rig.lives->count.GetValue(), 2);
    EXPECT_TRUE(rig.lives->deducted.GetValue());
    // Exactly one entry means that the placement was asked for once on the way in and not again
    // when the level became current.
    EXPECT_EQ(rig.log, (std::vector<std::string>{"placement:1:LevelStart:Game"}));
}

// The three routines call State directly and so skip the DailyLoginState versions. The popup can
// then become the current state in the rig while it still is a DailyLoginState with the inherited
// CloseView.
class TestDailyLoginState : public QM::Meta::DailyLoginState {
public:
    Engine::Routine Init(Keel::StateMachine::IState* listener) override { co_await State::Init(listener); }
    Engine::Routine Execute() override { co_await State::Execute(); }
    Engine::Routine Exit() override { co_await State::Exit(); }
};

// The popup can be left in two ways. A claim raises the close event with the reason DailyLogin and
// leads to the main menu; CloseView gives no reason, and the interrupted start-up routing goes on,
// here to the next level because a life is there.
TEST(StartUpRouting, TheLoginPopupClosedWithoutAReasonContinuesTheRoutingAndItsClaimGoesToTheMenu) {
    // The rig is built inside the loop, so the second way out starts from a fresh boot and not
    // from what the first one left behind.
    for (bool claimed : {false, true}) {
        SCOPED_TRACE(claimed ? "claimed" : "back key");
        RigOptions options;
        options.lives = Lives::Counted;
        options.loginDue = 1;
        ShellRig rig(options);
        auto& login = rig.Root().Assets().Create<TestDailyLoginState>("DailyLoginState2");
        // The target has to be replaced before the first step, since the routing follows this
        // transition as soon as the boot is through.
        rig.Find<Keel::StateMachine::Transition>("DailyLoginTransition")->ToState = &login;
        ASSERT_TRUE(rig.StepUntil([&] { return rig.Current() == &login; }));
        // Only requests made after the popup opened may count.
        rig.log.clear();
        if (claimed) {
            // The log is compared right after the raise without a step, so the close has to be
            // handled within the call itself.
            rig.CloseEvent("CloseDailyLoginView").Raise(static_cast<int>(UICloseReasons::DailyLogin));
            EXPECT_EQ(rig.log, (std::vector<std::string>{"placement:1:MainMenu:Home"}));
        } else {
            login.CloseView();
            EXPECT_EQ(rig.log, (std::vector<std::string>{"placement:1:LevelStart:Game"}));
        }
    }
}

// ---- Pause and resume ----

struct ResumeCase {
    const char* name;
    // Seconds the clock is moved forward between the pause and the resume.
    int64_t away;
    const char* expected;
};

class PauseAndResume : public ::testing::TestWithParam<ResumeCase> {};

// Puts the rig into a level, pauses it, moves the clock and resumes. The time has to pass between
// the two RaisePause calls, because that span is what the flow measures.
TEST_P(PauseAndResume, DuringALevelTheTimeAwayDecides) {
    const ResumeCase& c = GetParam();
    RigOptions options;
    // Lives cannot run out here, so the start goes to a level whatever the count is.
    options.lives = Lives::Infinite;
    options.resumeFlowResumeTime = 600;
    // The resume popup for a running app is a state of its own, not the ResumeGameState that
    // start-up uses.
    options.popups = {"ResumeGameOnAppResumeState"};
    ShellRig rig(options);
    ASSERT_TRUE(rig.StepUntil([&] { return rig.Current() == rig.level; }));
    // Switched off only now: the LevelStart placement had to pass through for the level to be
    // reached, while the request after the resume should stay as it was made.
    rig.placement->passThrough = false;
    rig.ClearRequests();
    rig.runtime.App().RaisePause(true);
    // Read while still paused; the flow has already decided at the pause that the coming resume is
    // to be handled.
    EXPECT_TRUE(rig.Flow()->ShouldResumeOnAppResume());
    rig.clock.Advance(c.away);
    rig.runtime.App().RaisePause(false);
    EXPECT_EQ(Outcome(rig), c.expected);
}

// With a resume time of 600, a pause of 600 seconds changes nothing and 601 offers the popup. The
// upper limit is inclusive here: 86000 still offers it and 86001 goes to the menu, whereas at
// start-up 86000 already goes to the menu.
INSTANTIATE_TEST_SUITE_P(Cases, PauseAndResume,
                         ::testing::Values(ResumeCase{"UpToTheResumeTimeTheLevelGoesOn", 600, "none"},
                                           ResumeCase{"JustOverTheResumeTimeOffersThePopup", 601,
                                                      "transition:ResumeGameViewOnAppResumeTransition:ResumeAny"},
                                           ResumeCase{"At86000TheResumePopupIsStillOffered", 86000,
                                                      "transition:ResumeGameViewOnAppResumeTransition:ResumeAny"},
                                           ResumeCase{"Over86000GoesToTheMainMenu", 86001,
                                                      "placement:1:MainMenu:Home"}),
                         [](const auto& info) { return std::string(info.param.name); });

// An ad or a purchase takes the player out of the app for a while, and coming back from it must
// not count as an absence. The save is backed up at the pause all the same.
TEST(PauseAndResume, APauseDuringAnAdOrAPurchaseBacksUpAndSkipsTheResumeFlow) {
    for (int which = 0; which < 2; ++which) {
        SCOPED_TRACE(which == 0 ? "rewarded video" : "purchase");
        // A new rig per round keeps the flag set for the rewarded video from reaching the purchase
        // round, and lets the number of saves start again from zero.
        RigOptions options;
        options.lives = Lives::Infinite;
        ShellRig rig(options);
        ASSERT_TRUE(rig.StepUntil([&] { return rig.Current() == rig.level; }));
        rig.ClearRequests();
        (which == 0 ? rig.rewarded->showing : rig.iap->inProgress) = true;
        rig.runtime.App().RaisePause(true);
        // Checked before the resume, so the backup has to come from the pause.
        EXPECT_EQ(rig.socialKit->saves, 1);
        EXPECT_FALSE(rig.Flow()->ShouldResumeOnAppResume());
        // Longer than 86000 seconds, so an ordinary pause in a level would end at the main menu.
        // The "none" below can therefore only come from the skipped resume flow.
        rig.clock.Advance(90000);
        rig.runtime.App().RaisePause(false);
        EXPECT_EQ(Outcome(rig), "none");
    }
}

// The default options end at the main menu. An absence that would leave a level then leads
// nowhere: one LogABBucket entry is made, no backup is written and no interstitial is loaded.
TEST(PauseAndResume, OutsideALevelAResumeOnlyReportsTheBucket) {
    ShellRig rig;
    ASSERT_TRUE(rig.StepUntil([&] { return rig.Current() == rig.menu; }));
    rig.ClearRequests();
    auto* analytics = rig.Root().Service<QM::Analytics::AnalyticsSystem>();
    // Taken as a baseline, so that loads requested during the boot do not disturb the comparison.
    const int loadsBefore = rig.interstitial->LoadRequests();
    rig.runtime.App().RaisePause(true);
    rig.clock.Advance(90000);
    rig.runtime.App().RaisePause(false);
    EXPECT_EQ(Outcome(rig), "none");
    EXPECT_EQ(analytics->CountOf("LogABBucket"), 1);
    EXPECT_EQ(rig.interstitial->LoadRequests(), loadsBefore) << "no ads are requested after a pause off a level";
    EXPECT_EQ(rig.socialKit->saves, 0);
}

// ---- Close routing ----

struct CloseCase {
    const char* event;
    UICloseReasons reason;
    // The complete Outcome text; "none" means that the view does not act on this reason.
    const char* expected;
    // One life is enough for a restart. The rows that set 0 expect the MoreLives popup in its
    // place.
    int lives = 1;
    // Value of GameLevel when the view closes. Most routes report it unchanged, but
    // LevelCompleteClose reports the level just won: at 7 it gives placement:6, and after the gift
    // box at 6 it gives placement:5.
    int level = 7;
};

// Holds a rig that waits at the main menu with its placements stopped, so that each close can be
// judged by the request it makes.
class CloseRouting : public ::testing::Test {
protected:
    static RigOptions Options() {
        RigOptions options;
        options.lives = Lives::Counted;
        // Without a save and without a life the start-up routing ends at the main menu, which
        // SetUp waits for. With a life it would start a level.
        options.countedLives = 0;
        // A transition to a popup that is not built is not taken, so the popups which the tests
        // expect to see opened have to be listed.
        options.popups = {"GetExtraLifeState", "GiftBoxState", "LevelCompleteState", "TilePackUnlockState"};
        return options;
    }
    void SetUp() override {
        ASSERT_TRUE(rig.StepUntil([&] { return rig.Current() == rig.menu; }));
        // Has to follow the wait above, because the boot needs the MainMenu placement to pass
        // through to get to the menu.
        rig.placement->passThrough = false;
    }
    ShellRig rig{Options()};
    ShellTest::TestState paused;
};

// Runs the whole table on one rig. The same reason can mean different things: Home leads to the
// main menu from QuitLevelViewClose, resumes from LimitedOfferViewClose and is ignored by
// SpinWheelViewClose, so each view needs rows of its own.
TEST_F(CloseRouting, EachCloseAndReasonLeadsToItsNextStep) {
    using R = UICloseReasons;
    // The rows with "resume" return to the screen beneath, and the rows with FullScreenPlacement
    // report "closed" to the placement that opened the view. The gift box comes up at levels 6 and
    // 11, which is after wins of levels 5 and 10; at 7 the complete view goes straight to its
    // placement.
    const CloseCase table[] = {
        {"LevelCompleteViewClose", R::Game, "placement:6:LevelCompleteClose:Game"},
        {"LevelCompleteViewClose", R::Home, "placement:6:LevelCompleteClose:Home"},
        {"LevelCompleteViewClose", R::Game, "transition:GiftBoxPanelTransition:Game", 1, 6},
        {"LevelCompleteViewClose", R::Home, "transition:GiftBoxPanelTransition:Home", 1, 11},
        {"GiftBoxViewClose", R::Home, "placement:5:LevelCompleteClose:Home", 1, 6},
        {"LevelFailViewClose", R::Home, "placement:7:LevelFailClose:Home"},
        {"LevelFailViewClose", R::Game, "placement:7:LevelFailClose:Game"},
        {"LevelFailViewClose", R::Game, "transition:MoreLivesTransition:Game", 0},
        {"LevelFailViewClose", R::SkipLevel, "transition:LevelCompleteTransition:Game"},
        {"LevelFailViewClose", R::Revive, "resume"},
        {"LevelFailViewClose", R::ResumeGame, "none"},
        {"DailyChallengeLevelCompleteViewClose", R::Home, "placement:7:DailyChallengeLevelCompleteClose:Home"},
        {"DailyChallengeLevelCompleteViewClose", R::Game, "placement:7:DailyChallengeLevelCompleteClose:Game"},
        {"DailyChallengeLevelFailViewClose", R::Revive, "placement:7:DailyChallengeLevelFailClose:ResumeAny"},
        {"DailyChallengeLevelFailViewClose", R::Home, "placement:7:DailyChallengeLevelFailClose:Home"},
        {"DailyChallengeLevelFailViewClose", R::Game, "none"},
        {"DailyChallengeFullscreenViewClose", R::StartDailyChallenge, "closedWith:StartDailyChallenge"},
        {"DailyChallengeFullscreenViewClose", R::FullScreenPlacement, "closed"},
        {"DailyChallengeFullscreenViewClose", R::Home, "resume"},
        {"SettingsViewClose", R::Home, "placement:7:InGameSettingsClose:Home"},
        {"SettingsViewClose", R::Game, "placement:7:InGameSettingsClose:Game"},
        {"SettingsViewClose", R::Game, "transition:MoreLivesTransition:Game", 0},
        {"SettingsViewClose", R::SkipLevel, "transition:LevelCompleteTransition:Game"},
        {"SettingsViewClose", R::ResumeGame, "placement:7:InGameSettingsClose:ResumeGame"},
        {"SettingsViewClose", R::ResumeHome, "resume"},
        {"SettingsViewClose", R::Revive, "none"},
        {"GetMoreLivesViewClose", R::Home, "placement:7:MainMenu:Home"},
        {"GetMoreLivesViewClose", R::Game, "placement:7:LevelStart:Game"},
        {"GetMoreLivesViewClose", R::ResumeAny, "resume"},
        {"GetMoreLivesViewClose", R::DailyChallenge, "none"},
        {"GetMoreLivesViewClose", R::ResumeGame, "none"},
        {"PiggyBankViewClose", R::ResumeGame, "resume"},
        {"PiggyBankViewClose", R::ResumeHome, "resume"},
        {"PiggyBankViewClose", R::FullScreenPlacement, "closed"},
        {"PiggyBankViewClose", R::Home, "none"},
        {"SpinWheelViewClose", R::ResumeGame, "resume"},
        {"SpinWheelViewClose", R::Home, "none"},
        {"JigsawCollectionClose", R::Home, "resume"},
        {"StarChestViewClose", R::DailyLogin, "placement:7:MainMenu:Home"},
        {"StarChestViewClose", R::TilePackUnlockView, "transition:TilePackUnlockViewTransition:Home"},
        {"StarChestViewClose", R::Home, "resume"},
        {"AppRatingViewClose", R::FullScreenPlacement, "closed"},
        {"AppRatingViewClose", R::ResumeAny, "resume"},
        {"DiscordViewClose", R::FullScreenPlacement, "closed"},
        {"RemoveAdsViewClose", R::FullScreenPlacement, "closed"},
        {"LimitedOfferViewClose", R::Home, "resume"},
        {"ExtraSlotViewClose", R::FullScreenPlacement, "closed"},
        {"StoreViewClose", R::ResumeGame, "resume"},
        {"QuitLevelViewClose", R::Home, "placement:7:MainMenu:Home"},
        {"QuitLevelViewClose", R::Game, "placement:7:LevelStart:Game"},
        {"QuitLevelViewClose", R::ResumeGame, "resume"},
        {"QuitLevelViewClose", R::Revive, "none"},
        {"JigsawPanelClose", R::Home, "placement:7:MainMenu:Home"},
        {"JigsawPanelClose", R::Game, "placement:7:LevelStart:Game"},
        {"JigsawPanelClose", R::FullScreenPlacement, "closed"},
        {"JigsawPanelClose", R::ResumeAny, "resume"},
        {"RefillAppViewClose", R::ShowFullScreenPlacement, "placement:7:PowerupRefillViewClose:ResumeGame"},
        {"RefillAppViewClose", R::ResumeGame, "resume"},
        {"RefillAppViewClose", R::Home, "none"},
        {"EventInviteViewClose", R::Game, "placement:7:MainMenu:Home"},
        {"EventEndViewClose", R::ResumeAny, "placement:7:MainMenu:Home"},
        {"CloseDailyLoginView", R::DailyLogin, "placement:7:MainMenu:Home"},
        {"EventRewardViewClose", R::Home, "resume"},
        {"EventIAPViewClose", R::Game, "resume"},
        {"CloseDailyGoalView", R::Game, "placement:7:LevelStart:Game"},
        {"CloseDailyGoalView", R::Home, "resume"},
        {"CloseQuitGameView", R::ResumeHome, "resume"},
        {"CloseQuitGameView", R::Home, "placement:7:MainMenu:Home"},
        {"CloseMicroBattlePassInviteView", R::Game, "placement:7:LevelStart:Game"},
        {"CloseMicroBattlePassInviteView", R::ResumeAny, "resume"},
        {"CloseMicroBattlePassInviteView", R::Home, "placement:7:MainMenu:Home"},
        {"TilePackUnlockViewClose", R::ResumeAny, "transition:MainMenuTransition"},
        {"InfoViewClose", R::Home, "placement:7:MainMenu:Home"},
        {"InfoViewClose", R::Game, "placement:7:LevelStart:Game"},
        {"InfoViewClose", R::ResumeAny, "resume"},
        {"ResumeGameViewClose", R::Game, "placement:7:LevelResume:Game"},
        {"ResumeGameViewOnAppResumeViewClose", R::ResumeAny, "placement:7:LevelResume:ResumeAny"},
    };
    auto* level = rig.Find<Keel::Variables::DBInt>("GameLevel");
    for (const CloseCase& c : table) {
        SCOPED_TRACE(std::string(c.event) + " " + std::string(QM::Application::CloseReasonName(c.reason)));
        // Level and lives are set for every row, since a close may change them and no row should
        // depend on the ones before it.
        level->SetValue(c.level);
        rig.lives->count.SetValue(c.lives);
        // A screen paused beneath, so that a resume request shows.
        rig.Machine().PausedStates.push_back(&paused);
        // Drops the transition or resume request that the previous row left pending; otherwise it
        // would show up in this row's text.
        rig.ClearRequests();
        rig.CloseEvent(c.event).Raise(static_cast<int>(c.reason));
        EXPECT_EQ(Outcome(rig), c.expected);
        // The machine holds a plain pointer to a member of the fixture. It is taken out after each
        // row, so there is never more than one entry and none is left when the fixture is
        // destroyed.
        rig.Machine().PausedStates.clear();
    }
}

// Follows one win through all its effects: GameLevel goes from 4 to 5, GameWins grows by one, the
// stored level state is emptied, one backup is made and the complete view is requested. As the
// level has already moved on when that view closes, its placement reports one level less.
TEST_F(CloseRouting, AWinAdvancesTheLevelDropsTheSaveBacksUpAndOpensTheLevelComplete) {
    rig.store.SetString("GameSaveState", "{\"saved\":true}");
    auto* level = rig.Find<Keel::Variables::DBInt>("GameLevel");
    auto* wins = rig.Find<Keel::Variables::Int>("GameWins");
    level->SetValue(4);
    const int winsBefore = wins->GetValue();
    rig.ClearRequests();
    rig.Find<Keel::Events::GameEvent>("LevelComplete")->Invoke();
    EXPECT_EQ(level->GetValue(), 5);
    EXPECT_EQ(wins->GetValue(), winsBefore + 1);
    EXPECT_EQ(rig.store.GetString("GameSaveState", "x"), "");
    EXPECT_EQ(rig.socialKit->saves, 1);
    EXPECT_EQ(Outcome(rig), "transition:LevelCompleteTransition:Game");
}

// The row is picked by the level just won, counted from zero: winning level 2 looks at row 1 and
// winning level 3 at row 2. Only a row at 100 puts the unlock view in front of the complete view.
TEST_F(CloseRouting, ARowAtFullUnlockProgressOpensTheTileUnlockViewFirst) {
    auto& rows = rig.Root().Assets().Create<QM::Meta::TileUnlockDataList>("TileUnlockDataList");
    QM::Meta::TileUnlockData full;
    full.UnlockInfo.Progress = 100.0f;
    QM::Meta::TileUnlockData half;
    half.UnlockInfo.Progress = 50.0f;
    // The full row comes right after a half one, so an index that is one too high fails the first
    // win and one that is too low fails the second.
    rows.list = {half, half, full};
    rig.Flow()->TileUnlockDataList = &rows;
    auto& unlock = rig.Root().Assets().Create<TestPopup>("TileUnlockState");
    // The unlock popup is not among the fixture's options, so the transition gets a stand-alone
    // test popup as its target.
    rig.Find<Keel::StateMachine::Transition>("TileUnlockTransition")->ToState = &unlock;
    auto* level = rig.Find<Keel::Variables::DBInt>("GameLevel");

    level->SetValue(2); // won level 2: row 1, half way
    rig.ClearRequests();
    rig.Find<Keel::Events::GameEvent>("LevelComplete")->Invoke();
    EXPECT_EQ(Outcome(rig), "transition:LevelCompleteTransition:Game");

    level->SetValue(3); // won level 3: row 2, complete
    // The complete view requested by the first win is still pending and would hide what the second
    // win asks for.
    rig.ClearRequests();
    rig.Find<Keel::Events::GameEvent>("LevelComplete")->Invoke();
    EXPECT_EQ(Outcome(rig), "transition:TileUnlockTransition:Game");
}

// With the deducted flag set, closing towards home raises the count from 2 to 3. Closing towards
// the next level leaves it at 3.
TEST_F(CloseRouting, LeavingTowardsHomeFromTheCompleteViewGivesBackTheLifeTakenAtTheStart) {
    rig.lives->count.SetValue(2);
    rig.lives->deducted.SetValue(true);
    rig.CloseEvent("LevelCompleteViewClose").Raise(static_cast<int>(UICloseReasons::Home));
    EXPECT_EQ(rig.lives->count.GetValue(), 3);
    // Set again so that both closes start with a life marked as taken and differ in the reason
    // alone.
    rig.lives->deducted.SetValue(true);
    rig.CloseEvent("LevelCompleteViewClose").Raise(static_cast<int>(UICloseReasons::Game));
    EXPECT_EQ(rig.lives->count.GetValue(), 3) << "towards the next level the life stays spent";
}

// Restarting gives up the running level before the lives are checked. The player who is sent to
// the MoreLives popup therefore has no save left to return to.
TEST_F(CloseRouting, ARestartFromTheSettingsWithoutALifeHasAlreadyDroppedTheSave) {
    rig.store.SetString("GameSaveState", "{\"saved\":true}");
    rig.lives->count.SetValue(0);
    rig.ClearRequests();
    rig.CloseEvent("SettingsViewClose").Raise(static_cast<int>(UICloseReasons::Game));
    EXPECT_EQ(Outcome(rig), "transition:MoreLivesTransition:Game");
    EXPECT_EQ(rig.store.GetString("GameSaveState", "x"), "");
}

// ---- Daily challenges ----

TEST_F(CloseRouting, ADailyChallengeStartsOnlyForADayOfTheCalendarWithALevelStateAndALifeOrAVideo) {
    // Days count from 1 while the list counts from 0, so these three entries are days 1 to 3, and
    // 0 and 4 fall outside.
    auto& calendar = rig.Root().Assets().Create<QM::Meta::DailyChallengeDataList>("DailyChallengeDataList");
    QM::Meta::DailyChallengeData collect;
    collect.GameMode = QM::Meta::DailyChallengeGameType::CollectTiles;
    QM::Meta::DailyChallengeData shuffle;
    shuffle.GameMode = QM::Meta::DailyChallengeGameType::AutoShuffle;
    QM::Meta::DailyChallengeData stack;
    stack.GameMode = QM::Meta::DailyChallengeGameType::Stack;
    calendar.list = {collect, shuffle, stack};
    rig.Flow()->DailyChallengeDataList = &calendar;
    // Only the collect mode gets a state to go to. Day 3 has a mode whose state is absent, and day
    // 2 has a mode with no state at all; both have to end in "none" without costing a life.
    auto& challenge = rig.Root().Assets().Create<TestLevelState>("TilesCollectChallengeGameState");
    rig.Find<Keel::StateMachine::Transition>("DailyChallengeCollectionTransition")->ToState = &challenge;
    auto* start = rig.Find<Keel::Events::GameEventWithInt>("DailyChallengeStartLevel");
    // Set when the start has been paid for by a video, which replaces the life.
    auto* fromVideo = rig.Find<Keel::Variables::Bool>("DailyChallengeStartedFromRV");

    struct Case {
        const char* name;
        int day;
        int lives;
        bool video;
        // The challenge transition carries no close reason in the text, because Outcome adds one
        // only for a UIViewTransition.
        const char* expected;
        // A normal start takes the count from 1 to 0, a start paid by video leaves it at 0, and a
        // refused day leaves it at 1.
        int livesAfter;
    } cases[] = {
        {"beyond the calendar", 4, 1, false, "none", 1},
        {"below the first day", 0, 1, false, "none", 1},
        {"a mode without a state", 2, 1, false, "none", 1},
        {"a mode whose state is not built", 3, 1, false, "none", 1},
        {"with a life", 1, 1, false, "transition:DailyChallengeCollectionTransition", 0},
        {"without a life", 1, 0, false, "transition:MoreLivesTransition:DailyChallenge", 0},
        {"without a life but paid by a video", 1, 0, true, "transition:DailyChallengeCollectionTransition", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rig.lives->count.SetValue(c.lives);
        fromVideo->SetValue(c.video);
        rig.ClearRequests();
        start->Raise(c.day);
        EXPECT_EQ(Outcome(rig), c.expected);
        EXPECT_EQ(rig.lives->count.GetValue(), c.livesAfter);
        // Picks the rows in which a challenge really starts. They use up the video flag, so it
        // cannot pay for a second start, and store the day that was raised.
        if (std::string(c.expected).find("Collection") != std::string::npos) {
            EXPECT_FALSE(fromVideo->GetValue());
            EXPECT_EQ(rig.Find<Keel::Variables::Int>("DailyChallengeNumber")->GetValue(), c.day);
        }
    }
}

// The placement's answer names no day, so StartDailyChallenge takes the day of the month from the
// clock and raises it on the same event that the calendar uses.
TEST_F(CloseRouting, ThePlacementsDailyChallengeAnswerStartsTodaysChallenge) {
    auto* start = rig.Find<Keel::Events::GameEventWithInt>("DailyChallengeStartLevel");
    struct Heard {
        // Lies outside the calendar, so it shows when the event was never raised.
        int day = -1;
        void On(const int& d) { day = d; }
    } heard;
    start->Subscribe(&heard, &Heard::On);
    // Thirteen full days after the start of the clock make it the 14th; the extra hour keeps the
    // time off the exact day boundary.
    rig.clock.Set(StartClock + 13 * 86400 + 3600); // 14 January
    rig.Flow()->StartDailyChallenge();
    EXPECT_EQ(heard.day, 14);
    EXPECT_EQ(rig.Find<Keel::Variables::Int>("DailyChallengeNumber")->GetValue(), 14);
    // The event belongs to the rig, which outlives this local listener, so the subscription has to
    // end here.
    start->Unsubscribe(&heard, &Heard::On);
}

} // namespace
