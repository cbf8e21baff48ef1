/*
 * Checks how the design CSV is turned into tables and how levels are then looked up in them. The
 * tests go from single cells, through sections and their [KEY] and [END] lines, to the rules for
 * levels beyond the last row. Each reader test loads text into its own DesignTables and reads the
 * filled collections, so no rows carry over from one test to another.
 */
#include "gameplay/design/MetaData.h"
#include "engine/Log.h"
#include "engine/scene/Resources.h"
#include "gameplay/design/WorldMapData.h"

#include "DesignTables.h"

#include <gtest/gtest.h>

using namespace QM::Meta;

namespace {

using Tables = DesignTables;

// The key line has trailing commas, as a spreadsheet export leaves them. The second row puts a
// dash, an empty cell and 3.9 where integers are expected.
constexpr const char* kLevels = "[LEVEL_DIFFICULTY],,,\n"
                                "Level,CheckPoint,AlgoMin,AlgoMax,LayMin,LayMax,Diff,Local,Layout\n"
                                "1,1,1,2,1,1,1.5,1,layout001\n"
                                "2,1,-,,3.9,1,2,2,layout002\n"
                                "[END]\n";

} // namespace

TEST(MetaDataCells, IntegerFloatAndBoolRules) {
    struct Case {
        const char* cell;
        // Empty and dash cells mean zero, fractions are cut off and not rounded (12.7 gives 12),
        // and spaces around the number are ignored. Text that is no number throws.
        int value;
    } ints[] = {{"", 0}, {"-", 0}, {"3.9", 3}, {"12.7", 12}, {" 42 ", 42}, {"-5", -5}, {"+7", 7}};
    for (const auto& c : ints) {
        SCOPED_TRACE(c.cell);
        EXPECT_EQ(Utilities::ToInt(c.cell), c.value);
    }
    EXPECT_THROW(Utilities::ToInt("abc"), std::invalid_argument);
    EXPECT_FLOAT_EQ(Utilities::ToFloat("0.25"), 0.25f);
    EXPECT_FLOAT_EQ(Utilities::ToFloat("-"), 0.0f);
    // Only the exact upper-case word is true; "True" and "1" both read as false.
    EXPECT_TRUE(Utilities::ToBool("TRUE"));
    EXPECT_FALSE(Utilities::ToBool("True"));
    EXPECT_FALSE(Utilities::ToBool("1"));
    // Unknown names do not throw but fall back to a fixed value, so a misspelt cell passes
    // silently.
    EXPECT_EQ(Utilities::ParseDailyChallenge("Spiral"), DailyChallengeGameType::Invalid);
    EXPECT_EQ(Utilities::GetMissionType("Nope"), MissionType::UsePowerups);
    EXPECT_EQ(Utilities::GetPowerupType("Nope"), PowerUpType::Undo);
}

TEST(MetaDataReader, KeysWithTrailingCellsAreRecognisedButNotWithTrailingSpaces) {
    Tables t;
    t.meta.LoadDataUsingCSV(kLevels);
    ASSERT_EQ(t.levels.Count(), 2u);
    EXPECT_EQ(t.levels[1].AlgoDifficultyMin, 0);
    EXPECT_EQ(t.levels[1].LayoutDifficultyMin, 3);
    EXPECT_EQ(t.levels[0].LayoutId, "layout001");

    Tables spaced;
    // The space after the bracket makes the key unknown, so its rows are passed over without an
    // entry in the table.
    spaced.meta.LoadDataUsingCSV("[LEVEL_DIFFICULTY] \nh\n1,1,1,2,1,1,1.5,1,layout001\n[END]\n");
    EXPECT_EQ(spaced.levels.Count(), 0u);
}

