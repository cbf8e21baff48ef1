/*
 * Checks the tray view inside a running level: the extra eighth slot, the slide on and off screen,
 * the red alert and the lift for a banner. The fixture starts a level through the harness and
 * hands out the tray's view. Presses on the extra slot go through the UI input, and their effect
 * is read from TrayLimit, which is 7 without that slot and 8 with it. The level number against the
 * unlock level decides whether a press is refused, free or paid for with a video. Flags that a
 * level reads at its start have to be set before Start.
 */
#include "states/LevelHarness.h"

#include "analytics/AnalyticsSystem.h"
#include "gameplay/tiles/Tile.h"
#include "gameplay/tiles/TileList.h"
#include "gameplay/tray/TileTray.h"
#include "gameplay/trayview/TileTrayRedBarIndicator.h"
#include "gameplay/trayview/TileTrayView.h"
#include "platform/MemoryPreferenceStore.h"
#include "shell/floaters/GenericFloaterSpawnData.h"

#include "engine/tween/Animator.h"
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

using namespace QM::GamePlay;

namespace {

// A rewarded video that always plays: it remembers the show and lets the test decide how it ends.
class PlayingRewardedAd : public Keel::Ads::RewardedAd {
public:
    int shows = 0;
    std::string placement;
    Keel::Ads::AdReward reward;
    // The ad does not call back by itself; a test ends the show by calling AdHidden on this
    // pointer, which Show sets and this class does not own.
    Keel::Ads::IFullScreenAd* listener = nullptr;
    bool Show(const std::string& p, Keel::Ads::IFullScreenAd* l) override {
        ++shows;
        placement = p;
        listener = l;
        return true;
    }
    // Ends in the other overload, so one request counts as one show whichever of the two is
    // called.
    bool Show(const Keel::Ads::AdReward& r, Keel::Ads::IFullScreenAd* l) override {
        reward = r;
        return Show(r.AdPlacement, l);
    }
};

class TrayView : public ::testing::Test {
protected:
    // Declared before the harness, which is built from it: members are made in this order and
    // destroyed in reverse, so the store outlives the harness.
    Platform::MemoryPreferenceStore store;
    LevelHarness h{store};
    std::vector<QM::UI::GenericFloaterSpawnData> floaters;
    Keel::Events::GameEventHandlerWithParam<QM::UI::GenericFloaterSpawnData> onFloater =
        Keel::Events::GameEventHandlerWithParam<QM::UI::GenericFloaterSpawnData>::From(
            this, 1, [this](const QM::UI::GenericFloaterSpawnData& d) { floaters.push_back(d); });

    void SetUp() override {
        // Level 5 thus lies before the unlock, 8 on it and 9 after it, which picks the path that
        // an extra-slot press takes.
        h.level->ExtraTileUnlockLevel.SetValue(8);
        h.level->ShowGenericFloater.Subscribe(onFloater);
    }
    void TearDown() override { h.level->ShowGenericFloater.Unsubscribe(onFloater); }

    TileTrayView* Start(int level) {
        EXPECT_TRUE(h.StartLevel(level));
        // Gives null when the board uses another kind of view.
        return dynamic_cast<TileTrayView*>(h.board->Tray.GetTileTrayView());
    }
    void PressExtraSlot() {
        ASSERT_TRUE(h.ui.Input().TapObject("Game/TileTrayView/BannerAdjuster/InnerContainer/ExtraSlotButton"));
        h.Step(1);
    }
};

} // namespace

TEST_F(TrayView, BeforeItsUnlockLevelTheExtraSlotOnlySaysWhenItUnlocks) {
    TileTrayView* view = Start(5);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(h.board->TrayLimit.GetValue(), 7);
    PressExtraSlot();
    ASSERT_EQ(floaters.size(), 1u);
    EXPECT_EQ(floaters[0].Message, "Unlocks At Level 8");
    EXPECT_FLOAT_EQ(floaters[0].SpawnPositionY, -700.0f);
    EXPECT_EQ(h.board->TrayLimit.GetValue(), 7);
}

