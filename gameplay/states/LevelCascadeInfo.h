#pragma once

#include "core/Asset.h"
#include "gameplay/design/DesignRecords.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace QM::GamePlay {

// The boards of a main level, in order of play (up to two cascade boards, then the main board), counted in tile
// entries for the star meter, the page dots and the resume.
class LevelCascadeInfo : public Keel::Asset {
public:
    static constexpr const char* DefaultLayout = "layout101";

    std::vector<int32_t> CascadeTileCounts;
    int32_t TotalTilesCount = 0;
    Meta::LevelCascadeDataList* LevelCascadeDataList = nullptr;
    Meta::LevelDifficultyDataList* LevelDifficultyDataList = nullptr;
    std::optional<Meta::LevelDifficultyData> _levelDifficultyData;
    std::string _layoutFileName;
    int32_t _cascadeLevel = -1;

    virtual ~LevelCascadeInfo() = default;
    void CheckCascadeLevel(int32_t gameLevel);
    virtual bool IsCascadeLevel(int32_t gameLevel) const;
    virtual int32_t GetTotalTilesFromLevel(int32_t gameLevel);
    // Tile entries of each layout (a pile counts once). A layout that cannot make a board counts as the default
    // layout the board falls back to.
    int32_t GetTotalTilesCount(const std::vector<std::string>& layouts);

    // The layouts of the level's boards in order of play.
    std::vector<std::string> LayoutsOfLevel(int32_t gameLevel);
};

} // namespace QM::GamePlay
