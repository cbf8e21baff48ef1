#include "platform/SqlitePreferenceStore.h"

#include "engine/Log.h"
#include "platform/Profile.h"
#include "tests/platform/TempDirectory.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Platform::SqlitePreferenceStore;
using PlatformTests::TempDirectory;

class SqlitePreferenceStoreFile : public testing::Test {
protected:
    std::filesystem::path File() const { return dir_ / "prefs.sqlite"; }
    TempDirectory dir_;
};

TEST_F(SqlitePreferenceStoreFile, KilledProcessKeepsItsFlushedWritesAndLosesTheRest) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Engine::Log::SetStderrEnabled(false);
        SqlitePreferenceStore store(File());
        store.SetInt("coins", 120);
        store.SetString("GameSaveState", "{\"level\":7}");
        store.SetInt("stale", 1);
        if (!store.IsOpen() || !store.Flush()) {
            _exit(2);
        }
        store.SetInt("coins", 999);
        store.DeleteKey("stale");
        store.SetString("unflushed", "lost");
        kill(getpid(), SIGKILL);
        _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;

    Engine::LogCapture log;
    SqlitePreferenceStore store(File());
    EXPECT_FALSE(log.Contains("[ERR]"));
    EXPECT_EQ(store.GetInt("coins", 0), 120);
    EXPECT_EQ(store.GetString("GameSaveState", ""), "{\"level\":7}");
    EXPECT_TRUE(store.HasKey("stale"));
    EXPECT_FALSE(store.HasKey("unflushed"));
}

TEST_F(SqlitePreferenceStoreFile, ClosingTheStoreFlushesPendingWrites) {
    {
        SqlitePreferenceStore store(File());
        store.SetString("name", "Ada");
    }
    SqlitePreferenceStore store(File());
    EXPECT_EQ(store.GetString("name", ""), "Ada");
}

std::string Slurp(const std::filesystem::path& path) {
    return Platform::ReadFile(path).value_or("<missing>");
}

void MakeDatabase(const std::filesystem::path& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

std::string RandomBytes(size_t count) {
    std::mt19937 random(1234);
    std::string bytes(count, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(random() & 0xff);
    }
    return bytes;
}

struct DamageCase {
    const char* name;
    void (*make)(const std::filesystem::path& file);
};

const DamageCase kDamageCases[] = {
    {"random bytes",
     [](const std::filesystem::path& file) { ASSERT_TRUE(Platform::WriteFileAtomically(file, RandomBytes(8192))); }},
    {"truncated preferences",
     [](const std::filesystem::path& file) {
         {
             SqlitePreferenceStore store(file);
             for (int i = 0; i < 400; ++i) {
                 store.SetString("key" + std::to_string(i), std::string(100, 'v'));
             }
         }
         std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
     }},
    {"unrelated schema",
     [](const std::filesystem::path& file) {
         MakeDatabase(file, "CREATE TABLE scores (player TEXT, points INTEGER); INSERT INTO scores VALUES ('a', 1);");
     }},
    {"own id but no table",
     [](const std::filesystem::path& file) {
         MakeDatabase(file, "PRAGMA application_id = 1364021318; PRAGMA user_version = 1; CREATE TABLE other (x);");
     }},
    {"directory in its place", [](const std::filesystem::path& file) { std::filesystem::create_directory(file); }},
};

TEST_F(SqlitePreferenceStoreFile, DamagedFileIsMovedAsideAndTheGameStartsFromDefaults) {
    for (const DamageCase& damage : kDamageCases) {
        SCOPED_TRACE(damage.name);
        TempDirectory dir;
        const std::filesystem::path file = dir / "prefs.sqlite";
        // An earlier damaged copy must not be overwritten.
        ASSERT_TRUE(Platform::WriteFileAtomically(dir / "prefs.sqlite.damaged-1", "earlier"));
        damage.make(file);
        const bool wasFile = std::filesystem::is_regular_file(file);
        const std::string original = wasFile ? Slurp(file) : "";

        Engine::LogCapture log;
        {
            SqlitePreferenceStore store(file);
            EXPECT_EQ(log.Count("[ERR][DBM]"), 1);
            EXPECT_TRUE(store.IsOpen());
            EXPECT_FALSE(store.HasKey("key1"));
            EXPECT_EQ(store.GetInt("coins", 50), 50);
            store.SetInt("coins", 60);
            EXPECT_TRUE(store.Flush());
        }
        EXPECT_EQ(Slurp(dir / "prefs.sqlite.damaged-1"), "earlier");
        ASSERT_TRUE(std::filesystem::exists(dir / "prefs.sqlite.damaged-2"));
        if (wasFile) {
            EXPECT_TRUE(Slurp(dir / "prefs.sqlite.damaged-2") == original) << "the moved file was changed";
        }

        log.Clear();
        SqlitePreferenceStore reopened(file);
        EXPECT_FALSE(log.Contains("[ERR]"));
        EXPECT_EQ(reopened.GetInt("coins", 0), 60);
    }
}

TEST_F(SqlitePreferenceStoreFile, EmptyFileIsAFreshStoreNotADamagedOne) {
    ASSERT_TRUE(Platform::WriteFileAtomically(File(), ""));
    Engine::LogCapture log;
    SqlitePreferenceStore store(File());
    EXPECT_TRUE(store.IsOpen());
    EXPECT_FALSE(log.Contains("[ERR]"));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "prefs.sqlite.damaged-1"));
}

TEST_F(SqlitePreferenceStoreFile, UnusableLocationKeepsValuesInMemoryAndFlushReportsFailure) {
    Engine::LogCapture log;
    SqlitePreferenceStore store(dir_ / "missing-directory" / "prefs.sqlite");
    EXPECT_TRUE(log.Contains("[ERR][DBM]"));
    EXPECT_FALSE(store.IsOpen());
    store.SetInt("coins", 5);
    EXPECT_EQ(store.GetInt("coins", 0), 5);
    EXPECT_FALSE(store.Flush());
}

} // namespace
