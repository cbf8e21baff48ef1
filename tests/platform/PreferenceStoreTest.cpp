/*
 * Runs one set of behaviour tests against both the in-memory and the SQLite preference store, so
 * the two cannot drift apart unnoticed on these points. The bool parameter picks the store, and
 * Reopen simulates a restart by rolling back the one or reopening the other. Tests flush before
 * Reopen, because the memory store drops pending writes there. One further test covers the memory
 * store's simulated flush failure.
 */
#include "engine/Log.h"
#include "platform/MemoryPreferenceStore.h"
#include "platform/SqlitePreferenceStore.h"
#include "tests/platform/TempDirectory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

namespace {

using Platform::IPreferenceStore;
using Platform::MemoryPreferenceStore;
using Platform::SqlitePreferenceStore;
using PlatformTests::TempDirectory;

// Both stores must keep the same contract; Reopen() is what the next start of the game would find.
class PreferenceStoreContract : public testing::TestWithParam<bool> {
protected:
    PreferenceStoreContract() { Reopen(); }

    bool IsSqlite() const { return GetParam(); }

    // The memory store is kept and only rolled back to its last flush, as a fresh object would
    // have lost everything; the SQLite store is rebuilt from its file.
    void Reopen() {
        if (!IsSqlite()) {
            if (!memory_) {
                memory_ = std::make_unique<MemoryPreferenceStore>();
            }
            memory_->DiscardUnflushed();
            store_ = memory_.get();
            return;
        }
        // Close the old store first: assigning directly would construct the new one while the old
        // still had the file open.
        sqlite_.reset();
        sqlite_ = std::make_unique<SqlitePreferenceStore>(dir_ / "prefs.sqlite");
        store_ = sqlite_.get();
    }

    IPreferenceStore& Store() { return *store_; }

