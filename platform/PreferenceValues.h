#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace Platform {

using PreferenceValue = std::variant<int64_t, float, std::string>;

// The in-memory image of a preference store, with the typed read and write rules every store shares.
class PreferenceValues {
public:
    using Map = std::map<std::string, PreferenceValue, std::less<>>;

    bool Has(std::string_view key) const { return values_.find(key) != values_.end(); }
    const PreferenceValue* Find(std::string_view key) const;

    int64_t GetInt(std::string_view key, int64_t defaultValue) const;
    float GetFloat(std::string_view key, float defaultValue) const;
    std::string GetString(std::string_view key, std::string_view defaultValue) const;

    void Set(std::string_view key, PreferenceValue value);
    // False when the float cannot be stored (NaN); the refusal is logged.
    static bool IsStorableFloat(std::string_view key, float value);
    // True when the key was present.
    bool Erase(std::string_view key);
    void Clear() { values_.clear(); }

    const Map& All() const { return values_; }
    Map& All() { return values_; }

private:
    Map values_;
};

} // namespace Platform
