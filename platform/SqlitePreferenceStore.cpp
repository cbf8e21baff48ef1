#include "platform/SqlitePreferenceStore.h"

#include "platform/Profile.h"

#include "engine/Log.h"
#include "platform/Profile.h"
#include "platform/WalJournal.h"

#include <sqlite3.h>

#include <optional>
#include <system_error>
#include <utility>

namespace Platform {
namespace {

// Marks the file as ours ("QMPF") so that a database of some other program is never taken for a preference file.
constexpr int64_t kApplicationId = 0x514D5046;
constexpr int64_t kSchemaVersion = 1;

// STRICT with an ANY column keeps each value's storage class exactly (integer, real or text), so a text of digits
// stays a text and the type of every key survives the round trip.
constexpr const char* kCreateSchema =
    "BEGIN;"
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) STRICT, WITHOUT ROWID;"
    "PRAGMA application_id = 1364021318;"
    "PRAGMA user_version = 1;"
    "COMMIT;";
static_assert(kApplicationId == 1364021318);

std::string Describe(sqlite3* db, int rc) {
    std::string text = sqlite3_errstr(rc);
    if (db) {
        const char* message = sqlite3_errmsg(db);
        if (message && text != message) {
            text += ": ";
            text += message;
        }
    }
    return text;
}

bool IsDamageCode(int rc) {
    switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
    case SQLITE_CANTOPEN:
        return true;
    default:
        return false;
    }
}

bool PathExists(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found && !error;
}

// Runs a statement once and makes it ready for the next use.
int StepOnce(sqlite3_stmt* statement) {
    int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc;
}

int QueryInt(sqlite3* db, const char* sql, int64_t& out) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) {
            out = sqlite3_column_int64(statement, 0);
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(statement);
    return rc;
}

int QueryText(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(statement, 0);
            out = text ? reinterpret_cast<const char*>(text) : "";
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(statement);
    return rc;
}

} // namespace

SqlitePreferenceStore::SqlitePreferenceStore(std::filesystem::path file, bool profileUsedBefore)
    : file_(std::move(file)) {
    InspectBeforeOpen(profileUsedBefore);
    std::string reason;
    OpenOutcome outcome = TryOpen(reason);
    if (outcome == OpenOutcome::Damaged) {
        std::string aside;
        if (MoveAside(aside)) {
            Engine::Log::Error("[ERR][DBM] The preferences file " + file_.string() + " is damaged (" + reason +
                               "); it was moved to " + aside + " and the game starts from defaults");
            outcome = TryOpen(reason);
        } else {
            reason += "; it could not be moved aside";
        }
    }
    if (outcome != OpenOutcome::Opened) {
        Close();
        values_.Clear();
        Engine::Log::Error("[ERR][DBM] Could not open the preferences file " + file_.string() + " (" + reason +
                           "); preferences are kept in memory only");
    }
}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    Flush();
    Close();
}

void SqlitePreferenceStore::InspectBeforeOpen(bool profileUsedBefore) {
    std::error_code error;
    const auto status = std::filesystem::status(file_, error);
    if (!error && std::filesystem::is_regular_file(status) && std::filesystem::file_size(file_, error) == 0 && !error &&
        profileUsedBefore) {
        // SQLite takes an empty file for a new database; in a profile that has run before it is a store that lost
        // everything it held.
        Engine::Log::Error("[ERR][DBM] The preferences file " + file_.string() +
                           " is empty (0 bytes) although this profile was used before: the saved progress is lost "
                           "and the game starts from defaults");
    }

    const std::filesystem::path wal = file_.string() + "-wal";
    if (!std::filesystem::is_regular_file(wal, error)) {
        return;
    }
    std::optional<std::string> bytes = ReadFile(wal);
    if (!bytes) {
        return;
    }
    const WalJournalReport report = InspectWalJournal(*bytes);
    if (!report.LosesCommits()) {
        return;
    }
    // Kept beside the file so that what SQLite is about to drop is not gone for good.
    std::string kept;
    for (int n = 1; n <= 1000 && kept.empty(); ++n) {
        std::string candidate = wal.string() + ".damaged-" + std::to_string(n);
        if (!PathExists(candidate)) {
            std::filesystem::copy_file(wal, candidate, error);
            kept = error ? "it could not be kept" : "a copy was kept as " + candidate;
        }
    }
    const std::string what =
        report.headerValid ? std::to_string(report.droppedCommits) + " committed change(s) from a damaged frame on"
                           : "any of it (its header is damaged)";
    Engine::Log::Error("[ERR][DBM] The journal of the preferences file " + file_.string() +
                       " is damaged: SQLite cannot replay " + what + ", so that progress is lost; " + kept);
}

