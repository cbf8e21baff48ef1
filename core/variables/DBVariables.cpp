/*
 * Keeps typed variables in step with the preference store and converts values coming from a backup
 * image. A setter changes the value in memory through the base class, then calls Save, which hands
 * it to DBManager under the variable's Key; Load does the reverse and assigns Value directly, so
 * loading neither writes back nor raises an event. Update takes a value of any kind and passes the
 * kinds it accepts to the virtual SetValue, so a restored value is saved and announced like any
 * other change. Key must be set before the first Load or Save.
 */
#include "core/variables/DBVariables.h"

#include "core/variables/DBManager.h"
#include "core/variables/Database.h"
#include "engine/Log.h"

#include <limits>

namespace Keel::Variables {

DBValue DBValueFromJson(const nlohmann::ordered_json& value) {
    switch (value.type()) {
    case nlohmann::ordered_json::value_t::number_integer: {
        int64_t v = value.get<int64_t>();
        if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()) {
            return static_cast<int32_t>(v);
        }
        return v;
    }
    // The parser gives non-negative integers this type and negative ones number_integer, so both
    // need the range checks. Here 5 becomes a 32-bit int, 3000000000 a 64-bit one, and
    // 9223372036854775808, one past the 64-bit signed maximum, a double.
    case nlohmann::ordered_json::value_t::number_unsigned: {
        uint64_t v = value.get<uint64_t>();
        if (v <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
            return static_cast<int32_t>(v);
        }
        if (v <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
            return static_cast<int64_t>(v);
        }
        return value.get<double>();
    }
    case nlohmann::ordered_json::value_t::number_float:
        return value.get<double>();
    case nlohmann::ordered_json::value_t::boolean:
        return value.get<bool>();
    case nlohmann::ordered_json::value_t::string:
        return value.get<std::string>();
    case nlohmann::ordered_json::value_t::null:
    case nlohmann::ordered_json::value_t::discarded:
        return std::monostate{};
    default:
        // Objects and arrays end here. DBOther keeps them distinct from null, though the Update
        // methods treat neither as a usable value.
        return DBOther{};
    }
}

int32_t NarrowToInt32(int64_t v) {
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
        throw OverflowError();
    }
    return static_cast<int32_t>(v);
}

// ---- DBInt ----

void DBInt::Configure(const nlohmann::json& fields) {
    Int::Configure(fields);
    // name() just labels the error log; it is no fallback, so without a "Key" member Key stays as
    // it was.
    ReadField(fields, "Key", Key, name());
}

void DBInt::SetValue(int32_t value) {
    Int::SetValue(value);
    Save();
}
void DBInt::SetValue(const Int& variable) {
    Int::SetValue(variable);
    Save();
}
void DBInt::ApplyChange(int32_t amount) {
    Int::ApplyChange(amount);
    Save();
}
void DBInt::ApplyChange(const Int& variable) {
    Int::ApplyChange(variable);
    Save();
}

void DBInt::Save() {
    DBManager::SetInt(this, Key, Value);
}

void DBInt::Load() {
    // The empty-key test comes first, so a variable without a key is not registered by this call.
    // ResetToDefaultOnPlay matters just when nothing is stored: with DefaultValue 5 and no saved
    // key the value is 5 if the flag is set and 0 if not, while a stored value wins either way.
    if (Key.empty() || !DBManager::HasKey(this, Key)) {
        Value = ResetToDefaultOnPlay ? DefaultValue : 0;
        return;
    }
    Value = DBManager::GetInt(this, Key);
}

void DBInt::Update(const DBValue& value) {
    if (auto* i = std::get_if<int32_t>(&value)) {
        SetValue(*i);
    } else if (auto* i64 = std::get_if<int64_t>(&value)) {
        // DBValueFromJson yields 64-bit ints just for numbers that do not fit 32 bits, so a
        // restored member that gets here throws and the old value stays.
        SetValue(NarrowToInt32(*i64));
    } else {
        // A kind that is not an integer, such as the double from 5.0, leaves the value alone but
        // still saves it and, in DBIntWithEvent, raises the event.
        SetValue(Value);
    }
}

// ---- DBFloat ----

void DBFloat::Configure(const nlohmann::json& fields) {
    Float::Configure(fields);
    ReadField(fields, "Key", Key, name());
}

void DBFloat::SetValue(float value) {
    Float::SetValue(value);
    Save();
}
void DBFloat::SetValue(const Float& variable) {
    Float::SetValue(variable);
    Save();
}
void DBFloat::ApplyChange(float amount) {
    Float::ApplyChange(amount);
    Save();
}
void DBFloat::ApplyChange(const Float& variable) {
    Float::ApplyChange(variable);
    Save();
}

void DBFloat::Save() {
    DBManager::SetFloat(this, Key, Value);
}

