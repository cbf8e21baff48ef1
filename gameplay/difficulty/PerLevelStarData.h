#pragma once

#include "core/Asset.h"
#include "core/variables/DBVariables.h"

#include <cstdint>
#include <map>

namespace QM::GamePlay {

// A persisted map from level number to the stars earned there, kept as a JSON object keyed by level number.
class PerLevelStarData : public Keel::Asset {
public:
    Keel::Variables::DBInt* GameLevel = nullptr;
    Keel::Variables::Int* CurrentLevelStars = nullptr;
    Keel::Variables::DBString* LevelStarDataCloudSync = nullptr;
    std::map<int32_t, int32_t> LevelStarTable;

    // A stored text that does not parse leaves an empty table.
    void Load();
    void Save();
    // Records the current level's stars; an entry already there keeps the higher count.
    void AddLevelStarData();
};

} // namespace QM::GamePlay
