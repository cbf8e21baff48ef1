/*
 * Checks what the player sees and what is saved after a won level: the continue label, the strip
 * of five levels, the star banner and the star-chest credit. The fixture cases set variables on
 * the shared rig, open the popup, advance time in fixed steps and read objects by path; the others
 * call static helpers or a single component. Data is arranged before opening because set-up
 * already reads it: carried stars, for instance, are credited there.
 */
#include "tests/gameplay/levelend/LevelEndRig.h"

#include "engine/tween/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gameplay/levelend/LevelCompleteBanner.h"
#include "gameplay/levelend/LevelCompleteButtons.h"
#include "gameplay/levelend/LevelCompleteView.h"
#include "gameplay/levelend/ZoneCompletionProgress.h"

#include <gmock/gmock.h>

namespace {

using LevelEndTest::Rig;
using QM::GamePlay::ContinueButton;
using QM::GamePlay::LevelCompleteView;

TEST(LevelCompleteView, ContinueLabelAndCloseFollowTheLevelToPlayNext) {
    struct Case {
        int won;
        const char* label;
        UICloseReasons reason;
    };
    // Winning 5 or 10 ends a group of five and closes with Home; 4, 7 and 1 close with Game.
    // Winning 4 makes 5 the next level, which gets the hard-level markup.
    const Case cases[] = {
        {5, "Continue", UICloseReasons::Home},
        {4, "Continue<size=35><color=#A56302>\nHARD LEVEL</color></size>", UICloseReasons::Game},
        {7, "Continue", UICloseReasons::Game},
        {10, "Continue", UICloseReasons::Home},
        {1, "Continue", UICloseReasons::Game},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.won);
        EXPECT_EQ(ContinueButton::Label(c.won + 1, false), c.label);
        EXPECT_EQ(LevelCompleteView::ContinueReason(c.won + 1), c.reason);
    }
    EXPECT_EQ(ContinueButton::Label(8, true), "Level 8");
}

TEST(ZoneCompletionProgress, StripShowsTheGroupOfTheLevelJustWon) {
    // The first argument is the next level, so the group is found from one less. Here 7 was won,
    // (7 - 1) / 5 = 1 full group lies before it, and the strip starts at 1 * 5 + 1 = 6.
    EXPECT_EQ(QM::GamePlay::ZoneCompletionProgress::FirstLevelOfStrip(8, 5), 6);  // won 7
    // The edge of a group: 11 already belongs to the next five, yet the strip must still start at
    // 6.
    EXPECT_EQ(QM::GamePlay::ZoneCompletionProgress::FirstLevelOfStrip(11, 5), 6); // won 10
    EXPECT_EQ(QM::GamePlay::ZoneCompletionProgress::FirstLevelOfStrip(2, 5), 1);  // won 1
    EXPECT_EQ(QM::GamePlay::ZoneCompletionProgress::FirstLevelOfStrip(6, 5), 1);  // won 5
}

class LevelComplete : public Rig {
protected:
    // The level variable holds the next level by the time the popup opens, so a win of 7 is stored
    // as 8. A failed ASSERT_NE leaves just this helper, and the calling test goes on.
    void OpenAfterWinning(int won, int starsEarned) {
        gameLevel.Value = won + 1;
        starsAttained.Value = starsEarned;
        ASSERT_NE(Open(complete), nullptr);
    }
    std::vector<std::string> StripNumbers() const {
        std::vector<std::string> numbers;
        for (int i = 0; i < 5; ++i) {
            numbers.push_back(Obj(("MainPanel/PlantPanel/Strip/Slot" + std::to_string(i) + "/Number").c_str())
                                  ->GetComponent<Engine::Text>()
                                  ->GetText());
        }
        return numbers;
    }
    // Slots lie 142 units apart in the cases below: -251 is slot 1, -109 is slot 2 and 175 is slot
    // 4.
    float PlantX() const { return Obj("MainPanel/PlantPanel/Strip/Plant")->Rect().anchoredPosition.x; }
};

TEST_F(LevelComplete, WinningLevelSevenTicksSixAndSevenAndThePlantHopsOntoEight) {
    OpenAfterWinning(7, 3);
    EXPECT_THAT(StripNumbers(), ::testing::ElementsAre("6", "7", "8", "9", "10"));
    // Level 7 is second in 6 to 10, so the plant starts on slot 1 and later hops one slot.
    EXPECT_FLOAT_EQ(PlantX(), -251.0f);
    Step(0.02f);
    const bool ticks[] = {true, true, false, false, false};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Obj(("MainPanel/PlantPanel/Strip/Tick" + std::to_string(i)).c_str())->ActiveSelf(), ticks[i]);
        EXPECT_EQ(Obj(("MainPanel/PlantPanel/Strip/Slot" + std::to_string(i) + "/Number").c_str())->ActiveSelf(),
                  !ticks[i]);
    }
    Step(1.5f);
    EXPECT_FLOAT_EQ(PlantX(), -251.0f); // waits for the stars
    Step(2.0f);
    EXPECT_NEAR(PlantX(), -109.0f, 0.5f);
    EXPECT_LT(Find<Engine::Text>("MainPanel/PlantPanel/Strip/Slot2/Number")->Alpha(), 0.05f);
    EXPECT_TRUE(Obj("MainPanel/PlantPanel/Strip/GiftBox")->ActiveSelf());
}