void DBFloat::Load() {
    if (Key.empty() || !DBManager::HasKey(this, Key)) {
        Value = ResetToDefaultOnPlay ? DefaultValue : 0.0f;
        return;
    }
    Value = DBManager::GetFloat(this, Key);
}

void DBFloat::Update(const DBValue& value) {
    // A whole float such as 5.0 is written to the image as 5 and parsed back as a 32-bit int, so
    // this kind must be accepted too.
    if (auto* i = std::get_if<int32_t>(&value)) {
        SetValue(static_cast<float>(*i));
    } else if (auto* f = std::get_if<float>(&value)) {
        SetValue(*f);
    } else if (auto* d = std::get_if<double>(&value)) {
        SetValue(static_cast<float>(*d));
    }
}

// ---- DBBool ----

void DBBool::Configure(const nlohmann::json& fields) {
    Bool::Configure(fields);
    ReadField(fields, "Key", Key, name());
}

void DBBool::SetValue(bool value) {
    Bool::SetValue(value);
    Save();
}
void DBBool::SetValue(const Bool& variable) {
    Bool::SetValue(variable);
    Save();
}

void DBBool::Save() {
    DBManager::SetBool(this, Key, Value);
}

void DBBool::Load() {
    if (Key.empty() || !DBManager::HasKey(this, Key)) {
        Value = ResetToDefaultOnPlay ? DefaultValue : false;
        return;
    }
    Value = DBManager::GetBool(this, Key);
}

void DBBool::Update(const DBValue& value) {
    if (auto* i = std::get_if<int32_t>(&value)) {
        // The usual path in a restore, as GetDBValue puts bools in the image as 1 or 0. Any other
        // number, 2 for example, reads as false, matching Database::GetBool.
        SetValue(*i == 1);
    } else if (auto* i64 = std::get_if<int64_t>(&value)) {
        SetValue(NarrowToInt32(*i64) == 1);
    } else if (auto* b = std::get_if<bool>(&value)) {
        SetValue(*b);
    } else {
        SetValue(Value);
    }
}

// ---- DBString ----

void DBString::Configure(const nlohmann::json& fields) {
    String::Configure(fields);
    ReadField(fields, "Key", Key, name());
}

void DBString::SetValue(const std::string& value) {
    String::SetValue(value);
    Save();
}
void DBString::SetValue(const String& variable) {
    String::SetValue(variable);
    Save();
}

void DBString::Save() {
    DBManager::SetString(this, Key, Value);
}

void DBString::Load() {
    if (Key.empty() || !DBManager::HasKey(this, Key)) {
        Value = ResetToDefaultOnPlay ? DefaultValue : std::string();
        return;
    }
    Value = DBManager::GetString(this, Key);
}

void DBString::Update(const DBValue& value) {
    // Other kinds are ignored without a save, so a number in the image does not turn into text.
    if (auto* str = std::get_if<std::string>(&value)) {
        SetValue(*str);
    }
}

// ---- with events ----

void DBIntWithEvent::SetValue(int32_t value) {
    // The base call has already passed the new value to the store when the event is raised, so a
    // listener that reads it back sees the change.
    DBInt::SetValue(value);
    RaiseChanged();
}
void DBIntWithEvent::SetValue(const Int& variable) {
    DBInt::SetValue(variable);
    RaiseChanged();
}
void DBIntWithEvent::ApplyChange(int32_t amount) {
    DBInt::ApplyChange(amount);
    RaiseChanged();
}
void DBIntWithEvent::ApplyChange(const Int& variable) {
    DBInt::ApplyChange(variable);
    RaiseChanged();
}

void DBBoolWithEvent::SetValue(bool value) {
    DBBool::SetValue(value);
    if (ValueChanged) {
        ValueChanged->Invoke();
    }
}
void DBBoolWithEvent::SetValue(const Bool& variable) {
    // Forwards to the bool overload, which saves and raises; going through DBBool here as well
    // would save twice.
    DBBoolWithEvent::SetValue(variable.Value);
}

// ---- CustomSaveInt ----

void CustomSaveInt::Configure(const nlohmann::json& fields) {
    Int::Configure(fields);
    ReadField(fields, "Key", Key, name());
}

void CustomSaveInt::LoadValue() {
    if (Key.empty()) {
        Engine::Log::Error("[LIVEOPS] Key Not Found " + name());
        return;
    }
    // Goes to the database directly, since DBManager::GetInt would register the variable and put
    // it in the image. A key that is not stored reads as 0, and DefaultValue is not consulted.
    Value = DBManager::GetDatabase().GetInt(Key);
}

void CustomSaveInt::SaveValue() {
    if (Key.empty()) {
        Engine::Log::Error("[LIVEOPS] Key Not Found " + name());
        return;
    }
    // Database::SetInt flushes.
    DBManager::GetDatabase().SetInt(Key, Value);
}

} // namespace Keel::Variables
