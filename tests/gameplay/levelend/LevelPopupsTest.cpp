/*
 * Checks three popups: the quit warning, the resume dialog and the tile unlock offer. Each view
 * sits on hand-built objects, with its fields wired to local variables and fakes. The quit and
 * tile panels stay inactive until the wiring is done; for the quit view, activation is what
 * refreshes texts and hearts. Tests then press buttons or call the view's handlers and compare
 * what was recorded, such as close reasons, ad requests and close actions.
 */
#include "analytics/AnalyticsSystem.h"
#include "contracts/FullScreenAds.h"
#include "contracts/LiveOpsSystem.h"
#include "contracts/MicroBattlePassConfig.h"
#include "core/events/GameEvent.h"
#include "core/ui/UIViewState.h"
#include "core/variables/DBVariables.h"
#include "gameplay/design/DesignRecords.h"
#include "gameplay/levelend/QuitLevelView.h"
#include "gameplay/levelend/ResumeGameView.h"
#include "gameplay/levelend/TileUnlockPanel.h"
#include "gameplay/levelend/TileUnlockState.h"

#include "engine/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using QM::GamePlay::QuitLevelView;
using UICR = UICloseReasons;

// The two answers are independent, so a test can have an active event that has no tiles in the
// level.
class FakeLiveOps final : public QM::LiveOps::LiveOpsSystem {
public:
    bool active = false;
    bool tiles = false;
    bool IsAnyEventActive() const override { return active; }
    bool HasInLevelTiles() override { return tiles; }
};

// A pass can be running and completed at once, and the quit popup must not warn in that state.
class FakePass final : public QM::LiveOps::MicroBattlePassConfig {
public:
    bool running = false;
    bool completed = false;
    bool IsEventRunning() const override { return running; }
    bool IsEventCompleted() const override { return completed; }
};

// Notes each request as placement|name|type|amount and accepts it without playing anything; the
// test ends the video through listener. The using declaration keeps the base overloads of Show
// reachable, which the override would otherwise hide.
class ScriptedRewardedAd final : public Keel::Ads::RewardedAd {
public:
    using Keel::Ads::RewardedAd::Show;
    bool Show(const Keel::Ads::AdReward& reward, Keel::Ads::IFullScreenAd* l) override {
        shown.push_back(reward.AdPlacement + "|" + reward.RewardName + "|" + reward.RewardType + "|" +
                        std::to_string(reward.RewardAmount));
        listener = l;
        return true;
    }
    std::vector<std::string> shown;
    Keel::Ads::IFullScreenAd* listener = nullptr;
};

// The popup's state as the flow sees it: the close reasons raised.
struct Closes {
    Keel::Events::GameEventWithInt event;
    std::vector<int> reasons;
    // The handler captures this, so a Closes object must stay where it was built. A copied handler
    // would still write into the first object.
    Closes() {
        event.Subscribe(Keel::Events::GameEventHandlerWithParam<int>::From(this, 1,
                                                                          [this](const int& r) { reasons.push_back(r); }));
    }
};

class QuitLevel : public ::testing::Test {
protected:
    Engine::Object* Child(const std::string& name) { return panel->CreateChild(name); }
    Engine::Text* Label(const std::string& name) {
        Engine::Object* o = Child(name);
        o->SetIsRect(true);
        return o->AddComponent<Engine::Text>();
    }
    void SetUp() override {
        scene = runtime.CreateScene("Popups");
        panel = scene->CreateChild("QuitLevelView");
        // Inactive before the component is added, so the view does not refresh while its fields
        // are still unset.
        panel->SetActive(false);
        view = panel->AddComponent<QuitLevelView>();
        state.EventWithCloseReason = &closes.event;
        view->QuitLevelState = &state;
        view->LevelNumberText = Label("LevelNumber");
        view->TitleText = Label("Title");
        view->DescriptionText = Label("Description");
        view->QuitButtonText = Label("QuitLabel");
        // An ordinary quit keeps these two texts. The view replaces them when it warns about lost
        // progress.
        view->TitleText->SetText("QUIT LEVEL?");
        view->QuitButtonText->SetText("QUIT");
        view->HeartObject = Child("Hearts");
        view->EventObject = Child("Event");
        view->FailPlantObject = Child("Plant");
        view->QuitButtonBrokenHeartObject = Child("Broken");
        view->QuitButtonInfiniteHeartObject = Child("Infinite");
        view->LeftHeart = Child("Left");
        view->RightHeart = Child("Right");
        view->GameLevel = &level;
        view->DailyChallengeHasStarted = &challenge;
        view->WasDCStartedFromFSP = &fromFsp;
        view->IsInfiniteLivesBoostActive = &infinite;
        view->NoAdsBoosterActive = &noAds;
        view->CompletedCascadeIndex = &completedCascade;
        view->CurrentCascadeIndex = &currentCascade;
        view->TilesCollected = &tilesCollected;
        view->LiveOpsSystem = &liveOps;
        view->MicroBattlePassConfig = &pass;
        view->AnalyticsSystem = &analytics;
        level.SetValue(7);
    }
    // The refresh comes with the change from inactive to active, so a test that opens the popup
    // again must switch the panel off first.
    void Open() { panel->SetActive(true); }
    bool Shown(const Engine::Object* o) const { return o->ActiveSelf(); }