SqlitePreferenceStore::OpenOutcome SqlitePreferenceStore::TryOpen(std::string& reason) {
    Close();
    const bool existed = PathExists(file_);
    auto fail = [&](int rc, const std::string& what) {
        reason = what + ": " + Describe(db_, rc);
        // A path that exists but cannot be opened is as unusable as a damaged file; a missing one (no directory)
        // or a busy or failing disk is not the file's fault and must not cost the player the file.
        bool damaged = IsDamageCode(rc) && ((rc & 0xff) != SQLITE_CANTOPEN || existed);
        Close();
        return damaged ? OpenOutcome::Damaged : OpenOutcome::Unavailable;
    };

    // The save is the player's own: the file is made owner-only before SQLite opens it, and SQLite gives its
    // journal files the database file's mode. Companions left wider by an earlier run are tightened too.
    SecureOwnerOnlyFile(file_, true);
    SecureOwnerOnlyFile(file_.string() + "-wal", false);
    SecureOwnerOnlyFile(file_.string() + "-shm", false);
    int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        return fail(rc, "open");
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 2000);

    std::string check;
    rc = QueryText(db_, "PRAGMA quick_check", check);
    if (rc != SQLITE_OK) {
        return fail(rc, "check");
    }
    if (check != "ok") {
        reason = "check: " + check;
        Close();
        return OpenOutcome::Damaged;
    }

    int64_t applicationId = 0;
    int64_t version = 0;
    int64_t objects = 0;
    if ((rc = QueryInt(db_, "PRAGMA application_id", applicationId)) != SQLITE_OK ||
        (rc = QueryInt(db_, "PRAGMA user_version", version)) != SQLITE_OK ||
        (rc = QueryInt(db_, "SELECT count(*) FROM sqlite_schema", objects)) != SQLITE_OK) {
        return fail(rc, "header");
    }
    if (applicationId == 0 && version == 0 && objects == 0) {
        OpenOutcome created = CreateSchema(reason);
        if (created != OpenOutcome::Opened) {
            return created;
        }
    } else if (applicationId != kApplicationId || version != kSchemaVersion) {
        reason = "not a preferences database of this game (application id " + std::to_string(applicationId) +
                 ", version " + std::to_string(version) + ")";
        Close();
        return OpenOutcome::Damaged;
    }

    // The statements also check the table; they come before the journal switch, the first write to the file, so
    // that a file moved aside stays exactly as it was found.
    struct {
        sqlite3_stmt** statement;
        const char* sql;
    } statements[] = {
        {&begin_, "BEGIN IMMEDIATE"},
        {&commit_, "COMMIT"},
        {&rollback_, "ROLLBACK"},
        {&upsert_, "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                   "ON CONFLICT (key) DO UPDATE SET value = excluded.value"},
        {&delete_, "DELETE FROM prefs WHERE key = ?1"},
        {&deleteAll_, "DELETE FROM prefs"},
    };
    for (auto& entry : statements) {
        rc = sqlite3_prepare_v3(db_, entry.sql, -1, SQLITE_PREPARE_PERSISTENT, entry.statement, nullptr);
        if (rc != SQLITE_OK) {
            // The file is ours but its table is not what this game writes.
            reason = std::string("schema: ") + Describe(db_, rc);
            Close();
            return OpenOutcome::Damaged;
        }
    }

    std::string journal;
    rc = QueryText(db_, "PRAGMA journal_mode = WAL", journal);
    if (rc != SQLITE_OK) {
        return fail(rc, "journal");
    }
    if (journal != "wal") {
        Engine::Log::Warning("[WARN][DBM] The preferences file " + file_.string() + " runs in journal mode " + journal);
    }
    // In WAL mode NORMAL makes a commit survive a kill of the process (the log lives in the system's cache) and keeps
    // the file consistent through a power loss, which may only drop the last commits. FULL would add a disk sync to
    // every flush, and the game flushes on every int write.
    rc = sqlite3_exec(db_, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        return fail(rc, "synchronous");
    }

    return LoadRows(reason);
}

SqlitePreferenceStore::OpenOutcome SqlitePreferenceStore::CreateSchema(std::string& reason) {
    int rc = sqlite3_exec(db_, kCreateSchema, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        reason = "create: " + Describe(db_, rc);
        Close();
        return IsDamageCode(rc) ? OpenOutcome::Damaged : OpenOutcome::Unavailable;
    }
    return OpenOutcome::Opened;
}

SqlitePreferenceStore::OpenOutcome SqlitePreferenceStore::LoadRows(std::string& reason) {
    values_.Clear();
    sqlite3_stmt* select = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &select, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(select)) == SQLITE_ROW) {
        auto keyText = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(select, 0)));
        switch (sqlite3_column_type(select, 1)) {
        case SQLITE_INTEGER:
            values_.Set(key, static_cast<int64_t>(sqlite3_column_int64(select, 1)));
            break;
        case SQLITE_FLOAT:
            values_.Set(key, static_cast<float>(sqlite3_column_double(select, 1)));
            break;
        case SQLITE_TEXT: {
            auto text = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
            values_.Set(key, std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(select, 1))));
            break;
        }
        default:
            Engine::Log::Error("[ERR][DBM] Ignored the preference " + key + ": its stored value has no known type");
            break;
        }
        rc = SQLITE_OK;
    }
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) {
        reason = "read: " + Describe(db_, rc);
        values_.Clear();
        bool damaged = IsDamageCode(rc);
        Close();
        return damaged ? OpenOutcome::Damaged : OpenOutcome::Unavailable;
    }
    return OpenOutcome::Opened;
}

