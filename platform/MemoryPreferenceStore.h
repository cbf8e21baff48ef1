#pragma once

#include "platform/IPreferenceStore.h"
#include "platform/PreferenceValues.h"

namespace Platform {

// A preference store kept in memory for tests. It keeps what the last successful flush committed apart from the
// live values, so a test can drop the unflushed writes the way a killed process loses them.
class MemoryPreferenceStore final : public IPreferenceStore {
public:
    bool HasKey(std::string_view key) const override { return current_.Has(key); }
    int64_t GetInt(std::string_view key, int64_t defaultValue) const override;
    float GetFloat(std::string_view key, float defaultValue) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue) const override;

    void SetInt(std::string_view key, int64_t value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;

    void DeleteKey(std::string_view key) override { current_.Erase(key); }
    void DeleteAll() override { current_.Clear(); }

    // Counts every call, also the failing ones.
    bool Flush() override;

    int FlushCount() const { return flushCount_; }
    void SetFlushFails(bool fails) { flushFails_ = fails; }
    // Goes back to what the last successful flush committed, as a restart after a kill would.
    void DiscardUnflushed() { current_ = committed_; }
    const PreferenceValues& Committed() const { return committed_; }

private:
    PreferenceValues current_;
    PreferenceValues committed_;
    int flushCount_ = 0;
    bool flushFails_ = false;
};

} // namespace Platform