    // Declared before the stores, so it is destroyed after them and the database closes while its
    // directory still exists.
    TempDirectory dir_;
    std::unique_ptr<MemoryPreferenceStore> memory_;
    std::unique_ptr<SqlitePreferenceStore> sqlite_;
    IPreferenceStore* store_ = nullptr;
};

TEST_P(PreferenceStoreContract, ReadsSeeWritesBeforeTheFlushAndMissingKeysAnswerDefaults) {
    Store().SetInt("coins", 250);
    Store().SetFloat("volume", 0.75f);
    Store().SetString("GameSaveState", "{\"level\":3}");

    EXPECT_TRUE(Store().HasKey("coins"));
    EXPECT_EQ(Store().GetInt("coins", -1), 250);
    EXPECT_FLOAT_EQ(Store().GetFloat("volume", -1.0f), 0.75f);
    EXPECT_EQ(Store().GetString("GameSaveState", "none"), "{\"level\":3}");

    EXPECT_FALSE(Store().HasKey("lives"));
    EXPECT_EQ(Store().GetInt("lives", 5), 5);
    EXPECT_FLOAT_EQ(Store().GetFloat("lives", 2.5f), 2.5f);
    EXPECT_EQ(Store().GetString("lives", "none"), "none");
    // Null in the SQLite run. A count of zero shows that the reads above were answered from
    // unflushed writes.
    if (memory_) {
        EXPECT_EQ(memory_->FlushCount(), 0);
    }
}

TEST_P(PreferenceStoreContract, SettingAnotherTypeReplacesTheKeyAcrossARestart) {
    Store().SetInt("k", 5);
    Store().SetString("k", "five");
    Store().SetFloat("f", 1.5f);
    Store().SetInt("f", 7);
    ASSERT_TRUE(Store().Flush());
    Reopen();

    // One key holds one typed value: k keeps "five", and asking for its earlier int 5 gives the
    // default.
    EXPECT_EQ(Store().GetInt("k", -1), -1);
    EXPECT_EQ(Store().GetString("k", ""), "five");
    EXPECT_FLOAT_EQ(Store().GetFloat("f", -1.0f), -1.0f);
    EXPECT_EQ(Store().GetInt("f", -1), 7);
}

TEST_P(PreferenceStoreContract, KeysAndValuesComeBackVerbatim) {
    const std::string nasty[] = {
        "'; DROP TABLE prefs; --",
        "a\"b'c",
        "",
        "?1",
        "key with spaces",
        "0012",
        std::string("nul\0inside", 10),
        "\xC3\xA9t\xC3\xA9 \xF0\x9F\x8D\x80",
        std::string(5000, 'x'),
    };
    for (size_t i = 0; i < std::size(nasty); ++i) {
        // Each string serves as a key and as its neighbour's value: the empty key holds "?1", and
        // the last entry wraps round to hold the first.
        Store().SetString(nasty[i], nasty[(i + 1) % std::size(nasty)]);
    }
    Store().SetInt("min", std::numeric_limits<int64_t>::min());
    Store().SetInt("max", std::numeric_limits<int64_t>::max());
    Store().SetFloat("tenth", 0.1f);
    Store().SetFloat("infinite", -std::numeric_limits<float>::infinity());
    ASSERT_TRUE(Store().Flush());
    Reopen();

    for (size_t i = 0; i < std::size(nasty); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Store().GetString(nasty[i], "missing"), nasty[(i + 1) % std::size(nasty)]);
    }
    // A text of digits stays a text.
    EXPECT_EQ(Store().GetInt("0012", -1), -1);
    EXPECT_EQ(Store().GetInt("min", 0), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(Store().GetInt("max", 0), std::numeric_limits<int64_t>::max());
    // Compared exactly, not within a tolerance, so a lossy float format would fail.
    EXPECT_EQ(Store().GetFloat("tenth", 0.0f), 0.1f);
    EXPECT_EQ(Store().GetFloat("infinite", 0.0f), -std::numeric_limits<float>::infinity());
}

TEST_P(PreferenceStoreContract, DeletionsArePersisted) {
    Store().SetInt("a", 1);
    Store().SetInt("b", 2);
    Store().SetString("c", "3");
    ASSERT_TRUE(Store().Flush());
    Store().DeleteKey("a");
    Store().DeleteKey("never-set");
    EXPECT_FALSE(Store().HasKey("a"));
    ASSERT_TRUE(Store().Flush());
    Reopen();
    EXPECT_FALSE(Store().HasKey("a"));
    EXPECT_EQ(Store().GetInt("b", 0), 2);

    // The set after DeleteAll shares its flush, so the wipe must take b and c but not the later d.
    Store().DeleteAll();
    Store().SetInt("d", 4);
    EXPECT_FALSE(Store().HasKey("b"));
    ASSERT_TRUE(Store().Flush());
    Reopen();
    EXPECT_FALSE(Store().HasKey("b"));
    EXPECT_FALSE(Store().HasKey("c"));
    EXPECT_EQ(Store().GetInt("d", 0), 4);
}

TEST_P(PreferenceStoreContract, NaNIsRefusedAndTheKeyKeepsItsValue) {
    Store().SetFloat("speed", 1.5f);
    Engine::LogCapture log;
    // A refused write must leave the old value both in memory and on the next start.
    Store().SetFloat("speed", std::nanf(""));
    EXPECT_TRUE(log.Contains("[ERR][DBM]"));
    EXPECT_FLOAT_EQ(Store().GetFloat("speed", 0.0f), 1.5f);
    ASSERT_TRUE(Store().Flush());
    Reopen();
    EXPECT_FLOAT_EQ(Store().GetFloat("speed", 0.0f), 1.5f);
}

INSTANTIATE_TEST_SUITE_P(Stores, PreferenceStoreContract, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Sqlite" : "Memory"; });

TEST(MemoryPreferenceStore, FailingFlushKeepsWritesUncommittedAndIsCounted) {
    MemoryPreferenceStore store;
    store.SetInt("coins", 10);
    ASSERT_TRUE(store.Flush());
    store.SetFlushFails(true);
    store.SetInt("coins", 20);
    Engine::LogCapture log;
    EXPECT_FALSE(store.Flush());
    EXPECT_TRUE(log.Contains("[ERR][DBM]"));
    // Failed attempts count too: one good flush and one bad make 2.
    EXPECT_EQ(store.FlushCount(), 2);
    // Rolls back to the last successful flush, so 10 returns and 20 is gone.
    store.DiscardUnflushed();
    EXPECT_EQ(store.GetInt("coins", 0), 10);
}

} // namespace
