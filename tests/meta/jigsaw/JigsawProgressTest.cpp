/*
 * Checks the rules behind the jigsaw without a view: saved texts turned into piece lists, the
 * repair of damaged lists, finding and placing pieces, the price and the chance of a tile. Placed
 * and found pieces live in two separate lists, and an id should be in one of them at most; Load
 * restores this before the other calls rely on it. A piece moves from unknown to found to placed,
 * and completing a picture advances the current index and starts the next one with its own placed
 * pieces.
 */
#include "analytics/AnalyticsSystem.h"
#include "core/events/GameEvent.h"
#include "core/variables/DBManager.h"
#include "meta/jigsaw/JigsawProgressData.h"
#include "meta/jigsaw/JigsawPuzzleData.h"
#include "meta/jigsaw/JigsawRules.h"
#include "platform/MemoryPreferenceStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

using QM::Meta::JigsawProgress;
using QM::Meta::JigsawProgressData;
using Ids = std::vector<int32_t>;

// The collection wired over an in-memory store: two pictures with three pieces placed at the start.
class Jigsaw : public ::testing::Test {
protected:
    void SetUp() override {
        Keel::Variables::DBManager::Reset();
        Keel::Variables::DBManager::SetStore(&store);
        placed.Key = "JigsawProgress";
        found.Key = "JigsawRevealed";
        current.Key = "CurrentJigsaw";
        f1.Key = "F1";
        f2.Key = "F2";
        f3.Key = "F3";
        pictures.Configure(nlohmann::json::parse(R"({"JigsawDataList": [{"JigsawTitle": "A", "UnlockPieces": 3},
                                                                        {"JigsawTitle": "B", "UnlockPieces": 3}]})"));
        flags.PieceCollectFTUE = &f1;
        flags.LevelCompleteFTUE = &f2;
        flags.GalleryFTUE = &f3;
        data.JigsawProgressList = &placed;
        data.JigsawRevealed = &found;
        data.PuzzleData = &pictures;
        data.CurrentJigsaw = &current;
        data.FtueData = &flags;
        data.JigsawRevealedEvent = &revealed;
        data.ProgressUpdatedEvent = &updated;
        data.Analytics = &analytics;
        // A fixed seed makes the choice of pieces the same on each run.
        data.Seed(3);
        revealed.Subscribe(Keel::Events::GameEventHandlerWithParam<int>::From(
            this, 1, [this](const int& id) { raised.push_back(id); }));
    }
    void TearDown() override { Keel::Variables::DBManager::Reset(); }
    // Writes the texts alone; the tests call Load afterwards so that the lists in memory and the
    // repairs follow.
    void Saved(const std::string& placedText, const std::string& foundText) {
        placed.SetValue(placedText);
        found.SetValue(foundText);
    }

    Platform::MemoryPreferenceStore store;
    JigsawProgress placed, found;
    Keel::Variables::DBInt current;
    Keel::Variables::DBBool f1, f2, f3;
    QM::Meta::JigsawPuzzleData pictures;
    QM::Meta::JigsawTutorialFlags flags;
    Keel::Events::GameEventWithInt revealed;
    Keel::Events::GameEvent updated;
    QM::Analytics::AnalyticsSystem analytics;
    JigsawProgressData data;
    std::vector<int> raised;
};

