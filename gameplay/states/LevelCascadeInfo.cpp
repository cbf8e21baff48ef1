/*
 * Works out which layouts a level plays and how many tile entries each board has. LayoutsOfLevel
 * looks up the cascade key and the difficulty row, keeps both in members and returns the layout
 * names; GetTotalTilesCount loads each layout and stores the counts in the same order. Both
 * overwrite the result of the previous call, so the members describe the level asked for last.
 */
#include "gameplay/states/LevelCascadeInfo.h"

#include "gameplay/layouts/LayoutTileGeneration.h"
#include "gameplay/layouts/LevelLayout.h"

namespace QM::GamePlay {

void LevelCascadeInfo::CheckCascadeLevel(int32_t gameLevel) {
    _cascadeLevel = LevelCascadeDataList ? LevelCascadeDataList->GetCascadeKeyForLevel(gameLevel) : -1;
}

// Works from a fresh lookup and leaves _cascadeLevel as it is, so asking about another level does
// not disturb the stored one.
bool LevelCascadeInfo::IsCascadeLevel(int32_t gameLevel) const {
    if (!LevelCascadeDataList || !LevelCascadeDataList->CanShowCascade()) {
        return false;
    }
    return LevelCascadeDataList->Find(LevelCascadeDataList->GetCascadeKeyForLevel(gameLevel)) != nullptr;
}

std::vector<std::string> LevelCascadeInfo::LayoutsOfLevel(int32_t gameLevel) {
    CheckCascadeLevel(gameLevel);
    _levelDifficultyData.reset();
    if (LevelDifficultyDataList) {
        const int32_t rowLevel = _cascadeLevel >= 0 ? _cascadeLevel : gameLevel;
        if (const Meta::LevelDifficultyData* row = LevelDifficultyDataList->GetLevelDifficultyDataForLevel(rowLevel)) {
            _levelDifficultyData = *row;
        }
    }
    _layoutFileName = DefaultLayout;
    // A layout id of "-1" means that the row names none, and the default stays.
    if (_levelDifficultyData && _levelDifficultyData->LayoutId != "-1") {
        _layoutFileName = _levelDifficultyData->LayoutId;
    }
    std::vector<std::string> layouts;
    const Meta::LevelCascadeData* row =
        LevelCascadeDataList && _cascadeLevel >= 0 ? LevelCascadeDataList->Find(_cascadeLevel) : nullptr;
    // The boards counted are the boards played: a cascade row always plays its first layout (a name that is
    // no layout plays the default one) and its second only when it has two cascades.
    if (row) {
        layouts.push_back(row->Cascade1Layout);
        // With TotalCascades 1 the result is two boards, with 2 it is three; the main board is
        // last in both.
        if (row->TotalCascades >= 2) {
            layouts.push_back(row->Cascade2Layout);
        }
    }
    layouts.push_back(_layoutFileName);
    return layouts;
}

int32_t LevelCascadeInfo::GetTotalTilesFromLevel(int32_t gameLevel) {
    return GetTotalTilesCount(LayoutsOfLevel(gameLevel));
}

// Layouts of 30, 45 and 90 entries give CascadeTileCounts {30, 45, 90} and a return value of 165.
// A layout that cannot be loaded, even as the fallback, still adds a 0, so positions keep matching
// the boards.
int32_t LevelCascadeInfo::GetTotalTilesCount(const std::vector<std::string>& layouts) {
    CascadeTileCounts.clear();
    TotalTilesCount = 0;
    for (const std::string& name : layouts) {
        std::unique_ptr<Layouts::LevelLayout> layout = Layouts::LevelLayout::CreateLevelLayoutFromFile(name);
        if (!layout || !Layouts::LayoutTileGeneration::Unplayable(*layout).empty()) {
            layout = Layouts::LevelLayout::CreateLevelLayoutFromFile(Layouts::LayoutTileGeneration::FallbackLayout);
        }
        const int32_t count = layout ? layout->EntryCount() : 0;
        CascadeTileCounts.push_back(count);
        TotalTilesCount += count;
    }
    return TotalTilesCount;
}

} // namespace QM::GamePlay
