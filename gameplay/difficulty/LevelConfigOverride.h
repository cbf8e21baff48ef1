#pragma once

#include "core/Asset.h"
#include "core/variables/Variables.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace QM::GamePlay {

// One level whose layout and base difficulty are replaced, with the dynamic offset on or off for it.
struct LevelConfigData {
    int32_t LevelNumber = 0;
    std::string LayoutName;
    int32_t BaseDifficulty = 0;
    bool EnableDD = false;
};

struct LevelConfigOverrideData {
    // Absent when the text did not parse: then no level is overridden.
    std::optional<std::vector<LevelConfigData>> LevelConfigDataList;

    // The first entry for the level, or none.
    const LevelConfigData* GetOverrideDataForLevel(int32_t levelNumber) const;
    static LevelConfigOverrideData FromJson(const std::string& text);
    std::string ToJson() const;
};

// The per-level overrides, parsed from the text of a string variable (content or a remote value) and parsed
// again whenever that text changes.
class LevelConfigOverride : public Keel::Asset {
public:
    GamePlay::LevelConfigOverrideData LevelConfigOverrideData;
    Keel::Variables::String* LevelConfigOverrideJson = nullptr;
    std::string _levelConfigOverrideJson;

    void Init();
    const LevelConfigData* GetOverrideDataForLevel(int32_t levelNumber);
    std::string CopyJson() const { return LevelConfigOverrideData.ToJson(); }

private:
    bool parsed_ = false;
};

} // namespace QM::GamePlay
