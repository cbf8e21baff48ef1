#pragma once

#include "core/Asset.h"
#include "core/variables/Variables.h"

#include <cstdint>
#include <optional>
#include <string>

namespace QM::GamePlay {

// The tuning of the dynamic difficulty offset. The defaults here are the built-in ones, used when there is no
// text at all (or a text that does not parse); a member missing from a text takes the zero value instead.
struct DynamicDifficultyConfigData {
    bool IsEnabled = true;
    int32_t DefaultValue = 0;
    int32_t MinValue = -2;
    int32_t MaxValue = 3;
    bool ResetToDefaultOnIAP = false;
    int32_t MinDaysPassedToReset = 2;
    float MinRemainingTilePercentageOnLevelFail = 0.0f;
    float DeltaOnLevelComplete = 1.0f;
    float DeltaOnLevelFail = -1.0f;
    float DeltaOnLevelRetry = 0.0f;

    void ResetToDefaults() { *this = DynamicDifficultyConfigData{}; }
    // The record of a JSON text; none when the text is not an object of these members with the right kinds.
    static std::optional<DynamicDifficultyConfigData> FromJson(const std::string& text);
    std::string ToJson() const;
};

// The tuning record behind the offset, re-read whenever the text of its variable changes.
class DynamicDifficultyConfig : public Keel::Asset {
public:
    std::optional<DynamicDifficultyConfigData> Data;
    Keel::Variables::String* DynamicDifficultyConfigJson = nullptr;
    std::string _dynamicDifficultyConfigJson;

    // Always answers a record: the parsed text, or the built-in defaults for an empty or unparsable text.
    const DynamicDifficultyConfigData& GetData();
    // The current record as JSON, for the debug options to copy.
    std::string CopyJson();

private:
    std::string CurrentText() const;
};

} // namespace QM::GamePlay