TEST(MetaDataReader, ABlankLineAfterAnEndLosesTheNextSectionAndAnEndHeaderEndsASectionEmpty) {
    Tables t;
    // After the blank line is taken for a key, reading resumes behind the next [END], so the coin
    // section is seen again. There [END] stands where the header should be; it must close the
    // section, or the world map would be swallowed in turn.
    std::string text = std::string(kLevels) + "\n[TILE_UNLOCK_DATA]\nh\n5,50,1,100\n[END]\n[COIN_TILES]\n[END]\n"
                                              "[WORLD_MAP_DATA]\nh\nMeadow,Meadow,1,20\n[END]\n";
    t.meta.LoadDataUsingCSV(text);
    EXPECT_EQ(t.unlocks.Count(), 0u) << "the blank line became a key and swallowed the section";
    EXPECT_EQ(t.coins.Count(), 0u);
    ASSERT_EQ(t.map.Zones.size(), 1u);
    EXPECT_EQ(t.map.Zones[0].EndLevel, 20);
}

TEST(MetaDataReader, MalformedRowsAreLoggedWithSectionAndLineAndSkipped) {
    Tables t;
    Engine::LogCapture log;
    t.meta.LoadDataUsingCSV(
        "[LEVEL_DIFFICULTY]\nh\n1,1,1,2,1,1,1.5,1,layout001\n2,x,1\n3,1,1,2,1,1,1.5,3,layout003\n[END]\n");
    EXPECT_EQ(t.levels.Count(), 2u);
    EXPECT_EQ(t.meta.RejectedRows(), 1);
    EXPECT_TRUE(log.Contains("[LEVEL_DIFFICULTY] line 4: row skipped"));
}

TEST(MetaDataReader, RowKindsOfTheOtherSections) {
    Tables t;
    t.meta.LoadDataUsingCSV(
        "[COIN_TILES]\nh\n5,0\n9,2:50;3:25\n[END]\n"
        "[DAILY_MISSIONS]\nh\n1,CompleteLevels,3,-,0,UsePowerups,2,Shuffle,1,CollectTiles,9,-,2\n[END]\n"
        "[DAILY_CHALLENGE_CALENDAR]\nh\n1,layout010,Spiral,TRUE,120,30,True,FALSE,FALSE,50,,0,0,3,FALSE,0\n"
        "1,layout010,Spiral,TRUE,120,30,True,FALSE,FALSE,50,,0,0,3,FALSE,0\n[END]\n"
        "[LEVEL_CASCADE_DATA]\nh\n10,layout003,2,x,-1,0\n20,layout003,2,x,layout004-1b,3\n30,layout003,2,x,layout005,"
        "3\n[END]\n"
        "[EVENT_BIG_REWARD]\nh\n1,Coin,50,10,10,1\n2,Magnet,1,15,25,0\n[END]\n");
    const auto& odds0 = t.coins[5];
    ASSERT_EQ(odds0.size(), 1u);
    EXPECT_EQ(odds0[0].Count, 0);
    const auto& odds = t.coins[9];
    ASSERT_EQ(odds.size(), 2u);
    EXPECT_FLOAT_EQ(odds[0].Probability, 0.5f);
    // Probabilities are stored as running sums: 2:50 and 3:25 become 0.5 and 0.5 + 0.25 = 0.75.
    EXPECT_FLOAT_EQ(odds[1].Probability, 0.75f);
    EXPECT_EQ(odds[1].Count, 3);

    ASSERT_EQ(t.meta.DailyMissionList.size(), 1u);
    const auto& day = t.meta.DailyMissionList[0].MissionDataList;
    EXPECT_EQ(day[0].Reward, 10);
    EXPECT_EQ(day[1].Reward, 25);
    EXPECT_EQ(day[2].Reward, 50);
    EXPECT_EQ(day[1].PowerupType, PowerUpType::Shuffle);
    // The row has a dash where a tile type would stand, so only the range 0 to 7 can be checked.
    EXPECT_GE(day[2].TileType, 0);
    EXPECT_LT(day[2].TileType, 8);
    EXPECT_EQ(day[2].TileType, day[2]._activeTileId);
    EXPECT_EQ(t.missions.Count(), 3u);

    ASSERT_EQ(t.calendar.Count(), 1u) << "an equal calendar row is refused";
    EXPECT_EQ(t.calendar[0].GameMode, DailyChallengeGameType::Invalid);
    EXPECT_TRUE(t.calendar[0].HasTimer);
    EXPECT_FALSE(t.calendar[0].InfiniteUndo);

    // A dash-one anywhere in the second layout cell means there is no second layout: layout004-1b
    // gives a total of 1, layout005 gives 2.
    EXPECT_EQ(t.cascades.Find(10)->TotalCascades, 1);
    EXPECT_EQ(t.cascades.Find(20)->TotalCascades, 1) << "merely containing -1 counts";
    EXPECT_EQ(t.cascades.Find(30)->TotalCascades, 2);

    ASSERT_EQ(t.big.rewardsList.size(), 2u);
    EXPECT_EQ(t.big.rewardsList[0].Reward.RewardType, &t.coin);
    EXPECT_TRUE(t.big.rewardsList[0].HasRV);
    EXPECT_FALSE(t.big.rewardsList[1].HasRV) << "HasRV follows the has-video cell";
    EXPECT_EQ(t.big.rewardsList[1].TotalTilesCollected, 25);
}

