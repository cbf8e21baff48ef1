/*
 * Plays the end of a level and checks how merged tiles turn into event rewards: what is credited,
 * which steps are won, what is paid and what is stored. A test sets the level's counters and
 * starts TryGiveReward as a routine; Drive then steps the frames and closes the popups, while
 * tests that hold the popup step by hand to look at the moment it is open. Video offers go to a
 * scripted ad that the test finishes itself. The steps take 10, 20 and 30 tiles, so they are
 * reached at running totals of 10, 30 and 60.
 */
#include "tests/live/LiveOpsFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "live/liveops/LiveOpsPages.h"
#include "live/liveops/LiveOpsViews.h"

#include <gmock/gmock.h>

namespace {

// A rewarded ad the test answers: it keeps the listener and the descriptor of the last show.
class ScriptedAd : public Keel::Ads::RewardedAd {
public:
    Keel::Ads::IFullScreenAd* listener = nullptr;
    Keel::Ads::AdReward last;
    bool available = true;
    using Keel::Ads::RewardedAd::Show;
    bool Show(const Keel::Ads::AdReward& reward, Keel::Ads::IFullScreenAd* l) override {
        last = reward;
        // A refused show keeps no listener, so a test can tell from the pointer whether an ad is
        // waiting for its answer.
        listener = available ? l : nullptr;
        return available;
    }
    void Finish(bool watched) {
        auto* l = listener;
        // Cleared before the call, so a listener that shows another ad from AdHidden keeps its new
        // registration. Finish has to follow a successful Show, since it calls the listener
        // directly.
        listener = nullptr;
        l->AdHidden(this, watched, last.AdPlacement);
    }
};

// The level-complete page's reward handler and popup over a running frame loop; every popup is collected as soon
// as it shows, unless the test holds it.
class EventRewardBar : public LiveOpsFixture {
protected:
    void SetUp() override {
        LiveOpsFixture::SetUp();
        AddEvent({"Monthly", 1, 5, 2026, 20.0, false, false, false});
        calendar.Initialize();
        First()->SetFlag(First()->baseConfig->inviteKey);
        scene = rt.CreateScene("Scene");
        Engine::Object* page = scene->CreateChild("Page");
        // The page stays off while the handler is wired, so the activation further down finds the
        // calendar, the ad and the popup in place.
        page->SetActive(false);
        handler = page->AddComponent<QM::LiveOps::EventRewardHandler>();
        handler->LiveOps = &calendar;
        handler->SkipWaits = true;
        handler->IAPEvent = &iapShow;
        handler->RewardedAd = &ad;
        Engine::Object* doubleButton = page->CreateChild("Double");
        handler->doubleTileBtnObject = doubleButton;
        handler->doubleTileBtn = doubleButton->AddComponent<Engine::Button>();
        Engine::Object* popupObject = scene->CreateChild("Popup");
        popup = popupObject->AddComponent<QM::LiveOps::EventRewardCollectionView>();
        popup->LiveOps = &calendar;
        popup->RewardHandler = &rewards;
        popup->RewardedAd = &ad;
        Engine::Object* doubleReward = popupObject->CreateChild("DoubleReward");
        popup->doubleRewardObject = doubleReward;
        popup->rewardText = popupObject->CreateChild("Amount")->AddComponent<Engine::Text>();
        popupObject->SetActive(false);
        handler->eventRewardCollection = popup;
        page->SetActive(true);
        iapShow.Subscribe(Keel::Events::GameEventHandler::From(this, 1, [this] { ++packOffers; }));
        rt.Step(0.02f);
    }

    // A fresh level end: counters, stocks and the page as a new level-complete screen has them.
    void ResetTest() {
        auto& c = Counters();
        for (auto* v : {&c.collectedRewardIndex, &c.uiCurrentCollected, &c.inLevelTilesCollected, &c.levelStartTiles,
                        &c.totalTilesCollected}) {
            v->SetValue(0);
        }
        coins.SetValue(0);
        magnet.SetValue(0);
        packOffers = 0;
        doubleTiles.SetValue(false);
        // The page is cycled last, so the handler comes back on counters that are already zero.
        NewScreen();
    }
    void NewScreen() {
        handler->GetObject()->SetActive(false);
        handler->GetObject()->SetActive(true);
    }

