/*
 * Checks the chest data without building a view: how the star track extends its authored steps,
 * how sprites are chosen for a chest, and how standalone chests are read and drawn. Track.Init
 * builds a working list from the authored steps and sets the current index from the star total, so
 * both must be supplied first. Reading beyond that list lengthens it. The sprite tests use such a
 * track to turn an index into a chest type.
 */
#include "core/variables/Variables.h"
#include "engine/Log.h"
#include "meta/starchest/ChestSpriteSet.h"
#include "meta/starchest/StarChestStandaloneData.h"
#include "meta/starchest/StarChestTrack.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using QM::Chest::ChestType;
using QM::Chest::StarChestTrack;

// Builds authored steps whose coin reward grows by 10 per step, so 30, 60, 90 pay 10, 20, 30. The
// second step is Rare and the others Common, which the sprite test relies on.
nlohmann::json Steps(std::initializer_list<int> thresholds) {
    nlohmann::json steps = nlohmann::json::array();
    int i = 0;
    for (int stars : thresholds) {
        steps.push_back({{"StarsRequired", stars},
                         {"ChestType", i == 1 ? "Rare" : "Common"},
                         {"Rewards", {{{"Type", "Coin"}, {"Amount", 10 * (i + 1)}}}}});
        ++i;
    }
    return {{"BaseStarChestData", steps}};
}

// Owns the two variables next to the track that points at them, so they stay valid as long as it
// does.
struct Track {
    Keel::Variables::Int total, index;
    StarChestTrack track;
    explicit Track(std::initializer_list<int> thresholds, int stars) {
        track.Configure(Steps(thresholds));
        track.TotalStarsCount = &total;
        track.StarChestIndex = &index;
        // Set before Init, which uses the total to decide how far to extend and which step is
        // current.
        total.Value = stars;
        track.Init();
    }
    std::vector<int> Thresholds() const {
        std::vector<int> out;
        for (const auto& step : track.SelectedStarChestData) out.push_back(step.StarsRequired);
        return out;
    }
    // Which authored step a working step shares its rewards with.
    int AuthoredOf(size_t i) const {
        // The first match wins, and -1 means that the rewards belong to no authored step.
        for (size_t k = 0; k < track.BaseStarChestData.size(); ++k) {
            if (track.BaseStarChestData[k].ChestRewards == track.SelectedStarChestData[i].ChestRewards) return int(k);
        }
        return -1;
    }
};

