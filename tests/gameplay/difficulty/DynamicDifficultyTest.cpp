/*
 * Exercises the difficulty offset that rises on wins and falls on losses, and with it the
 * per-level overrides and the per-level star record. The Offset fixture puts an in-memory store
 * behind DBManager and points the offset at a configuration text and two tile counters, which the
 * tests change directly. A test calls Start first, which sets the text and enables the offset, and
 * then sends level events and reads the result. Tests that change the text later do so without
 * enabling again, so the next event has to work from the new text.
 */
#include "core/variables/DBManager.h"
#include "gameplay/difficulty/DynamicDifficultyConfig.h"
#include "gameplay/difficulty/DynamicDifficultyInt.h"
#include "gameplay/difficulty/LevelConfigOverride.h"
#include "gameplay/difficulty/PerLevelStarData.h"
#include "platform/MemoryPreferenceStore.h"

#include <gtest/gtest.h>

using namespace QM::GamePlay;
using Keel::Variables::DBManager;

namespace {

// An offset over an in-memory store, with its configuration text and the level's tile counters.
class Offset : public ::testing::Test {
protected:
    void SetUp() override {
        DBManager::Reset();
        DBManager::SetStore(&store);
        config.DynamicDifficultyConfigJson = &json;
        dd.SetName("DynamicDifficultyInt");
        dd.Key = "dd";
        dd.DynamicDifficultyConfig = &config;
        dd.TilesTotal = &total;
        dd.TilesCollected = &collected;
        total.Value = 300;
    }
    // DBManager is static and was handed a pointer to this fixture's store, so it is reset before
    // the store is destroyed with the fixture.
    void TearDown() override { DBManager::Reset(); }

    // An empty text gives the built-in defaults that the tests rely on: a range of -2 to 3, one up
    // for a win and one down for a loss that counts.
    void Start(const std::string& text) {
        json.Value = text;
        dd.OnEnable();
    }

    Platform::MemoryPreferenceStore store;
    Keel::Variables::String json;
    Keel::Variables::Int total, collected;
    DynamicDifficultyConfig config;
    DynamicDifficultyInt dd;
};

} // namespace

TEST_F(Offset, WinsRiseToTheMaximumALossWithTilesLeftFallsAndARevivesTakesItBack) {
    Start("");
    const int expected[] = {1, 2, 3, 3};
    for (int e : expected) {
        dd.LevelComplete();
        EXPECT_EQ(dd.GetIntValue(), e);
    }
    // 200 of 300 tiles are left, far above the threshold, so the loss counts and takes 3 down to
    // 2.
    collected.Value = 100;
    dd.LevelFail();
    EXPECT_EQ(dd.GetIntValue(), 2);
    dd.LevelRevive();
    EXPECT_EQ(dd.GetIntValue(), 3);
    // The fallback of -9 lies outside the range, so a value that was never written could not pass
    // for a stored one.
    EXPECT_FLOAT_EQ(store.GetFloat("dd", -9.0f), 3.0f) << "every change is written through";
}

TEST_F(Offset, LossesStopAtTheMinimumAndAReviveRevertsOnlyWhatTheLossChanged) {
    Start("");
    collected.Value = 0;
    // From 0 the three losses give -1, -2 and -2 again, as the third is held at the minimum.
    for (int i = 0; i < 3; ++i) {
        dd.LevelFail();
    }
    EXPECT_EQ(dd.GetIntValue(), -2);
    dd.LevelFail();
    EXPECT_EQ(dd.GetIntValue(), -2);
    // The last loss changed nothing (already at the bottom), so its revive changes nothing either.
    dd.LevelRevive();
    EXPECT_EQ(dd.GetIntValue(), -2);
}

TEST_F(Offset, ALossOnlyCountsWhenMoreTilesAreLeftThanTheThreshold) {
    Start("");
    struct Case {
        int collected;
        int expected;
    } cases[] = {{297, -1}, {298, 0}, {300, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.collected);
        // Puts the offset back to 0, so that each case is measured from the same start.
        dd.SetValue(0.0f);
        collected.Value = c.collected;
        dd.LevelFail();
        EXPECT_EQ(dd.GetIntValue(), c.expected);
        // A revive after a loss that did not count leaves the offset where it is.
        dd.LevelRevive();
        EXPECT_EQ(dd.GetIntValue(), 0);
    }
    // A total of zero must not be used as a divisor; the share left is taken as 0 %, which is
    // below the threshold.
    total.Value = 0;
    dd.LevelFail();
    EXPECT_EQ(dd.GetIntValue(), 0) << "no tiles at all: 0 % remaining";
}

TEST_F(Offset, ATextWithMissingMembersTakesZerosNotTheBuiltInDefaults) {
    // Once a text parses, it replaces the defaults as a whole: the limits and both deltas become
    // 0. With the defaults a win and a loss would also end on 0, so the _min and _max checks are
    // what tell the two apart.
    Start(R"({"IsEnabled":true})");
    dd.LevelComplete();
    collected.Value = 0;
    dd.LevelFail();
    EXPECT_EQ(dd.GetIntValue(), 0);
    EXPECT_EQ(dd._max, 0);
    EXPECT_EQ(dd._min, 0);
}

