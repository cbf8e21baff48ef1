#pragma once

#include "core/variables/Variables.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <variant>

namespace Keel::Variables {

// A value taken from or given to the cloud-backup image, by its kind.
struct DBOther {
    bool operator==(const DBOther&) const = default;
};
using DBValue = std::variant<std::monostate, int32_t, int64_t, float, double, bool, std::string, DBOther>;

// Converts a member of a parsed JSON object into the kinds the restore distinguishes: integers that fit 32 bits
// become 32-bit ints, larger ones 64-bit; every non-integer number is a 64-bit float; objects and arrays are
// "anything else".
DBValue DBValueFromJson(const nlohmann::ordered_json& value);

class OverflowError : public std::overflow_error {
public:
    OverflowError() : std::overflow_error("Value was either too large or too small for an Int32.") {}
};

int32_t NarrowToInt32(int64_t v);

// A persisted variable as the registry and the backup image see it.
class IDBVariable {
public:
    virtual ~IDBVariable() = default;
    virtual void Update(const DBValue& value) = 0;
    virtual DBValue GetDBValue() = 0;
    virtual const std::string& StorageKey() const = 0;
};

class DBInt : public Int, public IDBVariable {
public:
    std::string Key;

    void Configure(const nlohmann::json& fields) override;
    void OnEnable() override { Load(); }

    void SetValue(int32_t value) override;
    void SetValue(const Int& variable) override;
    void ApplyChange(int32_t amount) override;
    void ApplyChange(const Int& variable) override;
    void Update(const DBValue& value) override;
    DBValue GetDBValue() override { return GetValue(); }
    const std::string& StorageKey() const override { return Key; }

    void SetKey(const std::string& key) { Key = key; }
    const std::string& GetKey() const { return Key; }
    void Refresh() { Load(); }

    virtual void Save();
    virtual void Load();
};

class DBFloat : public Float, public IDBVariable {
public:
    std::string Key;

    void Configure(const nlohmann::json& fields) override;
    void OnEnable() override { Load(); }

    void SetValue(float value) override;
    void SetValue(const Float& variable) override;
    void ApplyChange(float amount) override;
    void ApplyChange(const Float& variable) override;
    void Update(const DBValue& value) override;
    DBValue GetDBValue() override { return GetValue(); }
    const std::string& StorageKey() const override { return Key; }

    virtual void Save();
    virtual void Load();
};

class DBBool : public Bool, public IDBVariable {
public:
    std::string Key;

    void Configure(const nlohmann::json& fields) override;
    void OnEnable() override { Load(); }

    void SetValue(bool value) override;
    void SetValue(const Bool& variable) override;
    void Update(const DBValue& value) override;
    DBValue GetDBValue() override { return static_cast<int32_t>(Value ? 1 : 0); }
    const std::string& StorageKey() const override { return Key; }

    virtual void Save();
    virtual void Load();
};

class DBString : public String, public IDBVariable {
public:
    std::string Key;

    void Configure(const nlohmann::json& fields) override;
    void OnEnable() override { Load(); }

    void SetValue(const std::string& value) override;
    void SetValue(const String& variable) override;
    void Update(const DBValue& value) override;
    DBValue GetDBValue() override { return Value; }
    const std::string& StorageKey() const override { return Key; }
    void Refresh() { Load(); }

    virtual void Save();
    virtual void Load();
};

// An int whose every set raises `ValueChanged` after saving, also when the value stays the same.
class DBIntWithEvent : public DBInt {
public:
    Events::GameEvent* ValueChanged = &ownValueChanged_;

    void SetValue(int32_t value) override;
    void SetValue(const Int& variable) override;
    void ApplyChange(int32_t amount) override;
    void ApplyChange(const Int& variable) override;
    void AddListener(const Events::GameEventHandler& handler) { ValueChanged->Subscribe(handler); }
    void RemoveListener(const Events::GameEventHandler& handler) { ValueChanged->Unsubscribe(handler); }

protected:
    void RaiseChanged() {
        if (ValueChanged) {
            ValueChanged->Invoke();
        }
    }

private:
    Events::GameEvent ownValueChanged_;
};

class DBBoolWithEvent : public DBBool {
public:
    Events::GameEvent* ValueChanged = &ownValueChanged_;

    void SetValue(bool value) override;
    void SetValue(const Bool& variable) override;
    void AddListener(const Events::GameEventHandler& handler) { ValueChanged->Subscribe(handler); }
    void RemoveListener(const Events::GameEventHandler& handler) { ValueChanged->Unsubscribe(handler); }

private:
    Events::GameEvent ownValueChanged_;
};

// Unix seconds of the device's local clock.
class DBEpochTime : public DBInt {
public:
    static constexpr int32_t OneDayEpochValue = 86400;

    void AddDay() { ApplyChange(OneDayEpochValue); }
    void SubtractDay() { ApplyChange(-OneDayEpochValue); }
    void AddDays(int n) {
        for (int i = 0; i < n; ++i) {
            AddDay();
        }
    }
    void SubtractDays(int n) {
        for (int i = 0; i < n; ++i) {
            SubtractDay();
        }
    }
};

// An int kept under its own key but outside the registry, so never part of the backup image. Its setters do not
// write: the owner saves explicitly.
class CustomSaveInt : public Int {
public:
    std::string Key;

    void Configure(const nlohmann::json& fields) override;
    void OnEnable() override { LoadValue(); }

    void LoadValue();
    void Load() { LoadValue(); }
    void SaveValue();
    void Save() { SaveValue(); }
};

} // namespace Keel::Variables