TEST_F(TrayView, OnTheUnlockLevelTheFirstPressGivesTheEighthSlotForFree) {
    TileTrayView* view = Start(8);
    EXPECT_TRUE(view->ExtraSlotAnimator->Enabled());
    PressExtraSlot();
    EXPECT_EQ(h.board->TrayLimit.GetValue(), 8);
    EXPECT_TRUE(view->ExtraSlot->ActiveSelf()) << "the eighth slot shows open";
    EXPECT_FALSE(view->ExtraSlotAdButton->Enabled());
    EXPECT_TRUE(h.level->AnimationSeen.GetValue());
    EXPECT_TRUE(h.level->HasGottenFreeSlot.GetValue());
    EXPECT_EQ(view->ExtraSlotAnimator->CurrentState(), TileTrayView::EXTRASLOTACTIVATE);
    EXPECT_TRUE(floaters.empty());
    // Eight tiles fit before the level is lost.
    EXPECT_TRUE(h.PlayToLoss());
    EXPECT_EQ(h.board->TrayTiles.Count(), 8u);
}

TEST_F(TrayView, OnLaterLevelsTheSlotCostsARewardedVideoAndOnlyAnEarnedOneGivesIt) {
    PlayingRewardedAd ad;
    TileTrayView* view = Start(9);
    // Put in after the level has started and before the press, so that the view shows this ad
    // instead of the one it came with.
    view->RewardedAd = &ad;
    EXPECT_TRUE(h.level->HasUnlockedExtraSlotRV.GetValue());
    PressExtraSlot();
    ASSERT_EQ(ad.shows, 1);
    EXPECT_EQ(ad.placement, h.level->ExtraSlotPlacementKey.GetValue());
    EXPECT_EQ(ad.reward.RewardName, "premium_slot");
    EXPECT_EQ(ad.reward.RewardType, "collection");
    EXPECT_EQ(ad.reward.RewardAmount, 1);
    EXPECT_EQ(h.board->TrayLimit.GetValue(), 7);
    // Only the second argument differs between the two calls: false leaves the limit at 7, true
    // raises it to 8.
    ad.listener->AdHidden(&ad, false, ad.placement);
    EXPECT_EQ(h.board->TrayLimit.GetValue(), 7) << "a video closed early gives nothing";
    ad.listener->AdHidden(&ad, true, ad.placement);
    EXPECT_EQ(h.board->TrayLimit.GetValue(), 8);
    EXPECT_EQ(h.analytics.CountOf("ExtraSlotRVWatched"), 1);
    EXPECT_FALSE(view->ExtraSlotAdButton->Enabled());
}

TEST_F(TrayView, AStandInVideoThatCannotPlayLeavesTheTrayAsItIs) {
    TileTrayView* view = Start(9);
    ASSERT_NE(view->RewardedAd, nullptr);
    PressExtraSlot();
    EXPECT_EQ(h.board->TrayLimit.GetValue(), 7);
    EXPECT_TRUE(view->ExtraSlotAdButton->Enabled());
}

TEST_F(TrayView, AGrantedSlotServesTheNextLevelOnlyAndABoughtOneEveryLevel) {
    // Set before the level starts, since the start uses the grant up: level 10 gets a limit of 8
    // and clears the flag, and level 11 is back at 7. The bought flag set further down keeps
    // working and serves levels 12 and 13 alike.
    h.level->HasSeenExtraSlotRv.SetValue(true);
    TileTrayView* view = Start(10);
    EXPECT_EQ(h.board->TrayLimit.GetValue(), 8);
    EXPECT_FALSE(view->ExtraSlotAdButton->GetObject()->ActiveSelf());
    EXPECT_FALSE(h.level->HasSeenExtraSlotRv.GetValue()) << "the grant is used";
    Start(11);
    EXPECT_EQ(h.board->TrayLimit.GetValue(), 7);

    h.level->HasBoughtExtraSlot.SetValue(true);
    for (int level : {12, 13}) {
        SCOPED_TRACE(level);
        Start(level);
        EXPECT_EQ(h.board->TrayLimit.GetValue(), 8);
    }
}

