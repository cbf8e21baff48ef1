/*
 * Drives the choice and the running of full-screen placements: which popup or ad appears between
 * two screens, and which listener call follows. The fixture wires one FullScreenPlacementState
 * into a state machine that starts at home, with fakes for popups, ads and listener. Show either
 * calls the listener at once or leaves a transition pending. Rule tests read the choice through
 * Choose, which drops that transition; flow tests step frames so the state is entered, then end
 * the popup or ad by an event or call. The device clock and the DB variables are shared beyond one
 * fixture, so TearDown resets them.
 */
#include "contracts/FullScreenAds.h"
#include "core/events/GameEvent.h"
#include "core/helpers/DateTimeExtensions.h"
#include "core/statemachine/FiniteStateMachine.h"
#include "core/variables/DBManager.h"
#include "core/variables/DBVariables.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "gameplay/design/WorldMapData.h"
#include "live/dailychallenge/DailyChallengeFullscreenState.h"
#include "monetization/extraslot/ExtraSlotState.h"
#include "monetization/placement/FullScreenPlacementState.h"
#include "monetization/placement/FullScreenPlacements.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using namespace QM::Application;
using Source = FullScreenPlacementSource;
using R = UICloseReasons;

constexpr float Dt = 1.0f / 60.0f;

// Counts how often the popup is opened and left. Its routines go straight to State's versions, so
// whatever UIViewState would do in them is not run. Each count rises before the first wait, that
// is, as soon as the routine starts.
class Popup : public UIViewState {
public:
    int opens = 0;
    int exits = 0;
    Engine::Routine Init(Keel::StateMachine::IState* listener) override {
        ++opens;
        co_await State::Init(listener);
    }
    Engine::Routine Execute() override { co_await State::Execute(); }
    Engine::Routine Exit() override {
        ++exits;
        co_await State::Exit();
    }
};

// Like Popup, this skips the direct parent's routines and uses State's, so the invitation can be
// wired and chosen without a real screen behind it.
class Invitation : public QM::DailyChallenge::DailyChallengeFullscreenState {
public:
    Engine::Routine Init(Keel::StateMachine::IState* listener) override { co_await State::Init(listener); }
    Engine::Routine Execute() override { co_await State::Execute(); }
    Engine::Routine Exit() override { co_await State::Exit(); }
};

// An interstitial under the test's control. One flag answers both the time and the level
// condition, so the tests make the ad due or not due as a whole.
class Interstitial : public Keel::Ads::InterstitialAd {
public:
    bool due = false;
    bool answers = false;
    std::vector<std::string> shows;
    Keel::Ads::IFullScreenAd* listener = nullptr;
    bool HasTimePassed() const override { return due; }
    bool HasLevel() const override { return due; }
    bool Show(const std::string& placement, Keel::Ads::IFullScreenAd* l) override {
        shows.push_back(placement);
        // The listener is kept only for an accepted ad, so that a test can report the ad as hidden
        // later. After a refusal it is null.
        listener = answers ? l : nullptr;
        return answers;
    }
};

// Counts the requests and keeps no listener; the tests use it only as an ad that refuses.
class AppOpen : public Keel::Ads::AppOpenAd {
public:
    bool answers = false;
    int shows = 0;
    bool Show(const std::string& /*placement*/, Keel::Ads::IFullScreenAd* /*listener*/) override {
        ++shows;
        return answers;
    }
};

// Answers the fullness check with a constant, so this placement can be a candidate without a piggy
// bank being wired and filled.
class FullPiggy : public PiggyFullScreenPlacement {
protected:
    bool IsPiggyBankFull() const override { return true; }
};

// Records each call by name and in order, so comparing the whole list also catches a second or an
// unexpected call.
class Listener : public IFullScreenPlacementState {
public:
    std::vector<std::string> calls;
    void GotoGame() override { calls.push_back("GotoGame"); }
    void StartGame() override { calls.push_back("StartGame"); }
    void ResumeGame() override { calls.push_back("ResumeGame"); }
    void GotoMainMenu() override { calls.push_back("GotoMainMenu"); }
    void StartMainMenu() override { calls.push_back("StartMainMenu"); }
    void ResumeMainMenu() override { calls.push_back("ResumeMainMenu"); }
    void ResumeAny() override { calls.push_back("ResumeAny"); }
    void StartDailyChallenge() override { calls.push_back("StartDailyChallenge"); }
};