    // Plays the level end with `tiles` merged this level, collecting each popup; answers the popups shown.
    int LevelEnd(int tiles, int levelStart = 0) {
        // Both counters must be set before the routine starts, as the credit is worked out from
        // them.
        Counters().levelStartTiles.SetValue(levelStart);
        Counters().inLevelTilesCollected.SetValue(tiles);
        return Run(handler->TryGiveReward());
    }
    int Run(Engine::Routine routine) {
        // Hosted on the persistent object and not on the page, which a level without tiles
        // switches off.
        auto h = rt.Routines().Start(std::move(routine), rt.PersistentHost());
        return Drive([&] { return h.IsRunning(); });
    }
    // Steps frames while `running` holds, for at most 2000 x 0.05 = 100 seconds of game time.
    // Popups are counted by their change from closed to open, so one that stays open over several
    // frames counts once. Running into the limit fails the check at the end.
    template <typename F> int Drive(F running) {
        int shown = 0;
        bool wasOpen = false;
        for (int i = 0; i < 2000 && running(); ++i) {
            rt.Step(0.05f);
            if (popup->IsOpen() && !wasOpen) {
                ++shown;
                if (!holdPopup) {
                    popup->ClosePanel();
                }
            }
            // Read after the close, so a popup shut in this frame and shown again in the next
            // counts as a second one.
            wasOpen = popup->IsOpen();
        }
        EXPECT_FALSE(running());
        return shown;
    }

    Engine::Runtime rt;
    Engine::Object* scene = nullptr;
    QM::LiveOps::EventRewardHandler* handler = nullptr;
    QM::LiveOps::EventRewardCollectionView* popup = nullptr;
    Keel::Events::GameEvent iapShow;
    ScriptedAd ad;
    int packOffers = 0;
    bool holdPopup = false;
};

TEST_F(EventRewardBar, StepLoopOnTenTwentyThirty) {
    struct Case {
        const char* name;
        int tiles;
        bool booster;
        int popups, index, ui, total, coins, magnets, offers;
    } cases[] = {
        {"35 tiles win two steps and stop 5 into the third", 35, false, 2, 2, 5, 35, 50, 2, 1},
        {"9 tiles win nothing", 9, false, 0, 0, 9, 9, 0, 0, 0},
        {"60 tiles win every step", 60, false, 3, 3, 0, 60, 125, 2, 1},
        {"the double-tiles booster credits 24 for 12", 12, true, 1, 1, 14, 24, 50, 0, 0},
    };
    // With 35 tiles, 10 and 20 go to two steps and 5 remain. With the booster 12 count as 24, and
    // 24 - 10 leaves 14 towards the next 20. The 60-tile case adds the third step's 75 coins to
    // the first one's 50.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetTest();
        doubleTiles.SetValue(c.booster);
        EXPECT_EQ(LevelEnd(c.tiles), c.popups);
        EXPECT_EQ(Counters().collectedRewardIndex.GetValue(), c.index);
        EXPECT_EQ(Stored("Event_Monthly_COLLECTED_REWARD_INDEX_0"), c.index);
        // After the third step there is no next one to fill, so the bar's count is not checked.
        if (c.index < 3) {
            EXPECT_EQ(Counters().uiCurrentCollected.GetValue(), c.ui);
        }
        EXPECT_EQ(Stored("Event_Monthly_TOTAL_TILES_0"), c.total);
        EXPECT_EQ(coins.GetValue(), c.coins);
        EXPECT_EQ(magnet.GetValue(), c.magnets);
        EXPECT_EQ(packOffers, c.offers);
        EXPECT_EQ(First()->HasCompletedEvent(), c.index == 3);
    }
}