    Engine::Runtime runtime;
    Engine::Object* scene = nullptr;
    Engine::Object* panel = nullptr;
    QuitLevelView* view = nullptr;
    UIViewState state;
    Closes closes;
    Keel::Variables::Int level, currentCascade, tilesCollected;
    Keel::Variables::DBInt completedCascade;
    Keel::Variables::Bool challenge, fromFsp, infinite, noAds;
    FakeLiveOps liveOps;
    FakePass pass;
    QM::Analytics::AnalyticsSystem analytics;
};

TEST_F(QuitLevel, TheTextsAndHeartsFollowLivesBoostersAndTheMode) {
    // Infinite lives change the text from losing a life to losing progress, hide the hearts and
    // the broken heart, and show the infinite marker. The ads booster hides the side hearts, and a
    // challenge hides the level number. The plant needs a challenge and infinite lives together,
    // as in the last row.
    struct Case {
        const char* name;
        bool challenge, infinite, noAds;
        bool levelShown;
        const char* description;
        bool hearts, sideHearts, broken, infiniteMarker, plant;
    } cases[] = {
        {"a main level", false, false, false, true, QuitLevelView::LoseLifeText, true, true, true, false, false},
        {"infinite lives", false, true, false, true, QuitLevelView::LoseProgressText, false, true, false, true, false},
        {"infinite lives and no ads", false, true, true, true, QuitLevelView::LoseProgressText, false, false, false,
         true, false},
        {"a daily challenge", true, false, false, false, QuitLevelView::LoseLifeText, true, true, true, false, false},
        {"a challenge under infinite lives", true, true, false, false, QuitLevelView::LoseProgressText, false, true,
         false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        panel->SetActive(false);
        challenge.SetValue(c.challenge);
        infinite.SetValue(c.infinite);
        noAds.SetValue(c.noAds);
        Open();
        EXPECT_EQ(Shown(view->LevelNumberText->GetObject()), c.levelShown);
        if (c.levelShown) {
            EXPECT_EQ(view->LevelNumberText->GetText(), "LEVEL 7");
        }
        EXPECT_EQ(view->DescriptionText->GetText(), c.description);
        EXPECT_EQ(Shown(view->HeartObject), c.hearts);
        EXPECT_EQ(Shown(view->LeftHeart), c.sideHearts);
        EXPECT_EQ(Shown(view->QuitButtonBrokenHeartObject), c.broken);
        EXPECT_EQ(Shown(view->QuitButtonInfiniteHeartObject), c.infiniteMarker);
        EXPECT_EQ(Shown(view->FailPlantObject), c.plant);
        // No event or pass is running in these rows, so the title must keep the text from SetUp.
        EXPECT_EQ(view->TitleText->GetText(), "QUIT LEVEL?");
    }
}

TEST_F(QuitLevel, ProgressOfAnEventOrThePassTurnsItIntoARestartWarning) {
    // A warning needs progress at stake outside a challenge: an active event that reports tiles,
    // or a running, uncompleted pass with a tile count above 0. The event path does not look at
    // the count: the first row has 3 collected and no warning, the second has 0 and warns.
    struct Case {
        const char* name;
        bool event, eventTiles, passRunning, passDone;
        int tiles;
        bool challenge;
        bool warning;
    } cases[] = {
        {"an event without tiles yet", true, false, false, false, 3, false, false},
        {"an event with tiles of this level", true, true, false, false, 0, false, true},
        {"a running pass with tiles collected", false, false, true, false, 3, false, true},
        {"a running pass before the first merge", false, false, true, false, 0, false, false},
        {"a completed pass", false, false, true, true, 3, false, false},
        {"never in a daily challenge", true, true, true, false, 3, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        panel->SetActive(false);
        // A warning overwrites both labels. Without this reset, the fourth row could read the
        // restart texts left by the third.
        view->TitleText->SetText("QUIT LEVEL?");
        view->QuitButtonText->SetText("QUIT");
        liveOps.active = c.event;
        liveOps.tiles = c.eventTiles;
        pass.running = c.passRunning;
        pass.completed = c.passDone;
        tilesCollected.SetValue(c.tiles);
        challenge.SetValue(c.challenge);
        Open();
        EXPECT_EQ(view->TitleText->GetText(), c.warning ? "RESTART LEVEL" : "QUIT LEVEL?");
        EXPECT_EQ(view->QuitButtonText->GetText(), c.warning ? "RESTART" : "QUIT");
        // The event object takes the place of the description, so the two are checked as
        // opposites.
        EXPECT_EQ(Shown(view->EventObject), c.warning);
        EXPECT_EQ(Shown(view->DescriptionText->GetObject()), !c.warning);
    }
}

TEST_F(QuitLevel, EachWayOutClosesWithItsReason) {
    Open();
    // The calls run in the order of the reasons compared at the end: back, a main-level quit, then
    // two challenge quits.
    view->BackButtonPressed();
    currentCascade.SetValue(2);
    completedCascade.SetValue(1);
    view->QuitButtonPressed();
    EXPECT_EQ(currentCascade.GetValue(), 0);
    EXPECT_EQ(completedCascade.GetValue(), 0) << "the next attempt starts at the first board";

    challenge.SetValue(true);
    // The flag makes the first challenge quit close with Game and is used up by it. With the flag
    // false, the second quit closes with Home.
    fromFsp.SetValue(true);
    view->QuitButtonPressed();
    EXPECT_FALSE(fromFsp.GetValue()) << "cleared";
    view->QuitButtonPressed();
    EXPECT_EQ(closes.reasons, (std::vector<int>{static_cast<int>(UICR::ResumeGame), static_cast<int>(UICR::Game),
                                                static_cast<int>(UICR::Game), static_cast<int>(UICR::Home)}));
    // Both challenge quits are counted, while the main-level quit before them adds nothing.
    EXPECT_EQ(analytics.CountOf("DailyChallengeAbandoned"), 2);
}

TEST(ResumeGame, HomeClearsTheChallengeBackgroundAndContinueKeepsTheOpeningReason) {
    Engine::Runtime runtime;
    Engine::Object* o = runtime.CreateScene("Popups")->CreateChild("ResumeGameView");
    auto* view = o->AddComponent<QM::GamePlay::ResumeGameView>();
    UIViewState state;
    Closes closes;
    state.EventWithCloseReason = &closes.event;
    Keel::Events::GameEvent removeBg;
    int removed = 0;
    removeBg.Subscribe(Keel::Events::GameEventHandler::From(&removed, 1, [&removed] { ++removed; }));
    view->ResumeGameViewState = &state;
    view->RemoveDailyChallengeBg = &removeBg;
    // Continue closes with the reason stored in the state. Trying two values shows that it is read
    // on each press and not fixed.
    for (UICR opened : {UICR::Game, UICR::ResumeAny}) {
        state.ViewSourceReasonClose = opened;
        view->ContinueGame();
    }
    view->GotoHome();
    // The total of 1 also shows that the two Continue presses did not raise the event.
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(closes.reasons, (std::vector<int>{static_cast<int>(UICR::Game), static_cast<int>(UICR::ResumeAny),
                                                static_cast<int>(UICR::Home)}));
}

class TileUnlock : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Object* scene = runtime.CreateScene("Popups");
        root = scene->CreateChild("TileUnlockView");
        root->SetIsRect(true);
        root->SetActive(false);
        Engine::Object* textObject = root->CreateChild("CoinValue");
        textObject->SetIsRect(true);
        text = textObject->AddComponent<Engine::Text>();
        panel = root->AddComponent<QM::GamePlay::TileUnlockPanel>();
        reveal = root->CreateChild("Reveal")->AddComponent<Engine::Button>();
        cross = root->CreateChild("Cross")->AddComponent<Engine::Button>();
        panel->CoinValueText = text;
        panel->RevealNowButton = reveal;
        panel->CrossButton = cross;
        panel->GameLevel = &level;
        // Level 7 is the next to play, so level 6 was won, and its zero-based row is 7 - 2 = 5. No
        // other row is filled in here, so a lookup that is off by one would miss the 25.
        rows.list.resize(8);
        rows.list[5].CoinValue = 25;
        rows.list[5].UnlockInfo.Progress = 100.0f;
        panel->TileUnlockDataList = &rows;
        placement.SetValue("rv_tile_unlock");
        panel->PlacementKey = &placement;
        panel->RewardedAd = &ad;
        panel->TileUnlockState = &state;
        panel->LastTileUnlockCoinValue = &lastCoinValue;
        // The action just leaves a mark, so tests can count how often the popup was told to close.
        state.ActionOnClose = [this] { actions.push_back("close"); };
        level.SetValue(7);
        root->SetActive(true);
    }
    void Show() {
        // The show sequence is a routine and needs a component to run on, so an empty Probe hosts
        // it. Sixty frames of 1/60 s give it one second. Probe can be declared further down
        // because member function bodies see the whole class.
        host = root->AddComponent<Probe>();
        host->StartRoutine(panel->Show(false));
        for (int i = 0; i < 60; ++i) {
            runtime.Step(1.0f / 60.0f);
        }
    }
    class Probe final : public Engine::Component {};

    Engine::Runtime runtime;
    Engine::Object* root = nullptr;
    Engine::Text* text = nullptr;
    QM::GamePlay::TileUnlockPanel* panel = nullptr;
    Engine::Button* reveal = nullptr;
    Engine::Button* cross = nullptr;
    Probe* host = nullptr;
    Keel::Variables::Int level;
    Keel::Variables::String placement;
    Keel::Variables::DBInt lastCoinValue;
    QM::Meta::TileUnlockDataList rows;
    ScriptedRewardedAd ad;
    QM::GamePlay::TileUnlockState state;
    std::vector<std::string> actions;
};

