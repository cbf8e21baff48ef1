/*
 * Holds run-time values that other code can share by reference to one asset object. Each concrete
 * type inherits a public Value and DefaultValue from one template, and OnEnable copies the default
 * over the value when the reset flag is set. Writes normally go through the virtual SetValue and
 * ApplyChange, so a subclass can add behaviour there, as the bool with an event does. A direct
 * write to Value skips those overrides.
 */
#pragma once

#include "core/Asset.h"
#include "core/events/GameEvent.h"
#include "engine/Math.h"

#include <cstdint>
#include <string>

namespace Keel::Variables {

// Run-time variables: a value, a default and whether the value is reset to the default when the asset loads.
// Nothing else happens on a change: no event, no storage.
template <typename T> class BasicVariable : public Asset {
public:
    T Value{};
    T DefaultValue{};
    bool ResetToDefaultOnPlay = true;

    // Overwrites whatever Value held before, so DefaultValue must be filled in before this runs.
    // With the flag off, Value stays as it was.
    void OnEnable() override {
        if (ResetToDefaultOnPlay) {
            Value = DefaultValue;
        }
    }
    // Lets a variable stand where a plain T is expected. It returns a copy, which for a string
    // means copying the text; String::GetValue returns a reference instead.
    operator T() const { return Value; }
    bool ExpectsContent() const override { return true; }
};

// The type of `out` picks the overload, so a member's C++ type decides how its field is read.
void ReadField(const nlohmann::json& fields, const char* member, int& out, const std::string& asset);
void ReadField(const nlohmann::json& fields, const char* member, float& out, const std::string& asset);
void ReadField(const nlohmann::json& fields, const char* member, bool& out, const std::string& asset);
void ReadField(const nlohmann::json& fields, const char* member, std::string& out, const std::string& asset);
void ReadField(const nlohmann::json& fields, const char* member, Engine::Vec2& out, const std::string& asset);
void ReadField(const nlohmann::json& fields, const char* member, Engine::Vec3& out, const std::string& asset);

class Int : public BasicVariable<int32_t> {
public:
    void Configure(const nlohmann::json& fields) override;
    virtual int32_t GetValue() const { return Value; }
    virtual void SetValue(int32_t value) { Value = value; }
    // Takes over only the current value; the default and the reset flag of this variable stay as
    // they are.
    virtual void SetValue(const Int& variable) { Value = variable.Value; }
    // Saturates at the int range: a counter taken from a server copy at the limit must not wrap.
    virtual void ApplyChange(int32_t amount) { Value = AddWithoutWrap(Value, amount); }
    virtual void ApplyChange(const Int& variable) { Value = AddWithoutWrap(Value, variable.Value); }

    // Addition can overflow only when both operands have the same sign, so the sign of b alone
    // tells which limit was passed. For example, 2147483645 + 5 overflows with b > 0 and gives
    // 2147483647, while -2147483647 + -5 gives -2147483648.
    static int32_t AddWithoutWrap(int32_t a, int32_t b) {
        int32_t sum = 0;
        if (__builtin_add_overflow(a, b, &sum)) {
            return b > 0 ? INT32_MAX : INT32_MIN;
        }
        return sum;
    }
};

class Float : public BasicVariable<float> {
public:
    void Configure(const nlohmann::json& fields) override;
    virtual float GetValue() const { return Value; }
    virtual void SetValue(float value) { Value = value; }
    virtual void SetValue(const Float& variable) { Value = variable.Value; }
    // Plain float addition, without the saturation Int has. Small amounts can vanish in large
    // values: 16777216 + 1 stays 16777216.
    virtual void ApplyChange(float amount) { Value += amount; }
    virtual void ApplyChange(const Float& variable) { Value += variable.Value; }
};

class Bool : public BasicVariable<bool> {
public:
    void Configure(const nlohmann::json& fields) override;
    bool GetValue() const { return Value; }
    virtual void SetValue(bool value) { Value = value; }
    virtual void SetValue(const Bool& variable) { Value = variable.Value; }
};

class String : public BasicVariable<std::string> {
public:
    void Configure(const nlohmann::json& fields) override;
    // The reference points into this variable, so it shows later changes and must not outlive the
    // variable.
    const std::string& GetValue() const { return Value; }
    virtual void SetValue(const std::string& value) { Value = value; }
    virtual void SetValue(const String& variable) { Value = variable.Value; }
    // Works on demand and ignores ResetToDefaultOnPlay.
    virtual void ResetToDefault() { Value = DefaultValue; }
};

class Vector2Shared : public BasicVariable<Engine::Vec2> {
public:
    void Configure(const nlohmann::json& fields) override;
    Engine::Vec2 GetValue() const { return Value; }
    virtual void SetValue(Engine::Vec2 value) { Value = value; }
    virtual void SetValue(const Vector2Shared& variable) { Value = variable.Value; }
    virtual void ApplyChange(Engine::Vec2 amount) { Value += amount; }
    virtual void ApplyChange(const Vector2Shared& variable) { Value += variable.Value; }
};

// A bool whose every set raises `ValueChanged`, also when the value stays the same.
class BoolWithEvent : public Bool {
public:
    // Content may point this at a shared event asset; by default the variable carries its own.
    Events::GameEvent* ValueChanged = &ownValueChanged_;

    // Both overloads are overridden, so neither way of setting skips the event. Overriding just
    // one would also hide the other from callers that use this type directly.
    void SetValue(bool value) override;
    void SetValue(const Bool& variable) override;
    void AddListener(const Events::GameEventHandler& handler);
    void RemoveListener(const Events::GameEventHandler& handler);

private:
    // Lives inside the variable, so the default ValueChanged pointer is valid only as long as the
    // variable is.
    Events::GameEvent ownValueChanged_;
};

} // namespace Keel::Variables

class Vector3Shared : public Keel::Variables::BasicVariable<Engine::Vec3> {
public:
    void Configure(const nlohmann::json& fields) override;
    Engine::Vec3 GetValue() const { return Value; }
    // A Vec2 argument converts implicitly to a Vec3 with z = 0, so passing one here clears z;
    // passed to ApplyChange it leaves z unchanged.
    virtual void SetValue(Engine::Vec3 value) { Value = value; }
    virtual void SetValue(const Vector3Shared& variable) { Value = variable.Value; }
    virtual void ApplyChange(Engine::Vec3 amount) { Value += amount; }
    virtual void ApplyChange(const Vector3Shared& variable) { Value += variable.Value; }
};
