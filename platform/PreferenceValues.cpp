/*
 * Keeps each preference as a variant in an ordered map and applies the typing rules on top of it.
 * The typed reads go through one lookup and then ask the variant for exactly their type, without
 * converting between types.
 */
#include "platform/PreferenceValues.h"

#include "engine/Log.h"

#include <cmath>
#include <utility>

namespace Platform {

const PreferenceValue* PreferenceValues::Find(std::string_view key) const {
    // The map's transparent comparator lets a string_view be looked up without building a
    // std::string. The pointer handed out stays valid until its key is erased or the map is
    // cleared.
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

int64_t PreferenceValues::GetInt(std::string_view key, int64_t defaultValue) const {
    const PreferenceValue* value = Find(key);
    // A key holding the float 1.0 gives null here, so GetInt answers the default, not 1.
    const int64_t* stored = value ? std::get_if<int64_t>(value) : nullptr;
    return stored ? *stored : defaultValue;
}

float PreferenceValues::GetFloat(std::string_view key, float defaultValue) const {
    const PreferenceValue* value = Find(key);
    const float* stored = value ? std::get_if<float>(value) : nullptr;
    return stored ? *stored : defaultValue;
}

std::string PreferenceValues::GetString(std::string_view key, std::string_view defaultValue) const {
    const PreferenceValue* value = Find(key);
    const std::string* stored = value ? std::get_if<std::string>(value) : nullptr;
    return stored ? *stored : std::string(defaultValue);
}

void PreferenceValues::Set(std::string_view key, PreferenceValue value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
    } else {
        // Assigning the whole variant changes the stored type along with the value.
        it->second = std::move(value);
    }
}

bool PreferenceValues::IsStorableFloat(std::string_view key, float value) {
    // Only NaN is turned away; infinities pass.
    if (!std::isnan(value)) {
        return true;
    }
    Engine::Log::Error("[ERR][DBM] Refused to store NaN under the key " + std::string(key));
    return false;
}

bool PreferenceValues::Erase(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        return false;
    }
    values_.erase(it);
    return true;
}

} // namespace Platform