std::vector<Source> AllSources() {
    std::vector<Source> all;
    // Relies on the sources being numbered from 0 without gaps up to the count.
    for (int i = 0; i < FullScreenPlacementSourceCount; ++i) {
        all.push_back(static_cast<Source>(i));
    }
    return all;
}

// Owns every object the state points to and links them by raw pointers, so all of them live as
// long as the test. A test changes the fields directly and needs no further wiring for the common
// cases.
class PlacementScheduler : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock reads the member on each call, so a test moves the date just by adding seconds
        // to now.
        ExtensionMethods::DateTimeExtensions::SetDeviceClock(
            [this] { return ExtensionMethods::DateTime::FromUnixSeconds(now); });
        for (FullScreenPlacement* p : Placements()) {
            p->SetName("p");
        }
        ad.SetName("AdPlacement");
        // The ad placement accepts every source from the start; whether it is chosen is then
        // steered by the interstitial's due flag.
        ad.Ad = ShowAd::Before;
        ad.AllowedSources = AllSources();
        rating.SetName("AppRating");
        discord.SetName("Discord");
        facebook.SetName("Facebook");
        removeAds.SetName("RemoveAds");
        piggy.SetName("Piggy");
        extraSlot.SetName("ExtraSlot");
        offer.SetName("Offer");
        extraSlotChallenge.SetName("ExtraSlotDailyChallenge");
        refill.SetName("Refill");
        invitation.SetName("DailyChallengeInvitation");
        // These placements share one popup. A placement with a null State is not chosen, so each
        // needs one even in tests that never open it.
        for (FullScreenPlacement* p :
             {static_cast<FullScreenPlacement*>(&rating), static_cast<FullScreenPlacement*>(&discord),
              static_cast<FullScreenPlacement*>(&facebook), static_cast<FullScreenPlacement*>(&removeAds),
              static_cast<FullScreenPlacement*>(&piggy), static_cast<FullScreenPlacement*>(&extraSlot),
              static_cast<FullScreenPlacement*>(&extraSlotChallenge), static_cast<FullScreenPlacement*>(&refill)}) {
            p->State = &popup;
        }
        // Offers take their popups from a list instead of the single State.
        offer.AllOfferStates = {&popup, &popup};
        invitation.State = &invitationPopup;
        invitationPopup.DailyChallengeFSPLastShownDate = &lastShown;
        invitation.GameLevel = &gameLevel;
        // Raising this event is how a test closes the shared popup.
        popup.EventWithCloseReason = &popupClosed;
        wins.Value = 0;

        state.StateMachine = &machine;
        state.Transition = &toPlacement;
        state.Interstitial = &interstitial;
        state.AppOpenAd = &appOpen;
        state.AdPlacement = &ad;
        state.DefaultPlacement = &none;
        state.AppRatingPlacement = &rating;
        state.DiscordPlacement = &discord;
        state.FacebookFullScreenPlacement = &facebook;
        state.RemoveAdsPlacement = &removeAds;
        state.PiggyBankPlacement = &piggy;
        state.ExtraSlotPlacement = &extraSlot;
        state.OfferPlacement = &offer;
        state.ExtraSlotDailyChallengePlacement = &extraSlotChallenge;
        state.RefillPowerupPlacement = &refill;
        state.DailyChallengeFullscreenPlacement = &invitation;
        state.CanResumeApp = &canResumeApp;
        state.GameWins = &wins;
        state.FullScreenPlacementEndListener = &listener;
        state.Runtime = &rt;
        // The array is indexed by the source's number. This text is the placement name the
        // interstitial receives for that source.
        state.InterSourcePlacementsDictionary[static_cast<size_t>(Source::LevelCompleteClose)] =
            "inter_level_complete_close";
        toPlacement.ToState = &state;
        toHome.ToState = &home;
        // The boot state has to be set before the machine starts to tick. The one step after that
        // lets the machine settle at home before a test calls Show.
        machine.BootState = &home;
        rt.Routines().Start(machine.Tick(), nullptr);
        rt.Step(Dt);
    }
    void TearDown() override {
        // The clock function captures this fixture, so it must be removed before the fixture is
        // destroyed.
        ExtensionMethods::DateTimeExtensions::SetDeviceClock(nullptr);
        // Clears what the DB variables share, so that one test's saved values do not reach the
        // next.
        Keel::Variables::DBManager::Reset();
    }
    std::vector<FullScreenPlacement*> Placements() {
        return {&ad,        &none,      &rating,    &discord, &facebook,
                &removeAds, &piggy,     &extraSlot, &offer,   &extraSlotChallenge,
                &refill,    &invitation};
    }
    // Only these placements accept any source.
    void Only(std::initializer_list<FullScreenPlacement*> enabled) {
        for (FullScreenPlacement* p : Placements()) {
            // The ad placement is left out and keeps its sources. All others are cleared first, so
            // nothing enabled by an earlier call stays enabled.
            if (p != &ad) {
                p->AllowedSources.clear();
            }
        }
        for (FullScreenPlacement* p : enabled) {
            p->AllowedSources = AllSources();
        }
    }
    // Answers the name of the placement Show picked, or "none" when no transition is pending. The
    // transition is then dropped, so the machine never enters the state and the popup does not
    // run. Counts kept by the state and its placements do carry over to the next call, which the
    // sequence tests depend on. The listener's calls are cleared as well, so check them through
    // Show, not after Choose.
    std::string Choose(int level, Source source, R reason) {
        state.Show(level, source, reason);
        std::string chosen = machine.CurrentTransition ? state.ChosenPlacement()->name() : "none";
        machine.CurrentTransition = nullptr;
        listener.calls.clear();
        return chosen;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            rt.Step(Dt);
        }
    }

    int64_t now = 1767225600; // 1 January
    Engine::Runtime rt;
    Keel::StateMachine::FiniteStateMachine machine;
    Keel::StateMachine::State home;
    Keel::StateMachine::Transition toPlacement;
    Keel::StateMachine::Transition toHome;
    FullScreenPlacementState state;
    Listener listener;
    Interstitial interstitial;
    AppOpen appOpen;
    Popup popup;
    Invitation invitationPopup;
    Keel::Events::GameEventWithInt popupClosed;
    Keel::Variables::Bool canResumeApp;
    Keel::Variables::Int wins;
    Keel::Variables::DBInt gameLevel;
    Keel::Variables::DBInt lastShown;
    FullScreenPlacement ad, none, rating, discord, facebook;
    RemoveAdsFullScreenPlacement removeAds;
    FullPiggy piggy;
    ExtraSlotFullScreenPlacement extraSlot;
    OfferFullScreenPlacement offer;
    ExtraSlotDailyChallengeFullScreenPlacement extraSlotChallenge;
    RefillPowerupFullScreenPlacement refill;
    DailyChallengeFullScreenPlacement invitation;
};

