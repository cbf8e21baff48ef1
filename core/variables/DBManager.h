#pragma once

#include "core/variables/DBVariables.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Platform {
class IPreferenceStore;
}

namespace Keel::Variables {

class Database;

// The static gateway between the persisted variables and the preference store. Every call remembers the variable
// under its key (the first variable to use a key keeps it); that registry, in the order keys were added, is the
// cloud-backup image.
class DBManager {
public:
    DBManager() = default;

    // The store the game runs on; set once by the composition root (tests set their own).
    static void SetStore(Platform::IPreferenceStore* store);
    static Database& GetDatabase();

    static bool HasKey(IDBVariable* variable, const std::string& key);
    static int32_t GetInt(IDBVariable* variable, const std::string& key);
    static float GetFloat(IDBVariable* variable, const std::string& key);
    static bool GetBool(IDBVariable* variable, const std::string& key);
    static std::string GetString(IDBVariable* variable, const std::string& key);
    static void SetInt(IDBVariable* variable, const std::string& key, int32_t value);
    static void SetFloat(IDBVariable* variable, const std::string& key, float value);
    static void SetBool(IDBVariable* variable, const std::string& key, bool value);
    static void SetString(IDBVariable* variable, const std::string& key, const std::string& value);

    static void TrackVariable(IDBVariable* variable, const std::string& key);

    // The cloud-backup image: one flat JSON object, one member per registered key in registry order.
    static std::string GetJsonData();
    // Applies a server copy member by member onto the registered variables. A member that fails is logged and
    // skipped; a member whose key is not in the registry is refused with a logged error. Answers how many members
    // were applied.
    static int LoadJsonData(const nlohmann::ordered_json& members);
    // Writes a value no registered variable owns straight into the store, by its kind.
    static void SaveUnknownVariable(const std::string& key, const DBValue& value);

    // Keys that belong to this device alone (its identity): kept in the image for the server's records, never
    // taken from a server copy.
    static void KeepOnDevice(const std::string& key);
    static bool IsKeptOnDevice(const std::string& key);

    static size_t RegistryCount();
    static IDBVariable* Registered(const std::string& key);

    // Forgets every registration and the store; tests start from a clean registry with it.
    static void Reset();

private:
    struct State;
    static State& S();
};

// Writes the float in the shortest form that reads back as the same 32-bit float, with a point as separator and
// no fraction part for whole values.
std::string FormatImageFloat(float value);

} // namespace Keel::Variables