TEST(StarChestTrack, InitExtendsPastTheTotalAndAddsTwoStepsThenFindsTheCurrentStep) {
    // Added steps are 100 stars apart. For 30, 60, 90 with a total of 95, the step at 190 passes
    // the total, then two more follow at 290 and 390. Rewards restart at authored step 0 for the
    // catching up and again for the final two, giving 0, 0, 1. A threshold met exactly counts as
    // filled, so a total of 30 makes step 1 current.
    struct Case {
        std::initializer_list<int> authored;
        int total;
        std::vector<int> thresholds;
        std::vector<int> rewardsOf;
        int index;
    } cases[] = {
        {{30, 60, 90}, 95, {30, 60, 90, 190, 290, 390}, {0, 1, 2, 0, 0, 1}, 3},
        {{30, 60}, 30, {30, 60, 160, 260}, {0, 1, 0, 1}, 1},
        {{30, 60}, 0, {30, 60, 160, 260}, {0, 1, 0, 1}, 0},
        {{30}, 250, {30, 130, 230, 330, 430, 530}, {0, 0, 0, 0, 0, 0}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        Track t(c.authored, c.total);
        EXPECT_EQ(t.Thresholds(), c.thresholds);
        for (size_t i = 0; i < c.rewardsOf.size(); ++i) EXPECT_EQ(t.AuthoredOf(i), c.rewardsOf[i]) << i;
        EXPECT_EQ(t.index.Value, c.index);
    }
}

TEST(StarChestTrack, RelativeCountsAndReadsPastTheEndExtendTheTrackInsteadOfFailing) {
    Track t({30, 60, 90}, 40);
    // The first step has no predecessor, so its counts are measured from zero. Step 1 runs from 30
    // to 60, which makes it 30 stars long with 10 attained at a total of 40.
    EXPECT_EQ(t.track.GetRelativeRequiredStars(0), 30);
    EXPECT_EQ(t.track.GetRelativeAttainedStars(0, 17), 17);
    EXPECT_EQ(t.track.GetRelativeRequiredStars(1), 30);
    EXPECT_EQ(t.track.GetRelativeAttainedStars(1, 40), 10);
    const size_t before = t.track.SelectedStarChestData.size();
    // The list holds five steps, ending at 290. Index 6 is the fourth step after the authored 90,
    // hence 90 + 400 = 490, and reading it adds the steps in between.
    EXPECT_EQ(t.track.StarsRequiredAt(static_cast<int>(before) + 1), 90 + 100 * 4);
    EXPECT_EQ(t.track.GetRelativeRequiredStars(static_cast<int>(before) + 1), 100);
    EXPECT_GT(t.track.SelectedStarChestData.size(), before);
    // After a filled last step the step read next exists and starts its reward cycle at authored step 0.
    t.total.Value = t.track.SelectedStarChestData.back().StarsRequired;
    // One past the last index; the read on the next line has to create that step before its
    // rewards can be compared.
    const int next = static_cast<int>(t.track.SelectedStarChestData.size());
    EXPECT_EQ(t.track.GetRelativeRequiredStars(next), 100);
    EXPECT_EQ(t.track.SelectedStarChestData[next].ChestRewards, t.track.BaseStarChestData[0].ChestRewards);
}

TEST(StarChestTrack, AnEmptyAuthoredListIsLoggedAndOneBuiltInStepStandsIn) {
    // Created before the track is configured and initialised, so that messages from both calls are
    // captured.
    Engine::LogCapture log;
    Keel::Variables::Int total, index;
    StarChestTrack track;
    track.SetName("StarChestModuleData");
    track.Configure({{"BaseStarChestData", nlohmann::json::array()}});
    track.TotalStarsCount = &total;
    track.StarChestIndex = &index;
    track.Init();
    EXPECT_TRUE(log.Contains("no steps"));
    ASSERT_EQ(track.BaseStarChestData.size(), 1u);
    // The built-in step plus the two that Init adds.
    EXPECT_EQ(track.SelectedStarChestData.size(), 3u);
    EXPECT_GT(track.StepAt(0).GetTotalRewardsCount(), 0);
}

TEST(ChestSprites, MissingKindsFallBackOnlyForTheClosedPicture) {
    QM::Chest::ChestSpriteSet sprites;
    // Rare is left out on purpose: its closed picture falls back to Common's 11, while its open
    // picture gives no sprite.
    sprites.SpriteInfos = {{ChestType::Common, 11, 12, {}, {}}, {ChestType::Epic, 31, 32, {}, {}}};
    EXPECT_EQ(sprites.GetSprite(ChestType::Epic), 31);
    EXPECT_EQ(sprites.GetSprite(ChestType::Rare), 11);
    EXPECT_EQ(sprites.GetOpenSprite(ChestType::Rare), Engine::NoSprite);
    EXPECT_EQ(sprites.GetOpenSprite(ChestType::Epic), 32);
    // With no track the current chest is the common one.
    EXPECT_EQ(sprites.GetCurrentChestSprite(), 11);

    Track t({30, 60}, 40);
    // Separate from the track's own index, so the test can set values that Init would not produce.
    Keel::Variables::Int current;
    current.Value = 99;
    sprites.ChestData = &t.track;
    sprites.CurrentChestIndex = &current;
    // With Rare present, 21 can come only from a Rare step and no longer from the fallback.
    sprites.SpriteInfos.push_back({ChestType::Rare, 21, 22, {}, {}});
    // The index is clamped to the last step (the rewards of authored step 1, Rare).
    EXPECT_EQ(sprites.GetCurrentChestSprite(), 21);
    current.Value = 0;
    EXPECT_EQ(sprites.GetCurrentChestSprite(), 11);
    current.Value = 1;
    EXPECT_EQ(sprites.GetCurrentChestSprite(), 21);
    EXPECT_EQ(sprites.GetCurrentChestOpenSprite(), 22);
}

TEST(StarChestStandaloneData, KindsPickTheirChestAndZoneChestsAreDrawnAnewEachTime) {
    QM::Chest::StarChestStandaloneData data;
    data.Configure(nlohmann::json::parse(R"({
      "DailyChallengeCopperReward": {"Rewards": [{"Type": "Coin", "Amount": 1}]},
      "DailyChallengeGoldReward": {"Rewards": [{"Type": "Coin", "Amount": 1}, {"Type": "Undo", "Amount": 2}]},
      "DailyLoginSilverChest": {"Rewards": [{"Type": "Magnet", "Amount": 1}, {"Type": "Undo", "Amount": 1},
                                            {"Type": "Bogus", "Amount": 1}]},
      "ZoneChestRewardList": [{"Rewards": [{"Type": "Coin", "Amount": 1}]},
                              {"Rewards": [{"Type": "Coin", "Amount": 2}]},
                              {"Rewards": [{"Type": "Coin", "Amount": 3}]}]})"));
    // Epic reads the gold chest and Common the copper one; Rare has no silver chest configured
    // here and counts 0.
    EXPECT_EQ(data.GetRewardsCount(ChestType::Epic), 2);
    EXPECT_EQ(data.GetRewardsCount(ChestType::Common), 1);
    EXPECT_EQ(data.GetRewardsCount(ChestType::Rare), 0);
    // Two of the three entries count, because the unknown reward type is dropped.
    EXPECT_EQ(data.GetDailyLoginRewardsCount(ChestType::Rare), 2);
    // A fixed seed makes the draws repeatable from run to run.
    data.Seed(7);
    std::set<const QM::Chest::StarChestReward*> drawn;
    // Addresses identify the configured chests, so more than one distinct address in 20 draws
    // shows that the choice is not fixed after the first.
    for (int i = 0; i < 20; ++i) drawn.insert(data.GetZoneChestReward().get());
    EXPECT_GT(drawn.size(), 1u);
}

} // namespace
