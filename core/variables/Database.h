#pragma once

#include "core/Asset.h"

#include <cstdint>
#include <string>

namespace Platform {
class IPreferenceStore;
}

namespace Keel::Variables {

// The only code that touches the preference store. Int and bool writes flush at once; float and text writes
// reach the disk with the next flush.
class Database : public Asset {
public:
    explicit Database(Platform::IPreferenceStore* store) : store_(store) {}

    virtual bool HasKey(const std::string& key) const;
    // Commits the pending writes; inside a change group it waits for the group's end.
    virtual void Save();
    // Commits, then folds the store's journal into its file (at a pause and at quit).
    void Checkpoint();
    virtual void SetInt(const std::string& key, int32_t value);
    virtual int32_t GetInt(const std::string& key) const;
    virtual void SetFloat(const std::string& key, float value);
    virtual float GetFloat(const std::string& key) const;
    virtual void SetBool(const std::string& key, bool value);
    virtual bool GetBool(const std::string& key) const;
    virtual void SetString(const std::string& key, const std::string& value);
    virtual std::string GetString(const std::string& key) const;
    virtual void DeleteKey(const std::string& key);

    Platform::IPreferenceStore* Store() const { return store_; }

    // The change groups (see ChangeGroup): while one is open a save commits nothing; the end of the outermost answers
    // that the group's flush is due (always: its float and text writes must reach the disk with it too).
    static void BeginGroup() { ++groupDepth_; }
    static bool EndGroup() { return groupDepth_ > 0 && --groupDepth_ == 0; }
    static int GroupDepth() { return groupDepth_; }

private:
    static inline int groupDepth_ = 0;

    Platform::IPreferenceStore* store_;
};

} // namespace Keel::Variables
