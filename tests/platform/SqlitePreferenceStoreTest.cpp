/*
 * Puts the SQLite preference store through real failures on disk: killed processes, damaged or
 * empty files, a broken journal, a file size limit and an unusable path. Forked children do what
 * would end or restrict the test process, and the parent judges their exit status and, after a
 * kill, the files left behind. Elsewhere a helper damages a file, a store is opened on it, and
 * LogCapture shows whether the loss was reported.
 */
#include "platform/SqlitePreferenceStore.h"

#include "engine/Log.h"
#include "platform/ProcessSetup.h"
#include "platform/Profile.h"
#include "tests/platform/TempDirectory.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <sys/resource.h>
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
    // A real kill is needed because closing a store flushes it: if the child's destructor ran, the
    // unflushed values would be saved.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Engine::Log::SetStderrEnabled(false);
        SqlitePreferenceStore store(File());
        store.SetInt("coins", 120);
        store.SetString("GameSaveState", "{\"level\":7}");
        store.SetInt("stale", 1);
        if (!store.IsOpen() || !store.Flush()) {
            // _exit skips the exit handlers and buffered output copied from the parent, so the
            // child cannot act as a second test runner. Code 2 means setup failed.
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

// The placeholder keeps a missing file from comparing equal to an empty one.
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
             // The inner scope closes the store, so its writes reach the file before it is
             // measured. 400 values of 100 bytes make 40000 bytes, so halving the file must cut
             // into stored data.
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
         // Carries an application id and version but only an unrelated table, so a check of the id
         // alone would not catch it.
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
            // Opening recovers in one go: one error, a working empty store, and nothing salvaged
            // even where key1 was written before.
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
            // Compared inside EXPECT_TRUE, so a mismatch does not print thousands of raw bytes.
            EXPECT_TRUE(Slurp(dir / "prefs.sqlite.damaged-2") == original) << "the moved file was changed";
        }

        log.Clear();
        SqlitePreferenceStore reopened(file);
        EXPECT_FALSE(log.Contains("[ERR]"));
        EXPECT_EQ(reopened.GetInt("coins", 0), 60);
    }
}

TEST_F(SqlitePreferenceStoreFile, EmptyFileIsAFreshStoreNotADamagedOne) {
    // SQLite treats a zero-length file as a valid empty database, so the file alone cannot tell a
    // first start from a loss.
    ASSERT_TRUE(Platform::WriteFileAtomically(File(), ""));
    Engine::LogCapture log;
    SqlitePreferenceStore store(File());
    EXPECT_TRUE(store.IsOpen());
    EXPECT_FALSE(log.Contains("[ERR]"));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "prefs.sqlite.damaged-1"));
}

TEST_F(SqlitePreferenceStoreFile, EmptyFileInAProfileUsedBeforeIsALoggedLoss) {
    ASSERT_TRUE(Platform::WriteFileAtomically(File(), ""));
    Engine::LogCapture log;
    // The second argument marks the profile as used before; the store still opens, but the
    // emptiness is now reported.
    SqlitePreferenceStore store(File(), true);
    EXPECT_TRUE(store.IsOpen());
    EXPECT_TRUE(log.Contains("[ERR][DBM] The preferences file " + File().string() + " is empty (0 bytes)"));
}

// Leaves the store's journal as a killed game leaves it: three flushed commits that were never checkpointed.
void WriteThreeCommitsAndGetKilled(const std::filesystem::path& file) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Engine::Log::SetStderrEnabled(false);
        SqlitePreferenceStore store(file);
        for (int i = 1; i <= 3; ++i) {
            // Values 100, 200 and 300 show by themselves how many commits survived.
            store.SetInt("coins", 100 * i);
            if (!store.Flush()) {
                _exit(2);
            }
        }
        // A normal close would checkpoint the journal and remove it.
        kill(getpid(), SIGKILL);
        _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child status " << status;
}

// XOR with a non-zero constant always changes the byte, and the bounds check stops at a file too
// short to hold the offset.
void FlipByte(const std::filesystem::path& file, size_t at) {
    std::string bytes = Slurp(file);
    ASSERT_LT(at, bytes.size());
    bytes[at] = static_cast<char>(bytes[at] ^ 0x5a);
    ASSERT_TRUE(Platform::WriteFileAtomically(file, bytes));
}

