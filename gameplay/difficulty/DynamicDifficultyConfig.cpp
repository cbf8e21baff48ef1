/*
 * Turns a JSON text into the tuning record and keeps the result until the text changes. GetData
 * compares the variable's present text with the copy taken at the last parse, passes a new one to
 * FromJson and falls back to the built-in defaults when that fails. FromJson takes a text whole or
 * not at all, with ReadMember checking each member's kind. CopyJson goes through GetData, so it
 * writes out the record in force, not the raw text.
 */
#include "gameplay/difficulty/DynamicDifficultyConfig.h"

#include "engine/Log.h"

#include <nlohmann/json.hpp>

namespace QM::GamePlay {

namespace {

// Reads one member into `out` when present; false when it is there with the wrong kind.
template <typename T> bool ReadMember(const nlohmann::json& object, const char* name, T& out) {
    auto it = object.find(name);
    // An absent member counts as success and leaves `out` alone, so the caller's preset stands.
    if (it == object.end()) {
        return true;
    }
    if constexpr (std::is_same_v<T, bool>) {
        if (!it->is_boolean()) {
            return false;
        }
        out = it->get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
        if (!it->is_number_integer()) {
            return false;
        }
        // Read as 64 bits first, so that 3000000000 is seen to be out of range and refused instead
        // of being cut to 32 bits.
        const auto v = it->get<int64_t>();
        if (v < INT32_MIN || v > INT32_MAX) {
            return false;
        }
        out = static_cast<T>(v);
    } else {
        if (!it->is_number()) {
            return false;
        }
        out = it->get<float>();
    }
    return true;
}

} // namespace

std::optional<DynamicDifficultyConfigData> DynamicDifficultyConfigData::FromJson(const std::string& text) {
    // With exceptions switched off by the last argument, malformed text comes back as a discarded
    // value.
    auto parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        return std::nullopt;
    }
    DynamicDifficultyConfigData d;
    // Zeroes replace the built-in defaults before reading: {"MaxValue": 5} gives bounds 0 to 5
    // and, with IsEnabled absent, a disabled record.
    d.IsEnabled = false;
    d.DefaultValue = 0;
    d.MinValue = 0;
    d.MaxValue = 0;
    d.ResetToDefaultOnIAP = false;
    d.MinDaysPassedToReset = 0;
    d.MinRemainingTilePercentageOnLevelFail = 0.0f;
    d.DeltaOnLevelComplete = 0.0f;
    d.DeltaOnLevelFail = 0.0f;
    d.DeltaOnLevelRetry = 0.0f;
    const bool ok =
        ReadMember(parsed, "IsEnabled", d.IsEnabled) && ReadMember(parsed, "DefaultValue", d.DefaultValue) &&
        ReadMember(parsed, "MinValue", d.MinValue) && ReadMember(parsed, "MaxValue", d.MaxValue) &&
        ReadMember(parsed, "ResetToDefaultOnIAP", d.ResetToDefaultOnIAP) &&
        ReadMember(parsed, "MinDaysPassedToReset", d.MinDaysPassedToReset) &&
        ReadMember(parsed, "MinRemainingTilePercentageOnLevelFail", d.MinRemainingTilePercentageOnLevelFail) &&
        ReadMember(parsed, "DeltaOnLevelComplete", d.DeltaOnLevelComplete) &&
        ReadMember(parsed, "DeltaOnLevelFail", d.DeltaOnLevelFail) &&
        ReadMember(parsed, "DeltaOnLevelRetry", d.DeltaOnLevelRetry);
    if (!ok) {
        return std::nullopt;
    }
    return d;
}

std::string DynamicDifficultyConfigData::ToJson() const {
    nlohmann::ordered_json j;
    j["IsEnabled"] = IsEnabled;
    j["DefaultValue"] = DefaultValue;
    j["MinValue"] = MinValue;
    j["MaxValue"] = MaxValue;
    j["ResetToDefaultOnIAP"] = ResetToDefaultOnIAP;
    j["MinDaysPassedToReset"] = MinDaysPassedToReset;
    j["MinRemainingTilePercentageOnLevelFail"] = MinRemainingTilePercentageOnLevelFail;
    j["DeltaOnLevelComplete"] = DeltaOnLevelComplete;
    j["DeltaOnLevelFail"] = DeltaOnLevelFail;
    j["DeltaOnLevelRetry"] = DeltaOnLevelRetry;
    return j.dump();
}

std::string DynamicDifficultyConfig::CurrentText() const {
    return DynamicDifficultyConfigJson ? DynamicDifficultyConfigJson->GetValue() : std::string();
}

// The reference points into Data, so a later call that finds a new text changes what it refers to.
const DynamicDifficultyConfigData& DynamicDifficultyConfig::GetData() {
    const std::string text = CurrentText();
    if (_dynamicDifficultyConfigJson.empty() || _dynamicDifficultyConfigJson != text || !Data) {
        _dynamicDifficultyConfigJson = text;
        if (text.empty()) {
            Data.emplace();
            Data->ResetToDefaults();
        } else {
            Data = DynamicDifficultyConfigData::FromJson(text);
            if (!Data) {
                Engine::Log::Error("[ERR][DD] The dynamic difficulty configuration does not parse; the built-in "
                                   "defaults apply");
            }
        }
    }
    // Filling Data after a failed parse also keeps the next call from parsing and logging the same
    // bad text again.
    if (!Data) {
        Data.emplace();
    }
    return *Data;
}

std::string DynamicDifficultyConfig::CopyJson() {
    return GetData().ToJson();
}

} // namespace QM::GamePlay