TEST_F(TileUnlock, TheRowOfTheWonLevelGivesTheBonusTextAndAWatchedVideoTakesTheTile) {
    Show();
    EXPECT_EQ(text->GetText(), "Gives +25 <sprite index=0> bonus");
    reveal->Click();
    // The placement key doubles as the reward name, so it appears twice. The assertion stops the
    // test before listener is used, as it would be null without a request.
    ASSERT_EQ(ad.shown, (std::vector<std::string>{"rv_tile_unlock|rv_tile_unlock|collection|1"}));
    ad.listener->AdHidden(&ad, false, "rv_tile_unlock");
    EXPECT_TRUE(actions.empty()) << "closed early: the popup stays";
    EXPECT_TRUE(reveal->GetObject()->ActiveSelf());
    // The same listener now reports a full view: the 25 of row 5 is stored, both buttons disappear
    // and one close action is recorded.
    ad.listener->AdHidden(&ad, true, "rv_tile_unlock");
    EXPECT_EQ(lastCoinValue.GetValue(), 25);
    EXPECT_FALSE(reveal->GetObject()->ActiveSelf());
    EXPECT_FALSE(cross->GetObject()->ActiveSelf());
    EXPECT_EQ(actions, (std::vector<std::string>{"close"}));
}

TEST_F(TileUnlock, TheCrossHandsOverToTheLevelCompleteViewWithoutTheTile) {
    Show();
    cross->Click();
    EXPECT_EQ(actions, (std::vector<std::string>{"close"}));
    // The stored coin value stays at 0, which sets this way out apart from a watched video.
    EXPECT_EQ(lastCoinValue.GetValue(), 0);
    // Closing the state directly appends a second mark, as it runs the same ActionOnClose that the
    // cross did.
    state.Close();
    EXPECT_EQ(actions.size(), 2u) << "the back key runs the same action";
}

} // namespace
