/*
 * Looks up per-level overrides in a list parsed from the JSON text of a string variable. A lookup
 * compares the variable's current text with the text last parsed and runs Init again when they
 * differ, so callers need not refresh anything. Pointers it returns point into the parsed list and
 * stop being valid once a later lookup parses again.
 */
#include "gameplay/difficulty/LevelConfigOverride.h"

#include <nlohmann/json.hpp>

namespace QM::GamePlay {

const LevelConfigData* LevelConfigOverrideData::GetOverrideDataForLevel(int32_t levelNumber) const {
    if (!LevelConfigDataList) {
        return nullptr;
    }
    for (const LevelConfigData& d : *LevelConfigDataList) {
        if (d.LevelNumber == levelNumber) {
            return &d;
        }
    }
    return nullptr;
}

// Never returns part of a list: entries collect in a local vector that is moved into the result
// only after the last one has been read.
LevelConfigOverrideData LevelConfigOverrideData::FromJson(const std::string& text) {
    LevelConfigOverrideData result;
    // The false argument turns parse exceptions off, so malformed text comes back as a discarded
    // value.
    auto parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        return result;
    }
    auto list = parsed.find("LevelConfigDataList");
    // An object without the key gives a present but empty list, unlike unreadable text, which
    // leaves the list absent.
    if (list == parsed.end()) {
        result.LevelConfigDataList.emplace();
        return result;
    }
    if (!list->is_array()) {
        return result;
    }
    std::vector<LevelConfigData> entries;
    for (const auto& e : *list) {
        if (!e.is_object()) {
            return result;
        }
        LevelConfigData d;
        // A key that is missing keeps the struct's default; a value of the wrong type, such as a
        // string for LevelNumber, throws here and rejects the whole list.
        try {
            if (e.contains("LevelNumber")) {
                d.LevelNumber = e.at("LevelNumber").get<int32_t>();
            }
            if (e.contains("LayoutName")) {
                d.LayoutName = e.at("LayoutName").get<std::string>();
            }
            if (e.contains("BaseDifficulty")) {
                d.BaseDifficulty = e.at("BaseDifficulty").get<int32_t>();
            }
            if (e.contains("EnableDD")) {
                d.EnableDD = e.at("EnableDD").get<bool>();
            }
        } catch (const nlohmann::json::exception&) {
            return result;
        }
        entries.push_back(std::move(d));
    }
    result.LevelConfigDataList = std::move(entries);
    return result;
}

std::string LevelConfigOverrideData::ToJson() const {
    // ordered_json writes the keys in the order they are added here, not alphabetically.
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    if (LevelConfigDataList) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const LevelConfigData& d : *LevelConfigDataList) {
            list.push_back({{"LevelNumber", d.LevelNumber},
                            {"LayoutName", d.LayoutName},
                            {"BaseDifficulty", d.BaseDifficulty},
                            {"EnableDD", d.EnableDD}});
        }
        j["LevelConfigDataList"] = std::move(list);
    }
    return j.dump();
}

void LevelConfigOverride::Init() {
    _levelConfigOverrideJson = LevelConfigOverrideJson ? LevelConfigOverrideJson->GetValue() : std::string();
    LevelConfigOverrideData = GamePlay::LevelConfigOverrideData::FromJson(_levelConfigOverrideJson);
    parsed_ = true;
}

const LevelConfigData* LevelConfigOverride::GetOverrideDataForLevel(int32_t levelNumber) {
    const std::string text = LevelConfigOverrideJson ? LevelConfigOverrideJson->GetValue() : std::string();
    // parsed_ forces the first parse even when the variable's text equals the still empty cached
    // text.
    if (!parsed_ || text != _levelConfigOverrideJson) {
        Init();
    }
    return LevelConfigOverrideData.GetOverrideDataForLevel(levelNumber);
}

} // namespace QM::GamePlay