TEST_F(EventRewardBar, TheDoubleTilesVideoCreditsTheLevelsTilesOnceMore) {
    EXPECT_EQ(LevelEnd(12), 1);
    ASSERT_TRUE(handler->doubleTileBtnObject->ActiveSelf());
    // Before the click the first step is won and 2 of the next 20 are filled. The watched video
    // adds the 12 once more: 24 in total and 14 of 20, still short of the second step.
    handler->doubleTileBtn->Click();
    ASSERT_NE(ad.listener, nullptr);
    EXPECT_EQ(ad.last.RewardName, "live_ops_tile_multiplier");
    EXPECT_EQ(ad.last.RewardType, "collection");
    EXPECT_EQ(ad.last.RewardAmount, 2);
    ASSERT_NE(ad.listener, nullptr);
    ad.Finish(true);
    // The test holds no routine handle for the work that follows the ad, so the handler's own flag
    // tells when it is done.
    Drive([&] { return handler->DoubleRunning(); });
    EXPECT_EQ(Counters().inLevelTilesCollected.GetValue(), 24);
    EXPECT_EQ(Stored("Event_Monthly_TOTAL_TILES_0"), 24);
    EXPECT_EQ(Counters().collectedRewardIndex.GetValue(), 1);
    EXPECT_EQ(Counters().uiCurrentCollected.GetValue(), 14);
    EXPECT_FALSE(handler->doubleTileBtnObject->ActiveSelf());
}

TEST_F(EventRewardBar, AVideoNotWatchedOrNotAvailableChangesNothing) {
    LevelEnd(12);
    handler->doubleTileBtn->Click();
    ASSERT_NE(ad.listener, nullptr);
    ad.Finish(false);
    rt.Step(0.05f);
    // Now the show itself is refused and no answer ever comes; the 12 has to survive both ways of
    // getting no reward.
    ad.available = false;
    handler->doubleTileBtn->Click();
    rt.Step(0.05f);
    EXPECT_EQ(Counters().inLevelTilesCollected.GetValue(), 12);
    EXPECT_EQ(Stored("Event_Monthly_TOTAL_TILES_0"), 12);
}

TEST_F(EventRewardBar, FiftyCoinsDoubledByTheVideoMakeAHundredAndTheTableStays) {
    // With the popup held, Drive could run to its limit and fail, so the loops here step by hand.
    holdPopup = true;
    // Ten tiles meet the first step exactly and leave nothing for the second.
    Counters().inLevelTilesCollected.SetValue(10);
    auto h = rt.Routines().Start(handler->TryGiveReward(), rt.PersistentHost());
    for (int i = 0; i < 100 && !popup->IsOpen(); ++i)
        rt.Step(0.05f);
    ASSERT_TRUE(popup->IsOpen());
    EXPECT_EQ(coins.GetValue(), 50) << "the step is paid when the popup shows";
    EXPECT_EQ(Stored("Event_Monthly_COLLECTED_REWARD_INDEX_0"), 1) << "and marked won with it";
    EXPECT_TRUE(popup->doubleRewardObject->ActiveSelf());
    popup->OnDoubleButtonPressed();
    ASSERT_NE(ad.listener, nullptr);
    EXPECT_EQ(ad.last.RewardAmount, 50);
    ad.Finish(true);
    // The test doesn't close the popup: once the video was watched, the routine has to finish
    // without further help.
    for (int i = 0; i < 100 && h.IsRunning(); ++i)
        rt.Step(0.05f);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(coins.GetValue(), 100);
    EXPECT_EQ(popup->rewardText->GetText(), "X100");
    // The doubled amount must stay with this popup; written back to the ladder, it would raise the
    // reward for later wins.
    EXPECT_EQ(ladder.rewardsList[0].Reward.Amount, 50);
}

