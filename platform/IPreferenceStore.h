#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Platform {

// The key-value store the game's persisted variables live in. Each key holds one value of one type; setting a key
// with another type replaces it, and a typed read of a key holding another type answers the default. Reads see this
// process's writes at once; writes reach the disk only when Flush() commits them.
class IPreferenceStore {
public:
    virtual ~IPreferenceStore() = default;

    virtual bool HasKey(std::string_view key) const = 0;
    virtual int64_t GetInt(std::string_view key, int64_t defaultValue) const = 0;
    virtual float GetFloat(std::string_view key, float defaultValue) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue) const = 0;

    virtual void SetInt(std::string_view key, int64_t value) = 0;
    // A NaN is refused with a logged error and the key keeps its value: it has no stored form.
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;

    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;

    // Commits every pending write at once; false (with a logged error) leaves them pending for the next flush.
    virtual bool Flush() = 0;
    // Flushes, then folds the store's journal into its main file, so that damage to the journal can cost at most
    // the writes after the last checkpoint. The game calls it at every pause and at quit.
    virtual bool Checkpoint() { return Flush(); }
};

} // namespace Platform