TEST_F(LevelComplete, WinningLevelTenKeepsEveryTickAndThePlantHopsOntoTheGiftBox) {
    OpenAfterWinning(10, 2);
    EXPECT_THAT(StripNumbers(), ::testing::ElementsAre("6", "7", "8", "9", "10"));
    // Level 10 fills the last slot, -251 + 3 * 142 = 175. The strip has no slot for level 11, so
    // the hop goes past it to the gift box at 357, which is hidden by then.
    EXPECT_FLOAT_EQ(PlantX(), 175.0f);
    Step(3.5f);
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(Obj(("MainPanel/PlantPanel/Strip/Tick" + std::to_string(i)).c_str())->ActiveSelf());
    }
    EXPECT_NEAR(PlantX(), 357.0f, 0.5f);
    EXPECT_FALSE(Obj("MainPanel/PlantPanel/Strip/GiftBox")->ActiveSelf());
}

TEST_F(LevelComplete, BannerShowsTheStarsOneByOneThenTheLevelAndTheStarCreditFollow) {
    track.thresholds = {30, 80};
    // 28 stars plus 3 new ones make 31, one above the first threshold. The count stops at 30 and
    // the extra star waits in the credit variable.
    starCount.SetValue(28);
    OpenAfterWinning(7, 3);
    EXPECT_EQ(Find<Engine::Text>("MainPanel/LevelNumber")->GetText(), "Level 7");
    EXPECT_EQ(Find<Engine::Text>("MainPanel/Affirmation")->GetText(), "Well done!");
    // This check and the next one bracket the banner's appearance between 0.45 s and 0.55 s after
    // Execute starts.
    Step(0.45f);
    EXPECT_FALSE(Obj("Banner")->ActiveSelf());
    Step(0.1f);
    EXPECT_TRUE(Obj("Banner")->ActiveSelf());
    // Drop-in (0.5 s), then a star every 0.48 s.
    Step(0.5f + 0.35f);
    EXPECT_TRUE(Obj("Banner/Star0")->ActiveSelf());
    EXPECT_FALSE(Obj("Banner/Star1")->ActiveSelf());
    EXPECT_TRUE(show.IsRunning());
    EXPECT_TRUE(chestReasons.empty());
    Step(1.2f);
    EXPECT_TRUE(Obj("Banner/Star2")->ActiveSelf());
    // The last star raised the next step: 3 new stars reach the first chest (30), one star carries over.
    EXPECT_EQ(chestReasons, (std::vector<int>{4}));
    EXPECT_EQ(starCount.GetValue(), 30);
    EXPECT_EQ(credit.GetValue(), 1);
    EXPECT_EQ(Find<Engine::Text>("MainPanel/StarChest/StarsText")->GetText(), "30 / 30");
    EXPECT_GT(Find<Engine::Text>("MainPanel/Affirmation")->Alpha(), 0.9f);
    Step(0.5f);
    EXPECT_FALSE(show.IsRunning());
    Find<Engine::Button>("MainPanel/Footer/ContinueButton")->Click();
    EXPECT_EQ(reasons, (std::vector<UICloseReasons>{UICloseReasons::Game}));
}

TEST_F(LevelComplete, ReplayingWithNoMoreStarsCreditsNothingAndCarriedStarsAreAddedNextTime) {
    track.thresholds = {30, 80};
    // The saved best for level 6 is 3 stars, so a replay with 2 improves nothing. The carried
    // stars do not depend on that: 10 + 2 = 12 is reached while opening and must not change
    // afterwards.
    played.AddLevel(6, 3);
    starCount.SetValue(10);
    credit.SetValue(2);
    OpenAfterWinning(6, 2);
    // Set-up adds the carried stars.
    EXPECT_EQ(starCount.GetValue(), 12);
    EXPECT_EQ(credit.GetValue(), 0);
    EXPECT_EQ(Find<Engine::Text>("MainPanel/StarChest/StarsText")->GetText(), "12 / 30");
    Step(3.0f);
    EXPECT_EQ(starCount.GetValue(), 12);
    EXPECT_TRUE(chestReasons.empty());
}