TEST_F(PlacementScheduler, WithNothingToShowTheListenerHearsWhereToGoByTheReasonAndSource) {
    Only({});
    // The reason picks the destination and the source picks the form of the call. Home gives
    // StartMainMenu from the main menu but GotoMainMenu after a level; Game gives StartGame at a
    // level start but GotoGame after a failure. Revive has no call of its own here and ends in
    // ResumeAny.
    struct Case {
        Source source;
        R reason;
        const char* call;
    } cases[] = {
        {Source::MainMenu, R::Home, "StartMainMenu"},
        {Source::LevelCompleteClose, R::Home, "GotoMainMenu"},
        {Source::LevelStart, R::Game, "StartGame"},
        {Source::LevelFailClose, R::Game, "GotoGame"},
        {Source::InGameSettingsClose, R::ResumeGame, "ResumeGame"},
        {Source::MainMenu, R::ResumeHome, "ResumeMainMenu"},
        {Source::LevelCompleteClose, R::StartDailyChallenge, "StartDailyChallenge"},
        {Source::DailyChallengeLevelFailClose, R::ResumeAny, "ResumeAny"},
        {Source::LevelCompleteClose, R::Revive, "ResumeAny"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        listener.calls.clear();
        state.Show(7, c.source, c.reason);
        // With nothing chosen, Show calls the listener before it returns; no frame is stepped
        // here.
        EXPECT_EQ(machine.CurrentTransition, nullptr);
        EXPECT_EQ(listener.calls, (std::vector<std::string>{c.call}));
    }
}

TEST_F(PlacementScheduler, TheFirstRuleThatAppliesChoosesThePlacement) {
    struct Case {
        const char* name;
        std::vector<FullScreenPlacement*> enabled;
        int level;
        Source source;
        R reason;
        int wins;
        bool adDue;
        const char* expected;
    };
    // Rows that enable several placements fix their order. At level 5 the rating wins over the
    // community popup, the challenge slot and a due ad; at level 20 the community popup wins over
    // the last two. On a retry at level 9 the challenge slot comes before the extra slot. Rows
    // expecting "none" sit just outside a limit: level 6 for the rating, two wins for the social
    // page, level 5 for the extra slot. The last row shows that sales popups stay away while no ad
    // is due.
    const Case cases[] = {
        {"rating at level 5",
         {&rating, &discord, &extraSlotChallenge},
         5,
         Source::LevelCompleteClose,
         R::Game,
         0,
         true,
         "AppRating"},
        {"rating only at level 5", {&rating}, 6, Source::LevelCompleteClose, R::Game, 0, false, "none"},
        {"community at level 20",
         {&discord, &extraSlotChallenge},
         20,
         Source::LevelCompleteClose,
         R::Game,
         0,
         true,
         "Discord"},
        {"social page after 50 with three wins", {&facebook}, 51, Source::MainMenu, R::Home, 3, false, "Facebook"},
        {"social page needs more than two wins", {&facebook}, 51, Source::MainMenu, R::Home, 2, false, "none"},
        {"challenge slot not towards home",
         {&extraSlotChallenge},
         9,
         Source::DailyChallengeLevelFailClose,
         R::Home,
         0,
         false,
         "none"},
        {"challenge slot on a retry",
         {&extraSlotChallenge, &extraSlot},
         9,
         Source::LevelFailClose,
         R::Game,
         0,
         false,
         "ExtraSlotDailyChallenge"},
        {"extra slot after level 5", {&extraSlot}, 6, Source::LevelFailClose, R::Game, 0, false, "ExtraSlot"},
        {"no extra slot up to level 5", {&extraSlot}, 5, Source::LevelFailClose, R::Game, 0, false, "none"},
        {"refill follow-up",
         {&refill, &removeAds},
         9,
         Source::PowerupRefillViewClose,
         R::ResumeGame,
         0,
         true,
         "Refill"},
        {"no ad after a refill", {&removeAds}, 9, Source::PowerupRefillViewClose, R::ResumeGame, 0, true, "none"},
        {"an ad when due and no sale", {}, 9, Source::LevelCompleteClose, R::Game, 0, true, "AdPlacement"},
        {"nothing when no ad is due", {&removeAds, &piggy}, 9, Source::LevelCompleteClose, R::Game, 0, false, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows run on one fixture, so the state's own counts pass from row to row. Only the
        // sources, the wins and the due flag are set anew, which matters when rows are added or
        // moved.
        Only({});
        for (FullScreenPlacement* p : c.enabled) {
            p->AllowedSources = AllSources();
        }
        wins.Value = c.wins;
        interstitial.due = c.adDue;
        EXPECT_EQ(Choose(c.level, c.source, c.reason), c.expected);
    }
}

TEST_F(PlacementScheduler, APlacementWhosePopupIsNotBuiltIsNeverChosen) {
    Only({&rating, &removeAds});
    // Both placements still accept the source and would be next in turn, the rating by level 5 and
    // the sale by the due ad. Only the null State rules them out, so the choice falls through to
    // the ad itself.
    rating.State = nullptr;
    removeAds.State = nullptr;
    interstitial.due = true;
    EXPECT_EQ(Choose(5, Source::LevelCompleteClose, R::Game), "AdPlacement");
    // With the ad's own setting and the due flag both off, the last fallback is gone too.
    ad.Ad = ShowAd::None;
    interstitial.due = false;
    EXPECT_EQ(Choose(5, Source::LevelCompleteClose, R::Game), "none");
    EXPECT_EQ(listener.calls.size(), 0u);
}

TEST_F(PlacementScheduler, AShownInLifetimePlacementShowsOnceEver) {
    Keel::Variables::DBBool shown;
    shown.Key = "TestRatingShown";
    rating.ShownInLifeTime = &shown;
    rating.FrequencyInSession = 0; // ignored while the lifetime flag is wired
    Only({&rating});
    EXPECT_EQ(Choose(5, Source::LevelCompleteClose, R::Game), "AppRating");
    // Choosing does not mark a placement as shown. Choose never runs the popup, so Show is called
    // by hand to set the lifetime flag.
    rating.Show();
    EXPECT_TRUE(shown.GetValue());
    EXPECT_EQ(Choose(5, Source::LevelCompleteClose, R::Game), "none");
}

TEST_F(PlacementScheduler, TheExtraSlotFollowsTheFirstAndThirdRetryOfALevel) {
    Only({&extraSlot});
    std::vector<std::string> seen;
    // Level 8 fails four times: retries 1 and 3 get the slot, 2 and 4 do not. Level 9 starts a new
    // count, so its first retry gets it again.
    for (int level : {8, 8, 8, 8, 9}) {
        seen.push_back(Choose(level, Source::LevelFailClose, R::Game));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"ExtraSlot", "none", "ExtraSlot", "none", "ExtraSlot"}));
}

