#pragma once

#include "core/Asset.h"
#include "core/variables/DBVariables.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace QM::GamePlay {

struct LevelStarsInfo {
    int32_t LevelNumber = 0;
    int32_t StarsAttainedCount = 0;

    LevelStarsInfo() = default;
    LevelStarsInfo(int32_t levelNumber, int32_t starsCount)
        : LevelNumber(levelNumber), StarsAttainedCount(starsCount) {}
};

struct LevelPlayedDataList {
    std::vector<LevelStarsInfo> List;

    static std::optional<LevelPlayedDataList> FromJson(const std::string& text);
    std::string ToJson() const;
};

// The best star count of every completed level, in one persisted JSON text. Entries are found by their level
// number, so a level completed out of order still keeps its own entry. The text is read again whenever it no longer
// holds what was last read or written (a server copy restored it), so a win never writes a stale list over it.
class LevelsPlayedData : public Keel::Asset {
public:
    std::optional<LevelPlayedDataList> LevelsList;
    Keel::Variables::DBString* LevelStarData = nullptr;

    void OnEnable() override { Load(); }

    // A stored text that does not parse is logged and read as an empty list.
    void Load();
    void Save();
    void AddLevel(const LevelStarsInfo& levelStarsInfo);
    void AddLevel(int32_t levelNumber, int32_t starsAttained) { AddLevel(LevelStarsInfo(levelNumber, starsAttained)); }
    bool CanGiveStars(int32_t levelNumber, int32_t starsAttained);
    int32_t GetDeltaStarsCount(int32_t levelNumber, int32_t starsAttained);

private:
    void Refresh();
    LevelStarsInfo* Entry(int32_t levelNumber);
    LevelPlayedDataList& List();

    std::optional<std::string> _knownText;
};

} // namespace QM::GamePlay