TEST_F(TrayView, TilesSettleOnTheFirstSlotsHeightAndASlideStartedMidwaySnapsTheOldOne) {
    TileTrayView* view = Start(6);
    h.PlaySome(1);
    ASSERT_EQ(h.board->TrayTiles.Count(), 1u);
    EXPECT_NEAR(h.board->TrayTiles.list[0]->GetObject()->Position().y, view->TrayYForTiles(), 1e-3f);

    Engine::Object* inner = view->InnerContainer;
    view->Hide();
    h.Step(5);
    const float partway = inner->Rect().anchoredPosition.y;
    EXPECT_LT(partway, view->OnScreenY);
    EXPECT_GT(partway, view->OffScreenY);
    view->Show();
    // No step lies between Show and this check, so Show itself puts the cut-off slide at its end
    // before the new one sets out from there.
    EXPECT_FLOAT_EQ(inner->Rect().anchoredPosition.y, view->OffScreenY);
    h.Step(40);
    EXPECT_FLOAT_EQ(inner->Rect().anchoredPosition.y, view->OnScreenY);
}

TEST_F(TrayView, TheRedAlertShowsWhileOneSlotIsFreeAndStopsCleanly) {
    TileTrayView* view = Start(30);
    TileTrayRedBarIndicator* red = view->TileTrayRedBarIndicator;
    EXPECT_FALSE(red->AlertShown());
    red->StopTrayAlert();
    EXPECT_FALSE(red->AlertShown()) << "stopping an alert that never ran does nothing";
    EXPECT_FALSE(red->TileTrayAnimator->Enabled());

    view->StartTrayAlert();
    EXPECT_TRUE(red->AlertShown());
    EXPECT_TRUE(red->TileTrayAnimator->GetBool(TileTrayRedBarIndicator::REDALERT));
    view->StopTrayAlert();
    EXPECT_FALSE(red->AlertShown());
    // The animator outlasts the alert: AlertShown is false at once, but the animator is switched
    // off only after a delay, so one cannot stand for the other.
    EXPECT_TRUE(red->TileTrayAnimator->Enabled());
    h.Step(12);
    EXPECT_FALSE(red->TileTrayAnimator->Enabled()) << "the animator goes off 0.15 s after the stop";
}

TEST_F(TrayView, ABannerLiftsTheTray) {
    // Set before Start, as the lift is checked without any further banner call.
    h.level->BannerStatus.SetValue(true);
    TileTrayView* view = Start(6);
    EXPECT_FLOAT_EQ(view->BannerAdjuster->Rect().anchoredPosition.y, h.level->BannerHeight.GetValue());
    view->OnBannerHidden();
    EXPECT_FLOAT_EQ(view->BannerAdjuster->Rect().anchoredPosition.y, 0.0f);
}

TEST_F(TrayView, ALaterGrantCheckAddsTheSlotButNeverTakesItAway) {
    TileTrayView* view = Start(9);
    EXPECT_EQ(h.board->TrayLimit.GetValue(), 7);
    h.level->HasSeenExtraSlotRv.SetValue(true);
    h.board->Tray.ExtraSlotRvStateCheck();
    EXPECT_EQ(h.board->TrayLimit.GetValue(), 8) << "a grant made while the level was paused applies at once";
    // The second check must leave the limit at 8: it neither adds a ninth slot nor goes back to 7.
    h.board->Tray.ExtraSlotRvStateCheck();
    EXPECT_EQ(h.board->TrayLimit.GetValue(), 8);
    EXPECT_FALSE(view->ExtraSlotAdButton->GetObject()->ActiveSelf());
}
