/*
 * Routes reads and writes of persisted variables to one lazily built Database, and turns the same
 * variables into a JSON image and back. The typed getters and setters first record the variable in
 * a shared static registry, then forward to the database, so merely loading a variable enrolls it
 * in the image. GetJsonData walks that registry and asks the variables for their live values, not
 * the store. LoadJsonData goes the other way through Update, whose setters come back through this
 * gateway. The store has to be set before values are loaded, since a Database without one answers
 * zeros and empty texts.
 */
#include "core/variables/DBManager.h"

#include "core/variables/ChangeGroup.h"
#include "core/variables/Database.h"
#include "engine/Log.h"

#include <charconv>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace Keel::Variables {

// `order` fixes the member order of the image and `byKey` answers lookups; both gain an entry
// together, so their sizes stay equal. The variable pointers are not owned: a variable must
// outlive its entry, which stays until Reset.
struct DBManager::State {
    Platform::IPreferenceStore* store = nullptr;
    std::unique_ptr<Database> database;
    std::vector<std::pair<std::string, IDBVariable*>> order;
    std::unordered_map<std::string, IDBVariable*> byKey;
    std::unordered_set<std::string> deviceKeys;
};

DBManager::State& DBManager::S() {
    static State state;
    return state;
}

// Dropping the database makes the next GetDatabase build one on the new store, and any reference
// obtained earlier is dead. Registrations stay, and variables keep the values they hold until they
// are loaded again.
void DBManager::SetStore(Platform::IPreferenceStore* store) {
    State& s = S();
    s.store = store;
    s.database.reset();
}

Database& DBManager::GetDatabase() {
    State& s = S();
    if (!s.database) {
        s.database = std::make_unique<Database>(s.store);
        s.database->SetName("Database");
    }
    return *s.database;
}

void DBManager::TrackVariable(IDBVariable* variable, const std::string& key) {
    if (!variable) {
        return;
    }
    State& s = S();
    // A second variable that shares a key still reads and writes the store, but the image and a
    // restore see just the first one.
    if (s.byKey.contains(key)) {
        return;
    }
    s.byKey.emplace(key, variable);
    s.order.emplace_back(key, variable);
}

bool DBManager::HasKey(IDBVariable* variable, const std::string& key) {
    // Registers even when the store lacks the key, so a variable that was never saved still
    // appears in the image.
    TrackVariable(variable, key);
    return GetDatabase().HasKey(key);
}

int32_t DBManager::GetInt(IDBVariable* variable, const std::string& key) {
    TrackVariable(variable, key);
    return GetDatabase().GetInt(key);
}

float DBManager::GetFloat(IDBVariable* variable, const std::string& key) {
    TrackVariable(variable, key);
    return GetDatabase().GetFloat(key);
}

bool DBManager::GetBool(IDBVariable* variable, const std::string& key) {
    TrackVariable(variable, key);
    return GetDatabase().GetBool(key);
}

std::string DBManager::GetString(IDBVariable* variable, const std::string& key) {
    TrackVariable(variable, key);
    return GetDatabase().GetString(key);
}

void DBManager::SetInt(IDBVariable* variable, const std::string& key, int32_t value) {
    TrackVariable(variable, key);
    GetDatabase().SetInt(key, value);
}

void DBManager::SetFloat(IDBVariable* variable, const std::string& key, float value) {
    TrackVariable(variable, key);
    GetDatabase().SetFloat(key, value);
}

void DBManager::SetBool(IDBVariable* variable, const std::string& key, bool value) {
    TrackVariable(variable, key);
    GetDatabase().SetBool(key, value);
}

void DBManager::SetString(IDBVariable* variable, const std::string& key, const std::string& value) {
    TrackVariable(variable, key);
    GetDatabase().SetString(key, value);
}

std::string FormatImageFloat(float value) {
    if (!std::isfinite(value)) {
        // JSON has no form for these; 0 keeps the image readable.
        return "0";
    }
    char buffer[64];
    // to_chars ignores the locale and picks the shortest digits: 0.1f becomes 0.1, and 5.0f
    // becomes 5, which a JSON parser then reads as an integer.
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    std::string text(buffer, result.ptr);
    // Negative zero is formatted as -0; folding it gives both zeros the same text in the image.
    if (text == "-0") {
        text = "0";
    }
    return text;
}