TEST_F(LevelComplete, StarCountOnALaterStepIsShownWithinThatStep) {
    track.thresholds = {30, 80};
    // Index 1 is the step from 30 to 80. One new star gives 42, shown as 42 - 30 = 12 of 80 - 30 =
    // 50.
    starIndex.SetValue(1);
    starCount.SetValue(41);
    OpenAfterWinning(12, 1);
    Step(3.0f);
    EXPECT_EQ(starCount.GetValue(), 42);
    EXPECT_EQ(Find<Engine::Text>("MainPanel/StarChest/StarsText")->GetText(), "12 / 50");
}

TEST_F(LevelComplete, AMissingTrackStepShowsTheFallbackCountAndChangesNothing) {
    starIndex.SetValue(3); // past the end of the track
    // Reading index 3 of a one-entry track throws in the rig's Track. The popup has to survive
    // that and leave the 3 new stars out of the count.
    track.thresholds = {30};
    starCount.SetValue(5);
    OpenAfterWinning(2, 3);
    EXPECT_EQ(Find<Engine::Text>("MainPanel/StarChest/StarsText")->GetText(), "0 / 30");
    Step(3.0f);
    EXPECT_EQ(starCount.GetValue(), 5);
    EXPECT_EQ(Find<Engine::Text>("MainPanel/StarChest/StarsText")->GetText(), "0 / 30");
    // The best-stars record does not depend on the chest track.
    EXPECT_EQ(stars.GetValue(), R"({"List":[{"LevelNumber":2,"StarsAttainedCount":3}]})");
}

TEST_F(LevelComplete, WithNoChestTrackTheWinIsStillRecordedAsTheLevelsBest) {
    track.thresholds.clear(); // every step read throws, like the game's empty track
    OpenAfterWinning(1, 3);
    Step(3.0f);
    EXPECT_EQ(stars.GetValue(), R"({"List":[{"LevelNumber":1,"StarsAttainedCount":3}]})");
    // Reading the store by key shows that the record reached storage and is not just held in the
    // variable.
    EXPECT_EQ(store.GetString("RigLevelStars", ""), stars.GetValue());
}

TEST_F(LevelComplete, OnlyContinueShowsUntilTheJigsawMayShowHere) {
    OpenAfterWinning(4, 1);
    Step(0.1f);
    EXPECT_FALSE(Obj("MainPanel/Footer/HomeButton")->ActiveSelf());
    EXPECT_FALSE(Obj("MainPanel/Footer/JigsawButton")->ActiveSelf());
    // With both neighbours hidden the continue button sits at x = 0. The later check makes sure
    // the jigsaw button does not turn up once the sequence has run.
    EXPECT_FLOAT_EQ(Obj("MainPanel/Footer/ContinueButton")->Rect().anchoredPosition.x, 0.0f);
    Step(3.0f);
    EXPECT_FALSE(Obj("MainPanel/Footer/JigsawButton")->ActiveSelf());
    Find<Engine::Button>("MainPanel/Footer/ContinueButton")->Click();
    EXPECT_EQ(reasons, (std::vector<UICloseReasons>{UICloseReasons::Game}));
}

TEST(LevelCompleteStarProgress, RevealStartsOnceAndNoStarsMoveOnAtOnce) {
    Engine::Runtime rt;
    Engine::Object* scene = rt.CreateScene("S");
    Engine::Object* banner = scene->CreateChild("Banner");
    auto* progress = banner->AddComponent<QM::GamePlay::LevelCompleteStarProgress>();
    Keel::Variables::Int stars;
    Keel::Events::GameEvent raised, next;
    int raises = 0, nexts = 0;
    raised.Subscribe(Keel::Events::GameEventHandler::From(&raises, 1, [&] { ++raises; }));
    next.Subscribe(Keel::Events::GameEventHandler::From(&nexts, 1, [&] { ++nexts; }));
    progress->StarsAttained = &stars;
    progress->EventRaiser = &raised;
    progress->NextEaseInEvent = &next;
    stars.Value = 2;
    // The second call comes while the first reveal is under way and must be ignored: two stars
    // give 2 raises, not 4, and a single next event. The 120 steps cover 1.2 s.
    progress->OnBannerDisplayStars();
    progress->OnBannerDisplayStars();
    for (int i = 0; i < 120; ++i)
        rt.Step(0.01f);
    EXPECT_EQ(raises, 2);
    EXPECT_EQ(nexts, 1);

    auto* none = scene->CreateChild("Other")->AddComponent<QM::GamePlay::LevelCompleteStarProgress>();
    stars.Value = 0;
    none->StarsAttained = &stars;
    none->NextEaseInEvent = &next;
    // With zero stars the next event is raised inside the call, so no step is needed before the
    // check.
    none->OnBannerDisplayStars();
    EXPECT_EQ(nexts, 2);
}

} // namespace
