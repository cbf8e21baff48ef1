/*
 * Checks the star bar of a level and the stored record of best stars, both without a running game.
 * The bar tests choose a level number and a tile count, call Reset so that the bar is sized from
 * them, and then feed it merged tiles and slices of time. Reset therefore has to follow a change
 * of level, board or difficulty before the new numbers count. The record tests work on a JSON text
 * held in a string variable and look at which wins add stars and what is written back. They share
 * the static DBManager, so they reset it on entry and again before their local store goes away.
 */
#include "core/variables/DBManager.h"
#include "gameplay/design/DesignRecords.h"
#include "gameplay/stars/LevelProgressImplementation.h"
#include "gameplay/stars/LevelsPlayedData.h"
#include "gameplay/states/LevelCascadeInfo.h"
#include "platform/MemoryPreferenceStore.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace QM::GamePlay;

namespace {

// A level of a fixed number of tile entries, cascade or not.
class FixedBoards : public LevelCascadeInfo {
public:
    int32_t Tiles = 60;
    bool Cascade = false;
    bool IsCascadeLevel(int32_t) const override { return Cascade; }
    int32_t GetTotalTilesFromLevel(int32_t) override { return Tiles; }
};

// Holds the variables, difficulty rows and board that the meter reaches by pointer. The meter is
// the last member, so it is destroyed first, while what it points to still exists.
class Meter : public ::testing::Test {
protected:
    void SetUp() override {
        meter.LevelProgress = &progress;
        meter.StarsAttained = &stars;
        meter.GameLevel = &level;
        meter.TotalMergeMargin = &margin;
        meter.StarProgressFillPerSecond = &perSecond;
        meter.LevelDifficultyData = &rows;
        meter.LevelCascadeInfo = &boards;
        rows.MaxLevelAvailable = 10;
        // Rows are pushed for levels 1 to 10 in order, so the row of level n sits at index n - 1.
        // Difficulty 0 is the baseline against which the stretched drain is measured.
        for (int i = 1; i <= 10; ++i) {
            QM::Meta::LevelDifficultyData row;
            row.Level = i;
            row.LevelDifficulty = 0.0f;
            rows.list.push_back(row);
        }
    }

    // The bar is filled per tile and a set is three tiles, so one merge is three calls and raises
    // the bar by three equal shares.
    void Merge(int sets = 1) {
        for (int i = 0; i < 3 * sets; ++i) {
            meter.FillProgressBar();
        }
    }

    Keel::Variables::Float progress, margin, perSecond;
    Keel::Variables::Int stars, level;
    QM::Meta::LevelDifficultyDataList rows;
    FixedBoards boards;
    LevelProgressImplementation meter;
};

} // namespace

// 60 tiles are 20 sets, and a margin of 60 percent of them gives 12 merges to a full bar.
TEST_F(Meter, SixtyTilesOnLevelSevenFillInTwelveMergesAndDrainOneMergeInNineSeconds) {
    level.Value = 7;
    meter.Reset();
    EXPECT_EQ(meter.TotalMergesToWin(), 12);
    EXPECT_FLOAT_EQ(margin.Value, 60.0f);
    Merge();
    EXPECT_NEAR(progress.Value, 1.0f / 12.0f, 1e-6f);
    // 90 steps of 0.1 s make the nine seconds. Repeated float subtraction may leave a tiny
    // remainder, hence the tolerance; the step after the loop must then clamp to exactly zero and
    // end the depletion.
    for (int i = 0; i < 90; ++i) {
        meter.Update(0.1f);
    }
    EXPECT_NEAR(progress.Value, 0.0f, 1e-5f) << "one merge's share drains in 9 s";
    meter.Update(0.1f);
    EXPECT_FLOAT_EQ(progress.Value, 0.0f);
    EXPECT_FALSE(meter.IsDepleting());
}

TEST_F(Meter, TheDrainIsStretchedByTheDesignedDifficultyAndCascadesNeedMoreSets) {
    level.Value = 3;
    // Index 2 is the row of level 3. Difficulty 5 doubles the nine seconds that a merge's share
    // lasts at difficulty 0 to 18.
    rows.list[2].LevelDifficulty = 5.0f;
    meter.Reset();
    EXPECT_FLOAT_EQ(meter.DefillRate(), 18.0f);
    // 120 tiles are 40 sets, and the cascade margin of 75 percent makes that 30 merges. The second
    // Reset is what takes the new board into account.
    boards.Cascade = true;
    boards.Tiles = 120;
    meter.Reset();
    EXPECT_FLOAT_EQ(margin.Value, 75.0f);
    EXPECT_EQ(meter.TotalMergesToWin(), 30);
}

