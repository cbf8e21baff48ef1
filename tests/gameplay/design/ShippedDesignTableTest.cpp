/*
 * Checks the shipped design table: that it loads without a rejected row, that its sections hold
 * rows, and that the rows name difficulties and layouts that can be found. A test builds its own
 * ShippedTables, whose constructor wires the collections and calls Init, and then calls LoadData
 * before it reads anything. The second test gathers layout names from level rows and cascade rows
 * into one set, then loads each distinct name once.
 */
#include "engine/scene/Resources.h"
#include "gameplay/design/MetaData.h"
#include "gameplay/design/WorldMapData.h"
#include "gameplay/layouts/LevelLayout.h"

#include "DesignTables.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace QM::Meta;

namespace {

// The shipped table read the way the boot reads it: every collection wired, the default resource name.
struct ShippedTables : DesignTables {
    Keel::Variables::String defaultName, loadedName;
    Keel::Variables::DBString nameToLoad;
    Engine::Resources resources{QM_DEFAULT_CONTENT_DIR};

    ShippedTables() {
        meta.DefaultMetaFileName = &defaultName;
        meta.LoadedMetaFileName = &loadedName;
        meta.MetaFileNameToLoad = &nameToLoad;
        meta.Resources = &resources;
        // nameToLoad is left unset, so this default is the name the first test must find in
        // loadedName after LoadData.
        defaultName.Value = "MetaData";
        meta.Init();
    }
};

} // namespace

TEST(ShippedDesignTable, EverySectionIsReadWithNoRowRejected) {
    ShippedTables t;
    ASSERT_TRUE(t.meta.LoadData());
    EXPECT_EQ(t.loadedName.Value, "MetaData");
    EXPECT_EQ(t.meta.RejectedRows(), 0);
    auto text = t.resources.LoadText("design", "MetaData");
    ASSERT_TRUE(text.has_value());
    EXPECT_TRUE(t.meta.LoadDataUsingCSV(*text)) << "each of the sixteen sections holds at least one row";

    EXPECT_GE(t.levels.Count(), 100u);
    EXPECT_GT(t.unlockKeys.Count(), 0u);
    EXPECT_GT(t.coins.Count(), 0u);
    EXPECT_GT(t.meta.DailyMissionList.size(), 0u);
    // Three missions belong to each daily entry, so 10 entries need exactly 30 missions.
    EXPECT_EQ(t.missions.Count(), 3 * t.meta.DailyMissionList.size());
    EXPECT_GT(t.unlocks.Count(), 0u);
    EXPECT_GE(t.calendar.Count(), 31u) << "one calendar row per day of the longest month";
    EXPECT_GT(t.big.rewardsList.size(), 0u);
    EXPECT_GT(t.small.rewardsList.size(), 0u);
    EXPECT_GT(t.map.Zones.size(), 0u);
    EXPECT_GT(t.cascades.Count(), 0u);
    for (int d = 1; d <= 10; ++d) {
        SCOPED_TRACE(d);
        EXPECT_NE(t.algo.Find(d), nullptr);
        EXPECT_NE(t.dcAlgo.Find(d), nullptr);
    }
}

TEST(ShippedDesignTable, RowsStandInLevelOrderAndNameLayoutsAndDifficultiesThatExist) {
    ShippedTables t;
    ASSERT_TRUE(t.meta.LoadData());
    std::set<std::string> layouts;
    for (size_t i = 0; i < t.levels.Count(); ++i) {
        const LevelDifficultyData& row = t.levels[i];
        SCOPED_TRACE(row.Level);
        // Rows are found by position: row i must be level i + 1.
        EXPECT_EQ(row.Level, static_cast<int>(i) + 1);
        EXPECT_GE(row.AlgoDifficultyMax, 1);
        EXPECT_LE(row.AlgoDifficultyMax, 10);
        // The text "-1" is kept out of the set, because every name in it is later loaded as a
        // layout file and has to succeed.
        if (row.LayoutId != "-1") {
            layouts.insert(row.LayoutId);
        }
    }
    for (const auto& [level, row] : t.cascades.keyValuePairs) {
        SCOPED_TRACE(level);
        layouts.insert(row.Cascade1Layout);
        EXPECT_NE(t.algo.Find(row.Cascade1AlgoDifficulty), nullptr);
        if (row.TotalCascades == 2) {
            layouts.insert(row.Cascade2Layout);
            EXPECT_NE(t.algo.Find(row.Cascade2AlgoDifficulty), nullptr);
        }
    }
    for (const std::string& name : layouts) {
        SCOPED_TRACE(name);
        auto layout = QM::Layouts::LevelLayout::CreateLevelLayoutFromFile(name);
        // An ASSERT, since the next line reads through the pointer.
        ASSERT_NE(layout, nullptr);
        EXPECT_EQ(layout->BoardTileCount() % 3, 0);
    }
}