TEST_F(PlacementScheduler, EveryThirdAdAttemptTriesTheSalesRotationFirst) {
    interstitial.due = true;
    Only({});
    std::vector<std::string> seen;
    for (int i = 0; i < 4; ++i) {
        // The first turn is a rotation turn too, but no sale is enabled yet, so the ad takes it.
        // From the second turn on remove-ads is available and still has to wait for its turn.
        if (i == 1) {
            Only({&removeAds});
        }
        state.Show(9, Source::LevelCompleteClose, R::Game);
        seen.push_back(state.ChosenPlacement()->name());
        Frames(3);
        // The fake interstitial refuses, so an ad turn ends by itself. The sales popup stays open
        // until it is closed, and the test has to do that.
        if (state.ChosenPlacement() == &removeAds) {
            popupClosed.Raise(static_cast<int>(R::FullScreenPlacement));
            Frames(3);
        }
    }
    // Attempt counts 0, 1, 2 then 3: the rotation is tried at 0 and 3.
    EXPECT_EQ(seen, (std::vector<std::string>{"AdPlacement", "AdPlacement", "AdPlacement", "RemoveAds"}));
    // The three ad turns are counted; the sales turn is not.
    EXPECT_EQ(state.AdsShownInSession(), 3);
}

TEST_F(PlacementScheduler, TheRotationSkipsTheLastSalesPlacementUnlessItIsTheOnlyOne) {
    interstitial.due = true;
    std::set<std::string> picks;
    // The pick is random, so many seeds are tried. Each round first makes the offer the last sale
    // shown, then proves that it may repeat when alone, then adds two rivals. Over 40 rounds both
    // rivals must turn up and the offer never.
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        Engine::Random::Seed(seed);
        Only({&offer});
        ASSERT_EQ(Choose(9, Source::LevelCompleteClose, R::Game), "Offer");
        EXPECT_EQ(state.LastSalesPlacement(), &offer);
        Only({&offer});
        EXPECT_EQ(Choose(9, Source::LevelCompleteClose, R::Game), "Offer") << "a single candidate shows again";
        Only({&offer, &removeAds, &piggy});
        picks.insert(Choose(9, Source::LevelCompleteClose, R::Game));
    }
    EXPECT_EQ(picks, (std::set<std::string>{"RemoveAds", "Piggy"}));
}