TEST_F(Jigsaw, SavedTextsReadAsTheirIdsAndWriteBackJoined) {
    // Empty parts and parts that are no number are skipped, and a repeated id counts once, so
    // 3__5_x_3 gives 3 and 5. 99999999999 does not fit into 32 bits and is dropped, while the 4
    // after it is kept.
    struct Case {
        const char* text;
        Ids ids;
    } cases[] = {{"3_17_5", {3, 17, 5}}, {"3__5_x_3", {3, 5}}, {"", {}}, {"_", {}}, {"99999999999_4", {4}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        placed.Value = c.text;
        placed.LoadJigsawProgress();
        EXPECT_EQ(placed.Pieces, c.ids);
    }
    placed.SpawnPiecesFromList({3, 17, 5});
    EXPECT_EQ(placed.GetValue(), "3_17_5");
    placed.ResetProgress();
    EXPECT_EQ(placed.GetValue(), "");
}

TEST_F(Jigsaw, LoadStartsThePictureWithItsPlacedPiecesOnceAndRepairsDamagedLists) {
    data.Load();
    ASSERT_EQ(placed.Count(), 3);
    EXPECT_EQ(std::set<int32_t>(placed.Pieces.begin(), placed.Pieces.end()).size(), 3u);
    const std::string text = placed.GetValue();
    // A second Load must not place pieces again, so the saved text stays the same.
    data.Load();
    EXPECT_EQ(placed.GetValue(), text);

    // Id 2 is in both lists. The placed list keeps it; the found list drops it and gets a new id
    // instead, so the player still holds two found pieces. The new one goes to the end and may not
    // be 1, 2 or 7.
    Saved("1_2", "2_7");
    data.Load();
    EXPECT_EQ(placed.Pieces, (Ids{1, 2}));
    ASSERT_EQ(found.Count(), 2);
    EXPECT_EQ(found.Pieces[0], 7);
    EXPECT_TRUE(found.Pieces[1] != 1 && found.Pieces[1] != 2 && found.Pieces[1] != 7);
    EXPECT_EQ(found.GetValue(), "7_" + std::to_string(found.Pieces[1]));

    // Twenty placed ids on a picture not yet completed count as damage. The repair leaves 18
    // placed and 2 found, which together are the twenty pieces again.
    Saved("0_1_2_3_4_5_6_7_8_9_10_11_12_13_14_15_16_17_18_19", "");
    data.Load();
    EXPECT_EQ(placed.GetValue(), JigsawProgressData::RepairedPlacedText);
    EXPECT_EQ(found.GetValue(), JigsawProgressData::RepairedFoundText);
    EXPECT_EQ(placed.Count(), 18) << "the lists in memory follow the repaired texts at once";
    EXPECT_EQ(found.Pieces, (Ids{6, 15}));
}

TEST_F(Jigsaw, LoadMarksTheTutorialsDoneForAPlayerPastThem) {
    // Two found pieces are enough, and so are 16 placed ones or a later picture. Fifteen placed
    // with one found is not, although that makes more pieces in total than the first case has.
    struct Case {
        const char* placedText;
        const char* foundText;
        int picture;
        bool done;
    } cases[] = {{"1_2_3", "4_5", 0, true},
                 {"0_1_2_3_4_5_6_7_8_9_10_11_12_13_14", "19", 0, false},
                 {"0_1_2_3_4_5_6_7_8_9_10_11_12_13_14_15", "", 0, true},
                 {"1_2_3", "", 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.placedText);
        // The flags are cleared for each case, since a true left by the case before would hide a
        // missing mark.
        f1.SetValue(false);
        f2.SetValue(false);
        f3.SetValue(false);
        current.SetValue(c.picture);
        Saved(c.placedText, c.foundText);
        data.Load();
        EXPECT_EQ(flags.AllFTUECompleted(), c.done);
        EXPECT_EQ(flags.CanShowJigsawOnLevelComplete(), c.done);
    }
}

TEST_F(Jigsaw, FindingPlacingAndCompletingAPicture) {
    // 17 placed and 3 found use up the twenty pieces, so nothing can be found and no event is
    // raised.
    Saved("0_1_2_3_4_5_6_7_8_9_10_11_12_13_14_15_16", "17_18_19");
    data.Load();
    EXPECT_FALSE(data.AddToJigsawRevealed());
    EXPECT_TRUE(raised.empty());
    EXPECT_EQ(found.Count(), 3);

    Saved("0_1_2", "");
    data.Load();
    ASSERT_TRUE(data.AddToJigsawRevealed());
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(found.Pieces, (Ids{raised[0]}));
    EXPECT_GE(raised[0], 3);
    // The text counts pieces placed by the player: the three given at the start are left out of
    // both numbers, and 20 less 3 is 17. A found piece does not count until it is placed, which
    // then gives 1/17.
    EXPECT_EQ(data.GetProgressString(), "0/17");
    data.AddToJigsawProgress(raised[0]);
    EXPECT_EQ(found.Count(), 0);
    EXPECT_EQ(placed.Count(), 4);
    EXPECT_EQ(data.GetProgressString(), "1/17");

    data.JigsawCompleted();
    EXPECT_EQ(current.GetValue(), 1);
    EXPECT_EQ(placed.Count(), 3) << "the next picture starts with its placed pieces";
    EXPECT_EQ(analytics.Calls().back().method, "LogJigsawCompleted");
    EXPECT_EQ(analytics.Calls().back().args, std::vector<std::string>{"1"});
    data.JigsawCompleted();
    EXPECT_TRUE(data.IsAllJigsawCompleted());
    EXPECT_FALSE(data.CanFindPiece());
    EXPECT_EQ(data.GetProgressString(), "20/17");
    // The index is already 2, the number of pictures, and completing again does not raise it
    // further.
    data.JigsawCompleted();
    EXPECT_EQ(current.GetValue(), 2);
}

TEST(JigsawCost, PriceGrowsWithTheCountWithinItsBoundsLessTheDiscount) {
    // The price is 50 for each piece, held between 50 and 250, and the discount comes after that.
    // A count of 9 would be 450 and stops at 250; 3 pieces at 25 percent off give 112.5, rounded
    // to 113; 100 percent off gives 0, below the lower bound.
    struct Case {
        int count;
        bool discount;
        int percent;
        int price;
    } cases[] = {{0, false, 0, 50}, {1, false, 0, 50}, {3, false, 0, 150}, {3, true, 25, 113},
                 {5, false, 0, 250}, {9, false, 0, 250}, {2, true, 100, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        Keel::Variables::Int count, percent;
        Keel::Variables::Bool discount;
        count.Value = c.count;
        discount.Value = c.discount;
        percent.Value = c.percent;
        QM::Meta::JigsawCostData cost;
        cost.JigsawCollectionCount = &count;
        cost.JigsawDiscountActive = &discount;
        cost.JigsawDiscountValue = &percent;
        EXPECT_EQ(cost.SetPrice(), c.price);
        EXPECT_EQ(cost._jigsawPrice, c.price);
    }
}

TEST_F(Jigsaw, SpawnRuleGivesTheTutorialLevelItsTileAndNoTileWhenNoPieceCanCome) {
    Keel::Variables::Int start, level;
    Keel::Variables::DBInt recent;
    start.Value = 8;
    QM::Meta::JigsawSpawnRule rule;
    rule.StartingJigsawSpawnLevel = &start;
    rule.RecentJigsawSpawnLevel = &recent;
    rule.CurrentLevel = &level;
    rule.PiecelCollectFTUE = &f1;
    rule.Progress = &data;
    rule.JigsawSpawnPercentage = 0;
    rule.Seed(1);
    data.Load();
    // Percentages of 0 and 100 settle the roll whatever the seed. Level 8 with the tutorial open
    // gets its tile even at 0 percent and with 8 already the recent level, while level 7 lies
    // before the start. Later a level that equals the recent one gets none, and otherwise the
    // percentage decides.
    struct Case {
        int level, recent, percent;
        bool tutorialDone, expected;
    } cases[] = {{8, 8, 0, false, true}, {7, 0, 100, false, false}, {9, 9, 100, true, false},
                 {9, 8, 100, true, true}, {9, 8, 0, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level * 100 + c.recent);
        level.Value = c.level;
        recent.Value = c.recent;
        rule.JigsawSpawnPercentage = c.percent;
        f1.SetValue(c.tutorialDone);
        EXPECT_EQ(rule.CanSpawnJigsaw(), c.expected);
    }
    // With two pictures, index 2 lies past the last one. This outweighs even the tutorial level,
    // which gave a tile in the first case.
    current.SetValue(2);
    level.Value = 8;
    f1.SetValue(false);
    EXPECT_FALSE(rule.CanSpawnJigsaw()) << "every picture complete";
}

} // namespace