bool SqlitePreferenceStore::MoveAside(std::string& asidePath) {
    Close();
    const std::string base = file_.string();
    for (int n = 1; n <= 1000; ++n) {
        std::string candidate = base + ".damaged-" + std::to_string(n);
        if (PathExists(candidate) || PathExists(candidate + "-wal") || PathExists(candidate + "-shm")) {
            continue;
        }
        std::error_code error;
        std::filesystem::rename(file_, candidate, error);
        if (error) {
            return false;
        }
        // The companion files belong to the damaged file; left here they would be replayed into the fresh one.
        for (const char* suffix : {"-wal", "-shm"}) {
            if (PathExists(base + suffix)) {
                std::filesystem::rename(base + suffix, candidate + suffix, error);
                if (error) {
                    std::filesystem::remove(base + suffix, error);
                }
            }
        }
        asidePath = candidate;
        return true;
    }
    return false;
}

void SqlitePreferenceStore::Close() {
    for (sqlite3_stmt** statement : {&begin_, &commit_, &rollback_, &upsert_, &delete_, &deleteAll_}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    if (db_) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

int64_t SqlitePreferenceStore::GetInt(std::string_view key, int64_t defaultValue) const {
    return values_.GetInt(key, defaultValue);
}

float SqlitePreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    return values_.GetFloat(key, defaultValue);
}

std::string SqlitePreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    return values_.GetString(key, defaultValue);
}

void SqlitePreferenceStore::MarkPending(std::string_view key) {
    if (pending_.find(key) == pending_.end()) {
        pending_.emplace(key);
    }
}

void SqlitePreferenceStore::SetInt(std::string_view key, int64_t value) {
    values_.Set(key, value);
    MarkPending(key);
}

void SqlitePreferenceStore::SetFloat(std::string_view key, float value) {
    if (PreferenceValues::IsStorableFloat(key, value)) {
        values_.Set(key, value);
        MarkPending(key);
    }
}

void SqlitePreferenceStore::SetString(std::string_view key, std::string_view value) {
    values_.Set(key, std::string(value));
    MarkPending(key);
}

void SqlitePreferenceStore::DeleteKey(std::string_view key) {
    // The memory image mirrors the file plus the pending writes, so an absent key needs no write.
    if (values_.Erase(key)) {
        MarkPending(key);
    }
}

void SqlitePreferenceStore::DeleteAll() {
    values_.Clear();
    pending_.clear();
    pendingDeleteAll_ = true;
}

bool SqlitePreferenceStore::Flush() {
    if (pending_.empty() && !pendingDeleteAll_) {
        return true;
    }
    if (!db_) {
        return false;
    }
    std::string reason;
    if (!WritePending(reason)) {
        if (!sqlite3_get_autocommit(db_)) {
            StepOnce(rollback_);
        }
        Engine::Log::Error("[ERR][DBM] Could not save the preferences to " + file_.string() + " (" + reason +
                           "); the changes stay pending");
        return false;
    }
    pending_.clear();
    pendingDeleteAll_ = false;
    return true;
}

bool SqlitePreferenceStore::Checkpoint() {
    if (!Flush()) {
        return false;
    }
    if (!db_) {
        return false;
    }
    int logFrames = 0;
    int checkpointed = 0;
    const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, &logFrames, &checkpointed);
    if (rc != SQLITE_OK) {
        Engine::Log::Error("[ERR][DBM] Could not checkpoint the journal of " + file_.string() + " (" +
                           Describe(db_, rc) + "); the saved changes stay in the journal");
        return false;
    }
    return true;
}

bool SqlitePreferenceStore::WritePending(std::string& reason) {
    int rc = StepOnce(begin_);
    if (rc != SQLITE_DONE) {
        reason = "begin: " + Describe(db_, rc);
        return false;
    }
    if (pendingDeleteAll_ && (rc = StepOnce(deleteAll_)) != SQLITE_DONE) {
        reason = "delete all: " + Describe(db_, rc);
        return false;
    }
    for (const std::string& key : pending_) {
        const PreferenceValue* value = values_.Find(key);
        sqlite3_stmt* statement = value ? upsert_ : delete_;
        sqlite3_bind_text64(statement, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        if (value) {
            if (const int64_t* i = std::get_if<int64_t>(value)) {
                sqlite3_bind_int64(statement, 2, *i);
            } else if (const float* f = std::get_if<float>(value)) {
                sqlite3_bind_double(statement, 2, static_cast<double>(*f));
            } else {
                const std::string& text = std::get<std::string>(*value);
                sqlite3_bind_text64(statement, 2, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
            }
        }
        rc = StepOnce(statement);
        if (rc != SQLITE_DONE) {
            reason = "write " + key + ": " + Describe(db_, rc);
            return false;
        }
    }
    rc = StepOnce(commit_);
    if (rc != SQLITE_DONE) {
        reason = "commit: " + Describe(db_, rc);
        return false;
    }
    return true;
}

} // namespace Platform