TEST_F(Meter, StarsComeAtTheThresholdsSeveralAtOnceAndStayWhenTheBarDrains) {
    level.Value = 7;
    boards.Tiles = 15; // 5 sets: 3 merges fill the bar
    meter.Reset();
    ASSERT_EQ(meter.TotalMergesToWin(), 3);
    // A merge is worth a third of this bar, so the first one reaches 0.33 and passes the 0.3
    // threshold, and the second reaches 0.67 and passes 0.6.
    Merge();
    EXPECT_EQ(stars.Value, 1);
    Merge();
    EXPECT_EQ(stars.Value, 2);
    // 20 seconds outlast the two merges' share, which at nine seconds a merge is gone after 18.
    for (int i = 0; i < 200; ++i) {
        meter.Update(0.1f);
    }
    EXPECT_FLOAT_EQ(progress.Value, 0.0f);
    EXPECT_EQ(stars.Value, 2) << "stars once earned stay";

    boards.Tiles = 3; // one merge fills the bar: a third per tile
    meter.Reset();
    // Starting at 0.28 with no stars puts the bar just under the first threshold, so a single tile
    // worth 0.33 lands at about 0.61, beyond both.
    meter.SetLevelProgress(0.28f, 0);
    meter.FillProgressBar();
    EXPECT_NEAR(progress.Value, 0.28f + 1.0f / 3.0f, 1e-6f);
    EXPECT_EQ(stars.Value, 2) << "one tile that carries the bar past 0.3 and 0.6 gives two stars at once";
}

TEST_F(Meter, ABarPastFullEarnsTheThirdStarAndTheNextTileSetsItToFull) {
    level.Value = 7;
    meter.Reset();
    // With 12 merges a tile is worth 1/36, about 0.028, so the bar goes from 0.98 to roughly
    // 1.008. The overshoot is left standing until the following tile.
    meter.SetLevelProgress(0.98f, 2);
    meter.FillProgressBar();
    EXPECT_GT(progress.Value, 1.0f);
    EXPECT_EQ(stars.Value, 3);
    meter.FillProgressBar();
    EXPECT_FLOAT_EQ(progress.Value, 1.0f);
}

TEST_F(Meter, ABoardTooSmallToSizeTheBarStillFillsWithOneMerge) {
    level.Value = 7;
    // Three tiles are one set, and 60 percent of one set is less than a whole merge. The count has
    // to come out as 1, since a zero there would make the fill per merge infinite.
    boards.Tiles = 3;
    meter.Reset();
    EXPECT_EQ(meter.TotalMergesToWin(), 1);
    EXPECT_TRUE(std::isfinite(meter.FillRate()));
    Merge();
    EXPECT_EQ(stars.Value, 3);
}

TEST(BestStars, OnlyStarsBeyondTheBestAreCreditedAndLevelsAreFoundByNumber) {
    Keel::Variables::DBManager::Reset();
    Platform::MemoryPreferenceStore store;
    Keel::Variables::DBManager::SetStore(&store);
    Keel::Variables::DBString text;
    text.Key = "LevelStarData";
    LevelsPlayedData best;
    best.LevelStarData = &text;
    text.Value = R"({"List":[{"LevelNumber":5,"StarsAttainedCount":3},{"LevelNumber":7,"StarsAttainedCount":1}]})";
    best.Load();

    EXPECT_FALSE(best.CanGiveStars(5, 2));
    EXPECT_TRUE(best.CanGiveStars(7, 3));
    // The credit is the gain over the stored best: 3 now less 1 before gives 2.
    EXPECT_EQ(best.GetDeltaStarsCount(7, 3), 2);
    best.AddLevel(7, 3);
    // A worse result on level 5 must leave its 3 stars alone, as the text compared below shows.
    best.AddLevel(5, 1);
    EXPECT_TRUE(best.CanGiveStars(6, 1)) << "a level with no entry can always be credited";
    EXPECT_EQ(best.GetDeltaStarsCount(6, 2), 2);
    best.AddLevel(6, 2);
    // Level 7 is raised in its place and level 6 goes to the end, so entries stay in the order
    // they were first recorded, not sorted by number.
    EXPECT_EQ(text.Value,
              R"({"List":[{"LevelNumber":5,"StarsAttainedCount":3},{"LevelNumber":7,"StarsAttainedCount":3},)"
              R"({"LevelNumber":6,"StarsAttainedCount":2}]})");
    EXPECT_EQ(store.GetString("LevelStarData", ""), text.Value);

    text.Value = "garbage";
    best.Load();
    EXPECT_TRUE(best.CanGiveStars(5, 1)) << "a damaged record reads as empty";
    Keel::Variables::DBManager::Reset();
}

// A server copy restored after the record was read replaces its text: the next win extends the restored history
// instead of writing the list read before the restore over it.
TEST(BestStars, ARestoredTextIsReadAgainBeforeTheNextWinIsRecorded) {
    Keel::Variables::DBManager::Reset();
    Platform::MemoryPreferenceStore store;
    Keel::Variables::DBManager::SetStore(&store);
    Keel::Variables::DBString text;
    text.Key = "LevelStarData";
    LevelsPlayedData best;
    best.LevelStarData = &text;
    best.Load();
    EXPECT_TRUE(best.CanGiveStars(1, 1));

    // No Load follows this change. The queries below must notice the new text themselves, though
    // an empty record was already read.
    text.SetValue(R"({"List":[{"LevelNumber":1,"StarsAttainedCount":3},{"LevelNumber":2,"StarsAttainedCount":1}]})");
    EXPECT_FALSE(best.CanGiveStars(1, 3)) << "the restored best of level 1 counts";
    EXPECT_EQ(best.GetDeltaStarsCount(2, 3), 2);
    best.AddLevel(3, 2);
    EXPECT_EQ(text.GetValue(), R"({"List":[{"LevelNumber":1,"StarsAttainedCount":3},)"
                               R"({"LevelNumber":2,"StarsAttainedCount":1},{"LevelNumber":3,"StarsAttainedCount":2}]})");
    Keel::Variables::DBManager::Reset();
}