TEST_F(Offset, ADisabledConfigReadsZeroAndFreezesTheStoredValue) {
    Start("");
    dd.LevelComplete();
    dd.LevelComplete();
    json.Value = R"({"IsEnabled":false,"MinValue":-2,"MaxValue":3,"DeltaOnLevelComplete":1})";
    dd.LevelComplete();
    EXPECT_EQ(dd.GetIntValue(), 0);
    // Disabling hides the value from GetIntValue but keeps it: the two wins are still in Value,
    // and the win while disabled added nothing. Enabled again, the next win makes 2 + 1 = 3.
    EXPECT_FLOAT_EQ(dd.Value, 2.0f);
    json.Value = R"({"IsEnabled":true,"MinValue":-2,"MaxValue":3,"DeltaOnLevelComplete":1})";
    dd.LevelComplete();
    EXPECT_EQ(dd.GetIntValue(), 3) << "re-enabling brings the frozen value back";
}

TEST_F(Offset, AnUnparsableTextFallsBackToTheBuiltInDefaultsWithALog) {
    Start("{not json");
    EXPECT_EQ(dd._min, -2);
    EXPECT_EQ(dd._max, 3);
    dd.LevelComplete();
    EXPECT_EQ(dd.GetIntValue(), 1);
}

TEST_F(Offset, AStoredValueOutsideANarrowedRangeIsClampedWhenEnabled) {
    // The value has to be in the store before Start, because enabling is when it is loaded and
    // brought into the range: 3 becomes 1.
    store.SetFloat("dd", 3.0f);
    Start(R"({"IsEnabled":true,"MinValue":-1,"MaxValue":1})");
    EXPECT_EQ(dd.GetIntValue(), 1);
}

TEST_F(Offset, FractionalValuesReadRoundedDown) {
    Start(R"({"IsEnabled":true,"MinValue":-2,"MaxValue":3,"DeltaOnLevelComplete":0.5,"DeltaOnLevelFail":-0.5})");
    dd.LevelComplete();
    EXPECT_EQ(dd.GetIntValue(), 0);
    // Rounding down gives -1 here, where cutting off the fraction would give 0.
    dd.SetValue(-0.5f);
    EXPECT_EQ(dd.GetIntValue(), -1);
}

TEST_F(Offset, DaysAwayResetOnlyFromTheMinimumAndPurchasesOnlyWhenConfigured) {
    Start("");
    dd.LevelComplete();
    // One day away keeps the 1, two days put the offset back to 0.
    dd.DaysPassed(1);
    EXPECT_EQ(dd.GetIntValue(), 1);
    dd.DaysPassed(2);
    EXPECT_EQ(dd.GetIntValue(), 0);
    dd.LevelComplete();
    dd.ItemPurchased();
    EXPECT_EQ(dd.GetIntValue(), 1);
    // A default of -1 differs both from the current 1 and from zero, so only a reset to the
    // configured value passes.
    json.Value = R"({"IsEnabled":true,"MinValue":-2,"MaxValue":3,"ResetToDefaultOnIAP":true,"DefaultValue":-1})";
    dd.ItemPurchased();
    EXPECT_EQ(dd.GetIntValue(), -1);
}

TEST(LevelOverrides, FirstEntryWinsAndABadTextOverridesNothing) {
    Keel::Variables::String text;
    LevelConfigOverride overrides;
    overrides.LevelConfigOverrideJson = &text;
    text.Value =
        R"({"LevelConfigDataList":[{"LevelNumber":12,"LayoutName":"layout009","BaseDifficulty":6,"EnableDD":false},
                                            {"LevelNumber":12,"LayoutName":"layout010","BaseDifficulty":2,"EnableDD":true}]})";
    const LevelConfigData* entry = overrides.GetOverrideDataForLevel(12);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->LayoutName, "layout009");
    EXPECT_EQ(entry->BaseDifficulty, 6);
    EXPECT_FALSE(entry->EnableDD);
    EXPECT_EQ(overrides.GetOverrideDataForLevel(13), nullptr);

    // A member of the wrong type spoils the text, and the entry for level 12 from the earlier text
    // must not linger.
    text.Value = R"({"LevelConfigDataList":[{"LevelNumber":"twelve"}]})";
    EXPECT_EQ(overrides.GetOverrideDataForLevel(12), nullptr) << "a changed text is parsed again";
    text.Value = "nonsense";
    EXPECT_EQ(overrides.GetOverrideDataForLevel(12), nullptr);
}

TEST_F(Offset, PerLevelStarsKeepTheBestCountAndSurviveTheirText) {
    Keel::Variables::DBInt level;
    level.Key = "lvl";
    Keel::Variables::Int stars;
    Keel::Variables::DBString text;
    text.Key = "stars";
    PerLevelStarData data;
    data.GameLevel = &level;
    data.CurrentLevelStars = &stars;
    data.LevelStarDataCloudSync = &text;
    level.Value = 4;
    stars.Value = 2;
    data.AddLevelStarData();
    // One star after two on the same level must not lower the record, so level 4 keeps 2.
    stars.Value = 1;
    data.AddLevelStarData();
    level.Value = 12;
    stars.Value = 3;
    data.AddLevelStarData();
    // The keys are text here, so "12" sorts before "4"; the table read back below has whole-number
    // keys and puts 4 before 12.
    EXPECT_EQ(text.Value, R"({"12":3,"4":2})");
    PerLevelStarData again;
    again.LevelStarDataCloudSync = &text;
    again.Load();
    EXPECT_EQ(again.LevelStarTable, (std::map<int32_t, int32_t>{{4, 2}, {12, 3}}));
    // The table already holds two entries from the load above, so a damaged text has to clear it
    // and not merely add nothing.
    text.Value = "[broken";
    again.Load();
    EXPECT_TRUE(again.LevelStarTable.empty());
}
