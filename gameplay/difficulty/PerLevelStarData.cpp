/*
 * Keeps a table of stars per level in step with a stored JSON text such as {"12":3}. Load has to
 * run before the first AddLevelStarData, because Save replaces the whole stored text with what the
 * table holds.
 */
#include "gameplay/difficulty/PerLevelStarData.h"

#include "engine/Log.h"

#include <nlohmann/json.hpp>

#include <charconv>

namespace QM::GamePlay {

void PerLevelStarData::Load() {
    LevelStarTable.clear();
    if (!LevelStarDataCloudSync || LevelStarDataCloudSync->GetValue().empty()) {
        return;
    }
    auto parsed = nlohmann::json::parse(LevelStarDataCloudSync->GetValue(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        Engine::Log::Error("[ERR][STARS] The per-level star text does not parse; starting from an empty table");
        return;
    }
    for (const auto& [key, value] : parsed.items()) {
        int32_t level = 0;
        const auto* end = key.data() + key.size();
        // The key must be read to its last character: "12" is taken, while "12a" stops at the
        // letter and is skipped. A value of 2.0 is skipped too, as it is not an integer.
        if (std::from_chars(key.data(), end, level).ptr != end || !value.is_number_integer()) {
            continue;
        }
        LevelStarTable[level] = value.get<int32_t>();
    }
}

void PerLevelStarData::Save() {
    if (!LevelStarDataCloudSync) {
        return;
    }
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [level, stars] : LevelStarTable) {
        j[std::to_string(level)] = stars;
    }
    LevelStarDataCloudSync->SetValue(j.dump());
}

void PerLevelStarData::AddLevelStarData() {
    if (!GameLevel || !CurrentLevelStars) {
        return;
    }
    const int32_t level = GameLevel->GetValue();
    const int32_t stars = CurrentLevelStars->GetValue();
    auto it = LevelStarTable.find(level);
    if (it == LevelStarTable.end()) {
        LevelStarTable.emplace(level, stars);
    } else if (stars > it->second) {
        // With 2 stars stored, a result of 3 replaces them and a result of 1 changes nothing.
        it->second = stars;
    }
    Save();
}

} // namespace QM::GamePlay
