#pragma once

#include "core/variables/DBVariables.h"
#include "gameplay/design/DesignRecords.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Resources;
}

namespace QM::Meta {

class WorldMapData;

// Cell parsers of the design tables. The integer and float parsers throw std::invalid_argument on a cell that
// does not parse; the reader turns that into a logged, skipped row.
class Utilities {
public:
    static int32_t ToInt(std::string_view cell);
    static float ToFloat(std::string_view cell);
    static double ToDouble(std::string_view cell);
    static bool ToBool(std::string_view cell) { return cell == "TRUE"; }
    static DailyChallengeGameType ParseDailyChallenge(std::string_view cell);
    static MissionType GetMissionType(std::string_view cell);
    static PowerUpType GetPowerupType(std::string_view cell);
    static int32_t GetRewardValue(int32_t difficulty) { return difficulty == 0 ? 10 : (difficulty == 2 ? 50 : 25); }
};

// The design tables: one comma-separated text of 16 sections, loaded once at boot.
class MetaData : public Keel::Asset {
public:
    using Row = std::vector<std::string_view>;
    using RowParser = std::function<void(const Row&)>;

    Keel::Variables::String* DefaultMetaFileName = nullptr;
    Keel::Variables::String* LoadedMetaFileName = nullptr;
    Keel::Variables::DBString* MetaFileNameToLoad = nullptr;
    Keel::Variables::RuntimeDictionaryIntInt* TileUnlockData = nullptr;
    QM::Meta::LevelDifficultyDataList* LevelDifficultyDataList = nullptr;
    QM::Meta::DailyChallengeDataList* DailyChallengeCalendar = nullptr;
    QM::Meta::TileUnlockDataList* TileUnlockDataList = nullptr;
    QM::Meta::MissionDataList* AllMissionsList = nullptr;
    QM::Meta::AlgoDifficultyDataDictionary* AlgoDifficulty = nullptr;
    QM::Meta::AlgoDifficultyDataDictionary* DailyChallengeAlgoDifficulty = nullptr;
    QM::Meta::SpecialTileProbabilitiesDictionary* CollectibleTileProbabilities = nullptr;
    std::vector<DailyMissionDayData> DailyMissionList;
    QM::Meta::TileCollectionRewards* EventBigReward = nullptr;
    QM::Meta::TileCollectionRewards* EventSmallReward = nullptr;
    Monetization::IAPRewardType* UndoReward = nullptr;
    Monetization::IAPRewardType* CoinsReward = nullptr;
    Monetization::IAPRewardType* ShuffleReward = nullptr;
    Monetization::IAPRewardType* MagnetReward = nullptr;
    QM::Meta::WorldMapData* WorldMapData = nullptr;
    QM::Meta::LevelCascadeDataList* LevelCascadeDataList = nullptr;

    // Where the table text is read from (the folder "design" of the content).
    const Engine::Resources* Resources = nullptr;

    void Init();
    bool LoadData();
    bool LoadDataUsingCSV(std::string_view text);

    // Rows dropped because they did not parse, in the last load.
    int RejectedRows() const { return rejectedRows_; }

private:
    void Register(const char* key, RowParser parser);
    Monetization::IAPRewardType* TryParseRewardType(std::string_view cell) const;
    void LoadRewardStep(TileCollectionRewards* ladder, const Row& row);

    std::vector<std::pair<std::string, RowParser>> _metaDataParseActions;
    int rejectedRows_ = 0;
};

} // namespace QM::Meta
