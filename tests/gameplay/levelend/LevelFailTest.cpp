/*
 * Checks the popup shown after a lost level: which message it picks, when it offers a revive and
 * how that offer ends. OpenAtLevel sets the level and tile counts and opens the fail state on the
 * shared rig. An offer then drains away into the footer unless a video watched to its end revives
 * the level. Tests act as the video by calling its listener.
 */
#include "tests/gameplay/levelend/LevelEndRig.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gameplay/levelend/ExtraLife.h"
#include "gameplay/levelend/LevelFailParts.h"

namespace {

using LevelEndTest::Rig;

TEST(LevelFailMessage, LineFollowsTheShareOfSetsCollected) {
    struct Case {
        int collected;
        int index;
    };
    // With 30 sets the line changes at 10 and 20, one and two thirds. A boundary count belongs to
    // the higher band, and a full 30 stays at index 2.
    const Case cases[] = {{0, 0}, {9, 0}, {10, 1}, {19, 1}, {20, 2}, {30, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.collected);
        EXPECT_EQ(QM::GamePlay::LevelFailMessage::MessageIndex(30, c.collected, 1, 2), c.index);
    }
}

class LevelFail : public Rig {
protected:
    void OpenAtLevel(int level, int collected, int total = 30) {
        gameLevel.Value = level;
        tilesCollected.Value = collected;
        tilesTotal.Value = total;
        cascade.TotalTilesCount = total;
        ASSERT_NE(Open(fail), nullptr);
        rt.Step(0.01f);
    }
    Engine::Object* Revive() const { return Obj("Panel/ReviveButton"); }
    Engine::Object* Footer() const { return Obj("Panel/Footer"); }
    float Fill() const { return Find<Engine::Image>("Panel/ReviveButton/Drain/Fill")->FillAmount(); }
};

TEST_F(LevelFail, BelowTheReviveLevelTheFooterShowsAtOnceAndTheLossIsReported) {
    // 28 of 30 is far over the 50 percent limit, so the offer is missing because of the level
    // alone: 2 is below 3.
    OpenAtLevel(2, 28);
    EXPECT_FALSE(Revive()->ActiveSelf());
    EXPECT_TRUE(Footer()->ActiveSelf());
    EXPECT_EQ(analytics.CountOf("LogOALevelFail"), 1);
    EXPECT_EQ(analytics.CountOf("LogOALevelStep"), 0);
    EXPECT_EQ(Find<Engine::Text>("Panel/Ribbon/Title")->GetText(), "Level 2");
    EXPECT_EQ(Find<Engine::Text>("Panel/Message")->GetText(), "almost");
}

TEST_F(LevelFail, ExactlyTheThresholdOffersTheReviveWhichDrainsAwayIntoTheFooter) {
    OpenAtLevel(7, 15);
    EXPECT_TRUE(Revive()->ActiveSelf());
    EXPECT_FALSE(Footer()->ActiveSelf());
    EXPECT_EQ(analytics.CountOf("LogOALevelStep"), 1);
    EXPECT_EQ(Find<Engine::Text>("Panel/Message")->GetText(), "moderate");
    // Half is gone 2.5 s after a 0.3 s lead-in, so a full drain takes about 5 s. At 5.4 s the
    // button is still active, and by 5.8 s the footer has replaced it.
    Step(0.3f + 2.5f);
    EXPECT_NEAR(Fill(), 0.5f, 0.03f);
    Step(2.6f);
    EXPECT_TRUE(Revive()->ActiveSelf()); // shrinking
    Step(0.4f);
    EXPECT_FALSE(Revive()->ActiveSelf());
    EXPECT_TRUE(Footer()->ActiveSelf());
    EXPECT_EQ(analytics.CountOf("LogOALevelFail"), 1);
    Find<Engine::Button>("Panel/Footer/RetryButton")->Click();
    Find<Engine::Button>("Panel/Footer/HomeButton")->Click();
    EXPECT_EQ(reasons, (std::vector<UICloseReasons>{UICloseReasons::Game, UICloseReasons::Home}));
}

TEST_F(LevelFail, AVideoClosedEarlyResumesTheDrainAndAWatchedOneRevivesTheLevel) {
    // Opening sets both cascade values to 0, and the revive at the end must bring the 1 back in
    // each.
    currentCascade.Value = 1;
    completedCascade.SetValue(1);
    OpenAtLevel(7, 20);
    EXPECT_EQ(currentCascade.GetValue(), 0);
    EXPECT_EQ(completedCascade.GetValue(), 0);
    Step(1.3f);
    Find<Engine::Button>("Panel/ReviveButton")->Click();
    ASSERT_EQ(video.shows.size(), 1u);
    EXPECT_EQ(video.shows[0].RewardName, "level_revive");
    EXPECT_EQ(video.shows[0].AdPlacement, "rv_level_revive");
    video.listener->AdShown(&video, true, "rv_level_revive");
    // The drain stands still while the video is on screen. An early close reports false, and the
    // drain goes on from this value.
    const float paused = Fill();
    Step(2.0f);
    EXPECT_FLOAT_EQ(Fill(), paused);
    video.listener->AdHidden(&video, false, "rv_level_revive");
    Step(0.5f);
    EXPECT_LT(Fill(), paused);
    Find<Engine::Button>("Panel/ReviveButton")->Click();
    video.listener->AdHidden(&video, true, "rv_level_revive");
    EXPECT_EQ(currentCascade.GetValue(), 1);
    EXPECT_EQ(completedCascade.GetValue(), 1);
    EXPECT_EQ(analytics.CountOf("LevelRevived"), 1);
    EXPECT_EQ(reasons, (std::vector<UICloseReasons>{UICloseReasons::Revive}));
}

TEST_F(LevelFail, NoAdsBoosterHidesBothHeartsAndLittleProgressGetsTheFirstLine) {
    noAds.Value = true;
    OpenAtLevel(4, 9);
    EXPECT_FALSE(Obj("Panel/HeartLeft")->ActiveSelf());
    EXPECT_FALSE(Obj("Panel/HeartRight")->ActiveSelf());
    EXPECT_EQ(Find<Engine::Text>("Panel/Message")->GetText(), "little");
}

} // namespace