std::string DBManager::GetJsonData() {
    State& s = S();
    std::string out = "{";
    bool first = true;
    for (auto& [key, variable] : s.order) {
        DBValue v = variable->GetDBValue();
        if (!first) {
            out += ',';
        }
        first = false;
        out += nlohmann::json(key).dump();
        out += ':';
        if (auto* i = std::get_if<int32_t>(&v)) {
            out += std::to_string(*i);
        } else if (auto* i64 = std::get_if<int64_t>(&v)) {
            out += std::to_string(*i64);
        } else if (auto* f = std::get_if<float>(&v)) {
            out += FormatImageFloat(*f);
        } else if (auto* d = std::get_if<double>(&v)) {
            out += FormatImageFloat(static_cast<float>(*d));
        } else if (auto* b = std::get_if<bool>(&v)) {
            // The same 1 or 0 form that DBBool gives for its own value.
            out += *b ? "1" : "0";
        } else if (auto* str = std::get_if<std::string>(&v)) {
            // The replace handler puts the Unicode replacement character where the text is not
            // valid UTF-8; the default handler would throw and lose the whole image.
            out += nlohmann::json(*str).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        } else {
            out += "null";
        }
    }
    out += '}';
    return out;
}

int DBManager::LoadJsonData(const nlohmann::ordered_json& members) {
    if (!members.is_object()) {
        Engine::Log::Error("Error saving data : the server copy is not a JSON object");
        return 0;
    }
    // A restore is one change: a kill part-way must not leave half a server copy over the local save.
    ChangeGroup restore;
    State& s = S();
    int applied = 0;
    for (auto it = members.begin(); it != members.end(); ++it) {
        const std::string& key = it.key();
        // Tested before the registry lookup because a device key may well be registered: it is
        // written to the image but must not be read back.
        if (s.deviceKeys.contains(key)) {
            Engine::Log::Error("[ERR][DBM] Refused restoring key " + key + ": it belongs to this device");
            continue;
        }
        auto found = s.byKey.find(key);
        if (found == s.byKey.end()) {
            // Only the image's own variables may be restored: anything else (the level in progress, the device's
            // identity, session tokens, server control members) must never be overwritten from a server copy.
            Engine::Log::Error("[ERR][DBM] Refused restoring key " + key + ": it is not part of the backup image");
            continue;
        }
        try {
            // Update runs the variable's own setter, so the value reaches the store and change
            // events fire while the group is still open; the flush waits until `restore` goes out
            // of scope. An integer such as 3000000000 aimed at a DBInt throws OverflowError here,
            // so it is logged below and not counted.
            found->second->Update(DBValueFromJson(it.value()));
            ++applied;
        } catch (const std::exception& e) {
            // One bad member must not cost the player the rest of the copy.
            Engine::Log::Error(std::string("Error saving data : ") + e.what() + " (member " + key + ")");
        }
    }
    return applied;
}

void DBManager::SaveUnknownVariable(const std::string& key, const DBValue& value) {
    Database& db = GetDatabase();
    if (auto* i = std::get_if<int32_t>(&value)) {
        db.SetInt(key, *i);
    } else if (auto* i64 = std::get_if<int64_t>(&value)) {
        // Throws OverflowError for a value outside 32 bits, before anything is written; the caller
        // has to handle it.
        db.SetInt(key, NarrowToInt32(*i64));
    } else if (auto* f = std::get_if<float>(&value)) {
        db.SetFloat(key, *f);
    } else if (auto* d = std::get_if<double>(&value)) {
        db.SetFloat(key, static_cast<float>(*d));
    } else if (auto* str = std::get_if<std::string>(&value)) {
        db.SetString(key, *str);
    } else if (auto* b = std::get_if<bool>(&value)) {
        // Stored as an integer because Database::GetBool reads one and takes 1 as true.
        db.SetInt(key, *b ? 1 : 0);
    } else {
        Engine::Log::Error("[ERR][DBM] Error saving data " + key);
    }
}

void DBManager::KeepOnDevice(const std::string& key) {
    if (!key.empty()) {
        S().deviceKeys.insert(key);
    }
}

bool DBManager::IsKeptOnDevice(const std::string& key) {
    return S().deviceKeys.contains(key);
}

size_t DBManager::RegistryCount() {
    return S().order.size();
}

IDBVariable* DBManager::Registered(const std::string& key) {
    auto& m = S().byKey;
    auto it = m.find(key);
    return it == m.end() ? nullptr : it->second;
}

void DBManager::Reset() {
    // Variables themselves are untouched and register again on their next access. The group depth
    // is a static of Database and is not cleared here, so an open group stays open.
    State& s = S();
    s.store = nullptr;
    s.database.reset();
    s.order.clear();
    s.byKey.clear();
    s.deviceKeys.clear();
}

} // namespace Keel::Variables
