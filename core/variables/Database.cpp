#include "core/variables/Database.h"

#include "engine/Log.h"
#include "platform/IPreferenceStore.h"

#include <limits>
#include <string>

namespace Keel::Variables {

bool Database::HasKey(const std::string& key) const {
    return store_ && store_->HasKey(key);
}

void Database::Save() {
    // Inside a change group the end of the outermost group commits everything at once.
    if (groupDepth_ > 0) {
        return;
    }
    if (store_) {
        store_->Flush();
    }
}

void Database::Checkpoint() {
    if (store_ && groupDepth_ == 0) {
        store_->Checkpoint();
    }
}

void Database::SetInt(const std::string& key, int32_t value) {
    if (store_) {
        store_->SetInt(key, value);
    }
    Save();
}

int32_t Database::GetInt(const std::string& key) const {
    if (!store_) {
        return 0;
    }
    int64_t v = store_->GetInt(key, 0);
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
        // Only a damaged or foreign file holds such a value; the nearest int is the least surprising reading.
        const int32_t nearest = v < 0 ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
        Engine::Log::Error("[ERR][DBM] The stored value " + std::to_string(v) + " of " + key +
                           " is beyond the int range; reading " + std::to_string(nearest));
        return nearest;
    }
    return static_cast<int32_t>(v);
}

void Database::SetFloat(const std::string& key, float value) {
    if (store_) {
        store_->SetFloat(key, value);
    }
}

float Database::GetFloat(const std::string& key) const {
    return store_ ? store_->GetFloat(key, 0.0f) : 0.0f;
}

void Database::SetBool(const std::string& key, bool value) {
    if (store_) {
        store_->SetInt(key, value ? 1 : 0);
    }
    Save();
}

bool Database::GetBool(const std::string& key) const {
    return store_ && store_->GetInt(key, 0) == 1;
}

void Database::SetString(const std::string& key, const std::string& value) {
    if (store_) {
        store_->SetString(key, value);
    }
}

std::string Database::GetString(const std::string& key) const {
    return store_ ? store_->GetString(key, "") : "";
}

void Database::DeleteKey(const std::string& key) {
    if (store_) {
        store_->DeleteKey(key);
    }
    // A removal must survive a crash like any other change of saved progress.
    Save();
}

} // namespace Keel::Variables