TEST_F(PlacementScheduler, APopupRunsUntilItClosesAndThenTheListenerIsCalled) {
    Only({&rating});
    for (R close : {R::FullScreenPlacement, R::ResumeAny}) {
        SCOPED_TRACE(static_cast<int>(close));
        listener.calls.clear();
        // The session count is put back to zero so that the first round does not use up the
        // rating's showing for the second.
        rating.SessionCount = 0;
        state.Show(5, Source::LevelCompleteClose, R::Game);
        Frames(3);
        // After three frames the popup is open and the machine stays in this state; the listener
        // must not hear anything before the close.
        EXPECT_EQ(machine.CurrentState, &state);
        EXPECT_EQ(popup.ViewSourceReasonClose, R::FullScreenPlacement);
        EXPECT_TRUE(listener.calls.empty());
        // Every close of the popup ends the wait, whatever reason it carries.
        popupClosed.Raise(static_cast<int>(close));
        Frames(2);
        // The destination comes from the reason given to Show, here Game, and not from the reason
        // the popup closed with. ResumeAny on the close therefore still leads to GotoGame.
        EXPECT_EQ(listener.calls, (std::vector<std::string>{"GotoGame"}));
        EXPECT_EQ(rating.SessionCount, 1);
        // Goes back home so that the next round enters the placement state afresh, which the
        // counts of two opens and two exits confirm.
        machine.Transition(&toHome);
        Frames(2);
    }
    EXPECT_EQ(popup.opens, 2);
    EXPECT_EQ(popup.exits, 2);
}

TEST_F(PlacementScheduler, TheBackKeyClosesThePlacementsPopup) {
    Only({&rating});
    state.Show(5, Source::LevelCompleteClose, R::Home);
    Frames(3);
    // The close event is not raised by the test; this call alone has to end the wait. Home was the
    // reason given to Show, so the main menu follows.
    state.BackButtonClosePlacement(R::FullScreenPlacement);
    Frames(2);
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"GotoMainMenu"}));
}