TEST_F(EventRewardBar, AKillOnTheLevelCompleteScreenLosesNoTilesAndPaysNoStepTwice) {
    holdPopup = true;
    Counters().levelStartTiles.SetValue(5);
    Counters().inLevelTilesCollected.SetValue(27);
    // The 5 from before the level and the 27 from it make 32, stored by the panel event before the
    // reward routine has been started.
    levelCompletePanel.Invoke();
    EXPECT_EQ(Stored("Event_Monthly_TOTAL_TILES_0"), 32) << "credited before any step runs";
    auto h = rt.Routines().Start(handler->TryGiveReward(), rt.PersistentHost());
    for (int i = 0; i < 100 && !popup->IsOpen(); ++i)
        rt.Step(0.05f);
    ASSERT_TRUE(popup->IsOpen());
    // The game is killed here: what the store holds is what the next run starts from.
    const int coinsStored = Stored("Coins");
    const int indexStored = Stored("Event_Monthly_COLLECTED_REWARD_INDEX_0");
    EXPECT_EQ(coinsStored, 50);
    EXPECT_EQ(indexStored, 1);
    h.Stop();
    popup->ClosePanel();
    NewScreen();
    // Next run: the next level starts from the stored total and wins the second step, not the first again.
    Counters().collectedRewardIndex.Refresh();
    // The level start is taken from the credited total, so the 27 tiles of the interrupted level
    // now count as tiles from before.
    calendar.LevelStarted();
    EXPECT_EQ(Counters().levelStartTiles.GetValue(), 32);
    holdPopup = false;
    // 32 + 3 = 35 is past the 30 that the second step needs, and with the index at 1 the run
    // begins there: two magnets are paid and the coins stay at 50.
    EXPECT_EQ(LevelEnd(3, 32), 1);
    EXPECT_EQ(coins.GetValue(), 50);
    EXPECT_EQ(magnet.GetValue(), 2);
    EXPECT_EQ(Counters().collectedRewardIndex.GetValue(), 2);
}

TEST_F(EventRewardBar, ALevelWithoutEventTilesCreditsNothing) {
    Engine::Object* page = handler->GetObject();
    // Gives the handler the page it has to switch off when the level brought no tiles.
    handler->pageObject = page;
    EXPECT_EQ(LevelEnd(0), 0);
    EXPECT_FALSE(page->ActiveSelf());
    EXPECT_EQ(Stored("Event_Monthly_TOTAL_TILES_0"), 0);
}

TEST_F(EventRewardBar, TheCompactBarNeverPassesTheStepAndOpensTheListOrTheInvite) {
    Engine::Object* barObject = scene->CreateChild("Bar");
    auto* bar = barObject->AddComponent<QM::LiveOps::CollectTileSmallRewardBar>();
    bar->LiveOps = &calendar;
    bar->targetText = barObject->CreateChild("Count")->AddComponent<Engine::Text>();
    rt.Step(0.02f);
    // From 28, a first step of 30 leaves room for two more; five calls would make 33, so three of
    // them must have no effect.
    ladder.rewardsList[0].TilesCollected = 30;
    Counters().uiCurrentCollected.SetValue(28);
    for (int i = 0; i < 5; ++i)
        bar->AddToCurrentTile();
    EXPECT_EQ(Counters().uiCurrentCollected.GetValue(), 30);
    EXPECT_EQ(bar->targetText->GetText(), "30/30");
    int invites = 0, lists = 0;
    inviteShow.Subscribe(Keel::Events::GameEventHandler::From(this, 3, [&] { ++invites; }));
    rewardShow.Subscribe(Keel::Events::GameEventHandler::From(this, 4, [&] { ++lists; }));
    // Two presses have to open one invite and one list; the totals do not say which came first.
    Counters().uiCurrentCollected.SetValue(1);
    bar->OpenRewardPanel();
    Counters().uiCurrentCollected.SetValue(2);
    bar->OpenRewardPanel();
    EXPECT_EQ(invites, 1);
    EXPECT_EQ(lists, 1);
}

} // namespace
