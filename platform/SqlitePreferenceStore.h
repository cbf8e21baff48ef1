#pragma once

#include "platform/IPreferenceStore.h"
#include "platform/PreferenceValues.h"

#include <filesystem>
#include <set>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace Platform {

// The player's preference store: one SQLite file per profile. Every row is read into memory when the store opens,
// so reads never touch the disk; writes wait in memory until Flush() commits them in one transaction (a kill during a
// flush leaves the old or the new state, and a committed flush survives a kill of the process).
//
// A file that cannot be opened, is no database, fails its check or has another schema is renamed to
// "<file>.damaged-<n>" with a logged error and a fresh file takes its place. When no file can be used at all the
// store keeps working in memory and every flush reports failure.
//
// Losses SQLite itself would pass over in silence are logged as errors: an empty (0-byte) file in a profile that
// was used before, and a write-ahead journal whose committed writes SQLite cannot replay (damaged header or frames);
// such a journal is kept beside the file as "<file>-wal.damaged-<n>".
class SqlitePreferenceStore final : public IPreferenceStore {
public:
    // `profileUsedBefore`: the profile held the game's files before this run, so an empty file is a lost store
    // rather than the first start.
    explicit SqlitePreferenceStore(std::filesystem::path file, bool profileUsedBefore = false);
    // Flushes what is still pending.
    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    bool HasKey(std::string_view key) const override { return values_.Has(key); }
    int64_t GetInt(std::string_view key, int64_t defaultValue) const override;
    float GetFloat(std::string_view key, float defaultValue) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue) const override;

    void SetInt(std::string_view key, int64_t value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;

    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;

    bool Flush() override;
    bool Checkpoint() override;

    // False when no database file could be used and the values live in memory only.
    bool IsOpen() const { return db_ != nullptr; }
    const std::filesystem::path& File() const { return file_; }

private:
    enum class OpenOutcome { Opened, Damaged, Unavailable };

    OpenOutcome TryOpen(std::string& reason);
    OpenOutcome CreateSchema(std::string& reason);
    OpenOutcome LoadRows(std::string& reason);
    bool MoveAside(std::string& asidePath);
    void InspectBeforeOpen(bool profileUsedBefore);
    void Close();
    void MarkPending(std::string_view key);
    bool WritePending(std::string& reason);

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;

    PreferenceValues values_;
    std::set<std::string, std::less<>> pending_;
    bool pendingDeleteAll_ = false;
    bool reportedUnavailable_ = false;
};

} // namespace Platform