TEST_F(PlacementScheduler, AnAdBeforeThePopupIsWaitedForAndARefusedAdEndsAtOnce) {
    interstitial.due = true;
    interstitial.answers = true;
    Only({});
    state.Show(9, Source::LevelCompleteClose, R::Home);
    Frames(3);
    // Stops the test on failure, because the listener used below is set only once the ad has been
    // asked for and accepted.
    ASSERT_EQ(interstitial.shows, (std::vector<std::string>{"inter_level_complete_close"}));
    EXPECT_TRUE(listener.calls.empty());
    // Ends the ad the way an ad provider would. Until this call the placement waits, even though
    // frames go on.
    interstitial.listener->AdHidden(&interstitial, true, "inter_level_complete_close");
    Frames(2);
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"GotoMainMenu"}));
}

TEST_F(PlacementScheduler, AfterALongPauseTheAppOpenAdIsTriedAndARefusalKeepsItDue) {
    interstitial.due = true;
    // With this flag set, the ad turn goes to the app open ad. Its refusal does not fall back to
    // the interstitial, leaves the flag set for a later try, and still sends the player on.
    canResumeApp.Value = true;
    Only({});
    state.Show(9, Source::LevelCompleteClose, R::Home);
    Frames(3);
    EXPECT_EQ(appOpen.shows, 1);
    EXPECT_TRUE(interstitial.shows.empty());
    EXPECT_TRUE(canResumeApp.Value);
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"GotoMainMenu"}));
}

TEST_F(PlacementScheduler, AResumedLevelMakesTheInterstitialDueFirst) {
    Only({});
    state.Show(9, Source::LevelResume, R::Game);
    // The call is made within Show, for a resumed level only; the level start below leaves the
    // count at 1.
    EXPECT_EQ(interstitial.TemperCalls(), 1);
    state.Show(9, Source::LevelStart, R::Game);
    EXPECT_EQ(interstitial.TemperCalls(), 1);
}

TEST_F(PlacementScheduler, TheChallengeInvitationNeverAppearsOnTheFirstLookOfADay) {
    Only({&invitation});
    gameLevel.Value = 31; // level 30 won
    EXPECT_EQ(Choose(31, Source::LevelCompleteClose, R::Game), "none");
    // The first look of a day only stores the day, 1 for 1 January, and declines. The second look
    // finds the same day stored and may offer the invitation.
    EXPECT_EQ(lastShown.Value, 1);
    EXPECT_EQ(Choose(31, Source::LevelCompleteClose, R::Game), "DailyChallengeInvitation");
    // One day of 86400 seconds later the stored day no longer matches, so the pair of answers
    // repeats.
    now += 86400;
    EXPECT_EQ(Choose(31, Source::LevelCompleteClose, R::Game), "none");
    EXPECT_EQ(Choose(31, Source::LevelCompleteClose, R::Game), "DailyChallengeInvitation");
}

// Reports the current zone as completed whatever the map holds, so no map data has to be set up.
class CompletedZone : public QM::Meta::WorldMapData {
public:
    bool IsCurrentZoneCompleted() const override { return true; }
};

TEST_F(PlacementScheduler, TheChallengeInvitationIsNotOfferedOnceTheCurrentZoneIsCompleted) {
    CompletedZone zone;
    invitation.WorldMapData = &zone;
    Only({&invitation});
    gameLevel.Value = 31;
    EXPECT_EQ(Choose(31, Source::LevelCompleteClose, R::Game), "none");
    // The first look would be declined on any new day. This second one would bring the invitation
    // if the zone were still open, so it is the check that proves the rule.
    EXPECT_EQ(Choose(31, Source::LevelCompleteClose, R::Game), "none");
}

TEST(DailyChallengeFullScreenPlacement, IsOfferedAtTheMilestonesAndEveryFifthLevelBeyondSixty) {
    std::vector<int> levels;
    // 30 and 50 are single milestones. After 60 each multiple of five counts, starting with 65; 55
    // and 60 themselves do not.
    for (int won = 1; won <= 80; ++won) {
        if (DailyChallengeFullScreenPlacement::IsTriggerLevel(won)) {
            levels.push_back(won);
        }
    }
    EXPECT_EQ(levels, (std::vector<int>{30, 50, 65, 70, 75, 80}));
}

} // namespace