TEST_F(SqlitePreferenceStoreFile, JournalThatSqliteMustDropIsLoggedAndKeptAside) {
    struct JournalCase {
        const char* name;
        size_t flippedByte; // in the journal; 0 leaves it whole
        bool lost;
        // -1 means no exact value is expected, only that it is not 300.
        int64_t coinsAfter;
    };
    // A frame is 24 bytes of header and a 4096-byte page; the journal's own header is 32 bytes.
    const JournalCase cases[] = {
        {"whole journal", 0, false, 300},
        {"damaged header", 20, true, -1},
        {"damaged first frame", 32 + 24 + 100, true, -1},
    };
    for (const JournalCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDirectory dir;
        const std::filesystem::path file = dir / "prefs.sqlite";
        WriteThreeCommitsAndGetKilled(file);
        const std::filesystem::path wal = file.string() + "-wal";
        // Three one-page commits take at least 32 + 3 * 4120 = 12392 bytes, so a smaller journal
        // would mean they were already folded away.
        ASSERT_GT(std::filesystem::file_size(wal), 32u + 3 * (24 + 4096) - 1);
        if (c.flippedByte) {
            // Frame checksums build on each other, so a flip at byte 156, inside the first frame's
            // page, invalidates the later frames as well. Byte 20 breaks the header's checksum
            // instead.
            FlipByte(wal, c.flippedByte);
        }
        Engine::LogCapture log;
        SqlitePreferenceStore store(file);
        EXPECT_EQ(log.Contains("[ERR][DBM] The journal of the preferences file"), c.lost);
        EXPECT_EQ(std::filesystem::exists(wal.string() + ".damaged-1"), c.lost);
        if (c.coinsAfter >= 0) {
            EXPECT_EQ(store.GetInt("coins", -1), c.coinsAfter);
        } else {
            EXPECT_NE(store.GetInt("coins", -1), 300) << "the damaged journal's last commit cannot have survived";
        }
    }
}

TEST_F(SqlitePreferenceStoreFile, CheckpointFoldsTheJournalIntoTheFile) {
    SqlitePreferenceStore store(File());
    store.SetInt("coins", 40);
    // No Flush comes first: Checkpoint has to save the pending 40 itself and leave the journal
    // empty.
    ASSERT_TRUE(store.Checkpoint());
    EXPECT_EQ(std::filesystem::file_size(File().string() + "-wal"), 0u);
    // Damage to the journal can no longer cost what the checkpoint saved.
    store.SetInt("coins", 41);
    ASSERT_TRUE(store.Flush());
    SqlitePreferenceStore other(File());
    EXPECT_EQ(other.GetInt("coins", 0), 41);
}

TEST_F(SqlitePreferenceStoreFile, FileSizeLimitFailsTheFlushInsteadOfKillingTheGame) {
    // The limit lowers the hard value too, which an ordinary process cannot raise again, so it is
    // confined to a child.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Engine::Log::SetStderrEnabled(false);
        // Writing past RLIMIT_FSIZE raises SIGXFSZ, which by default ends the process; WIFEXITED
        // below fails if that still happens after this call.
        Platform::PrepareProcess();
        Engine::LogCapture log;
        SqlitePreferenceStore store(File());
        if (!store.IsOpen()) {
            _exit(2);
        }
        // Set after opening, so the store starts normally. At 64 KiB, the 512 KiB value below is
        // eight times too large to fit.
        const rlimit limit{64 * 1024, 64 * 1024};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            _exit(3);
        }
        store.SetString("GameSaveState", std::string(512 * 1024, 'x'));
        const bool flushed = store.Flush();
        const bool reported = log.Contains("[ERR][DBM] Could not save the preferences");
        // 0 needs both a failed flush and its log entry; 2 and 3 mean the setup failed.
        _exit(!flushed && reported ? 0 : 4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(SqlitePreferenceStoreFile, UnusableLocationKeepsValuesInMemoryAndFlushReportsFailure) {
    Engine::LogCapture log;
    SqlitePreferenceStore store(dir_ / "missing-directory" / "prefs.sqlite");
    EXPECT_TRUE(log.Contains("[ERR][DBM]"));
    EXPECT_FALSE(store.IsOpen());
    store.SetInt("coins", 5);
    // Reads still see the write although no file is open; Flush then has to return false, since
    // nothing reached the disk.
    EXPECT_EQ(store.GetInt("coins", 0), 5);
    EXPECT_FALSE(store.Flush());
}

} // namespace
