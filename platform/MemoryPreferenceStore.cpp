/*
 * Reads and writes act on the live image alone, and a successful flush copies that image whole
 * over the committed one. Deleted keys therefore need no record of their own: they are simply
 * absent from the next copy.
 */
#include "platform/MemoryPreferenceStore.h"

#include "engine/Log.h"

namespace Platform {

int64_t MemoryPreferenceStore::GetInt(std::string_view key, int64_t defaultValue) const {
    return current_.GetInt(key, defaultValue);
}

float MemoryPreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    return current_.GetFloat(key, defaultValue);
}

std::string MemoryPreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    return current_.GetString(key, defaultValue);
}

void MemoryPreferenceStore::SetInt(std::string_view key, int64_t value) {
    current_.Set(key, value);
}

void MemoryPreferenceStore::SetFloat(std::string_view key, float value) {
    if (PreferenceValues::IsStorableFloat(key, value)) {
        current_.Set(key, value);
    }
}

void MemoryPreferenceStore::SetString(std::string_view key, std::string_view value) {
    current_.Set(key, std::string(value));
}

bool MemoryPreferenceStore::Flush() {
    ++flushCount_;
    // A scripted failure returns before the copy, so the committed image stays as it was and the
    // live values wait for the next flush.
    if (flushFails_) {
        Engine::Log::Error("[ERR][DBM] Could not save the preferences (scripted failure)");
        return false;
    }
    committed_ = current_;
    return true;
}

} // namespace Platform