TEST(MetaDataLookups, RepeatRuleAndClampedPositions) {
    // Up to the maximum a level keeps its own key. Beyond it, the key is 100 - 20 + level % 20:
    // 119 gives 80 + 19 = 99, and 120 gives 80 + 0.
    EXPECT_EQ(RepeatKey(100, 100, 20), 100);
    EXPECT_EQ(RepeatKey(101, 100, 20), 81);
    EXPECT_EQ(RepeatKey(119, 100, 20), 99);
    EXPECT_EQ(RepeatKey(120, 100, 20), 80);
    EXPECT_EQ(RepeatKey(121, 100, 20), 81);
    EXPECT_EQ(RepeatKey(250, 100, 0), 250) << "R of 0 maps a level to itself";

    Tables t;
    EXPECT_EQ(t.levels.GetLevelDifficultyDataForLevel(1), nullptr);
    EXPECT_EQ(t.unlocks.GetTileUnlockDataForLevel(3), nullptr);
    t.meta.LoadDataUsingCSV(kLevels);
    t.levels.MaxLevelAvailable = 2;
    t.levels.LastLevelsToRepeat = 0;
    EXPECT_EQ(t.levels.GetLevelDifficultyDataForLevel(9)->Level, 2) << "clamped to the last row";
    EXPECT_EQ(t.levels.GetLevelDifficultyDataForLevel(-3)->Level, 1);

    for (int i = 0; i < 30; ++i)
        t.unlocks.list.push_back(TileUnlockData{false, false, {i, 0.0f}, 0});
    // Unlike the level table, which clamps to its last row, a position past the end here goes back
    // to the first row.
    EXPECT_EQ(t.unlocks.GetTileUnlockDataForLevel(30)->UnlockInfo.Level, 0);
    EXPECT_EQ(t.unlocks.GetTileUnlockDataForLevel(-1)->UnlockInfo.Level, 0);

    t.cascades.MaxLevelAvailable = 100;
    t.cascades.LastLevelsToRepeat = 20;
    EXPECT_EQ(t.cascades.GetCascadeKeyForLevel(120), 80);
    t.enableCascade.Value = 0;
    EXPECT_EQ(t.cascades.GetCascadeKeyForLevel(12), -1);

    AlgoDifficultyData algo;
    algo.SetHardDepthProbability = 0.2f;
    algo.SetMediumDepthProbability = 0.3f;
    EXPECT_EQ(algo.DepthFor(0.1f, 3), DepthDifficulty::Hard);
    // A roll of 0.1 is below the hard share of 0.2, but hard needs three depth groups, so with two
    // it becomes medium. Medium reaches up to the sum 0.2 + 0.3, which is why 0.45 is medium and
    // 0.6 easy.
    EXPECT_EQ(algo.DepthFor(0.1f, 2), DepthDifficulty::Medium);
    EXPECT_EQ(algo.DepthFor(0.45f, 3), DepthDifficulty::Medium);
    EXPECT_EQ(algo.DepthFor(0.6f, 3), DepthDifficulty::Easy);
}
