/*
 * Defines the records that the design table is parsed into, together with the containers that hold
 * and look them up. Rows are kept either by position, in arrays, or by key, in dictionaries, and
 * each container applies its own rule for a level without a row of its own. Most lookups return a
 * pointer or reference into the container, which stays usable only until that container changes.
 */
#pragma once

#include "core/collections/Array.h"
#include "core/collections/RuntimeDictionary.h"
#include "core/inventory/IAPReward.h"
#include "core/variables/Variables.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace QM::Meta {

// One row of the level table. LevelDifficultyDataList finds it by its place in the list, not by
// the Level field.
struct LevelDifficultyData {
    int32_t Level = 0;
    int32_t CheckPoint = 0;
    int32_t LocalLevel = 0;
    int32_t AlgoDifficultyMin = 0;
    int32_t AlgoDifficultyMax = 0;
    int32_t LayoutDifficultyMin = 0;
    int32_t LayoutDifficultyMax = 0;
    float LevelDifficulty = 0.0f;
    std::string LayoutId;
    bool operator==(const LevelDifficultyData&) const = default;
};

enum class DepthDifficulty { None = 0, Easy = 1, Medium = 2, Hard = 3, DeepHide = 4 };

// Tuning values for generating a board, keyed by Difficulty. The joint and inverted probabilities
// act as shares: they are multiplied by a tile count to get a number of tiles.
struct AlgoDifficultyData {
    int32_t Difficulty = 0;
    int32_t SetVarietyMin = 0;
    int32_t SetVarietyMax = 0;
    float SetCountOneProbability = 0.0f;
    float SetDepthProbability = 0.0f;
    float SetEasyDepthProbability = 0.0f;
    float SetMediumDepthProbability = 0.0f;
    float SetHardDepthProbability = 0.0f;
    float SetDeepHideProbability = 0.0f;
    float JointTileProbability = 0.0f;
    float InvertedTileProbability = 0.0f;
    float AlgoDifficulty = 0.0f;

    // A probability of zero switches the feature off altogether, so the board step returns before
    // it counts anything.
    bool CanSpawnJointTiles() const { return JointTileProbability > 0.0f; }
    bool CanSpawnInvertedTiles() const { return InvertedTileProbability > 0.0f; }
    // Draws the depth of the next set of three from the process-wide random source.
    DepthDifficulty GetNextSetDepthDifficulty(int layersAvailable) const;
    // The rule without the random draw: r is the roll, from 0 to 1, so a given roll gives a
    // repeatable result. It returns Easy, Medium or Hard only.
    DepthDifficulty DepthFor(float r, int layersAvailable) const;
};

struct TileUnlockInfo {
    int32_t Level = 0;
    float Progress = 0.0f;
};

// One step of the tile unlock sequence. The table fills in the level, progress, reward flag and
// coin value; IsUnlocked is not among its columns and starts as false.
struct TileUnlockData {
    bool IsRewarded = false;
    bool IsUnlocked = false;
    TileUnlockInfo UnlockInfo;
    int32_t CoinValue = 0;
    bool operator==(const TileUnlockData& o) const {
        return IsRewarded == o.IsRewarded && IsUnlocked == o.IsUnlocked && UnlockInfo.Level == o.UnlockInfo.Level &&
               UnlockInfo.Progress == o.UnlockInfo.Progress && CoinValue == o.CoinValue;
    }
};

enum class DailyChallengeGameType { Invalid = 0, Stack = 1, FlipTiles = 2, AutoShuffle = 3, CollectTiles = 4 };

// One calendar day of the daily challenge. A game mode word the parser does not know leaves
// GameMode at Invalid, so that value can occur in loaded data.
struct DailyChallengeData {
    DailyChallengeGameType GameMode = DailyChallengeGameType::Invalid;
    int32_t Date = 0;
    int32_t AutoShuffleMerges = 0;
    int32_t Difficulty = 0;
    int32_t TileVarianceOverride = 0;
    std::string LayoutID;
    bool HasTimer = false;
    bool InfiniteUndo = false;
    bool InfiniteMagnet = false;
    bool InfiniteShuffle = false;
    bool OverrideTileVariance = false;
    float Timer = 0.0f;
    float ReviveTime = 0.0f;
    float ReviveCost = 0.0f;
    float AutoFlipTime = 0.0f;
    bool operator==(const DailyChallengeData&) const = default;
};

enum class MissionType {
    CollectStars = 0,
    CompleteCheckpoints = 1,
    CompleteLevels = 2,
    UseSpinWheel = 3,
    CollectHiddenTiles = 4,
    CollectJointTiles = 5,
    CollectAnyTiles = 6,
    CollectTiles = 7,
    UsePowerups = 8,
};

enum class PowerUpType { Magnet = 0, Shuffle = 1, Undo = 2 };

// One daily mission with its progress. PowerupType has meaning only for UsePowerups and TileType
// only for CollectTiles; for other missions they keep their defaults.
struct MissionData {
    int32_t Day = 0;
    int32_t MissionId = 0;
    int32_t CollectedCount = 0;
    int32_t Difficulty = 0;
    int32_t CountRequired = 0;
    int32_t Reward = 0;
    MissionType DailyMissionType = MissionType::UsePowerups;
    PowerUpType PowerupType = PowerUpType::Magnet;
    int32_t TileType = 0;
    int32_t CurrentState = 0;
    // Stays -1 until a tile is assigned; the loader sets it together with TileType for
    // CollectTiles missions.
    int32_t _activeTileId = -1;
    bool operator==(const MissionData&) const = default;
};

struct DailyMissionDayData {
    std::vector<MissionData> MissionDataList;
    std::vector<MissionType> GetAllMissionTypes() const;
};

// One step of a cumulative distribution. Probability is the running total up to and including this
// entry, from 0 to 1, so the order of the entries matters. The default of -1 can never match a
// roll.
struct SpecialTileProbabilities {
    int32_t Count = -1;
    float Probability = -1.0f;
};

struct LevelCascadeData {
    int32_t LevelNumber = 0;
    std::string Cascade1Layout;
    int32_t Cascade1AlgoDifficulty = 0;
    std::string Cascade2Layout;
    int32_t Cascade2AlgoDifficulty = 0;
    int32_t TotalCascades = 1;

    LevelCascadeData() = default;
    // A second layout containing "-1" stands for no second cascade and gives a total of 1. The
    // test reads the member, not the parameter, which has already been moved from; this works
    // because Cascade2Layout is declared before TotalCascades.
    LevelCascadeData(int32_t level, std::string layout1, int32_t algo1, std::string layout2, int32_t algo2)
        : LevelNumber(level), Cascade1Layout(std::move(layout1)), Cascade1AlgoDifficulty(algo1),
          Cascade2Layout(std::move(layout2)), Cascade2AlgoDifficulty(algo2),
          TotalCascades(Cascade2Layout.find("-1") != std::string::npos ? 1 : 2) {}
};

// One step of a collect-tile event reward ladder.
struct TileCollectionReward {
    int32_t RewardID = 0;
    Monetization::IAPReward Reward;
    int32_t TilesCollected = 0;
    int32_t TotalTilesCollected = 0;
    bool HasRV = false;

    TileCollectionReward() = default;
    TileCollectionReward(int32_t rewardID, Monetization::IAPRewardType* rewardType, int32_t rewardAmount,
                         int32_t tilesCollected, int32_t totalTilesCollected, bool hasRv)
        : RewardID(rewardID), Reward{rewardType, rewardAmount}, TilesCollected(tilesCollected),
          TotalTilesCollected(totalTilesCollected), HasRV(hasRv) {}
};

// One event reward ladder. An index past the end reads the last step; an empty ladder reads as one empty step.
class TileCollectionRewards : public Keel::Asset {
public:
    std::vector<TileCollectionReward> rewardsList;

    // Gives -1 for an empty ladder.
    int32_t GetLastRewardIndex() const { return static_cast<int32_t>(rewardsList.size()) - 1; }
    const TileCollectionReward& StepAt(int32_t index) const {
        static const TileCollectionReward Empty{};
        if (rewardsList.empty()) {
            return Empty;
        }
        // A negative index reads the first step. This makes GetMaxTilesCount work without a check
        // of its own, because the -1 of an empty ladder is handled by the branch above.
        if (index < 0) {
            index = 0;
        }
        return rewardsList[static_cast<size_t>(std::min(index, GetLastRewardIndex()))];
    }
    int32_t GetTileCountForRewardAt(int32_t index) const { return StepAt(index).TilesCollected; }
    int32_t GetTotalTileCountForRewardAt(int32_t index) const { return StepAt(index).TotalTilesCollected; }
    Monetization::IAPReward GetRewardAtIndex(int32_t index) const { return StepAt(index).Reward; }
    // Reads the running total of the last step, so it is the maximum only if the totals rise along
    // the ladder.
    int32_t GetMaxTilesCount() const { return StepAt(GetLastRewardIndex()).TotalTilesCollected; }
};

// The repeat rule past the last designed level: rows M - R .. M - 1 repeat. R of 0 (or less) maps a level to
// itself.
int RepeatKey(int level, int maxLevelAvailable, int lastLevelsToRepeat);

class LevelDifficultyDataList : public Keel::Variables::Array<LevelDifficultyData> {
public:
    int32_t MaxLevelAvailable = 0;
    int32_t LastLevelsToRepeat = 0;

    bool ExpectsContent() const override { return true; }
    void Configure(const nlohmann::json& fields) override;
    // The row for a level by position (key - 1, clamped); null for an empty table.
    const LevelDifficultyData* GetLevelDifficultyDataForLevel(int level) const;
};

// Cascade rows by level number. Unlike the level table, a missing key is not clamped to a
// neighbouring row.
class LevelCascadeDataList : public Keel::Variables::RuntimeDictionary<int, LevelCascadeData> {
public:
    int32_t MaxLevelAvailable = 0;
    int32_t LastLevelsToRepeat = 0;
    Keel::Variables::Int* EnableLevelCascade = nullptr;

    bool ExpectsContent() const override { return true; }
    void Configure(const nlohmann::json& fields) override;
    int GetCascadeKeyForLevel(int level) const;
    // Only the value 1 enables cascades; an unset variable counts as off.
    bool CanShowCascade() const { return EnableLevelCascade && EnableLevelCascade->GetValue() == 1; }
    const LevelCascadeData* Find(int key) const;
};

class TileUnlockDataList : public Keel::Variables::Array<TileUnlockData> {
public:
    // Wraps around past the end, so the sequence repeats; null only for an empty table.
    const TileUnlockData* GetTileUnlockDataForLevel(int index) const;
};

class DailyChallengeDataList : public Keel::Variables::Array<DailyChallengeData> {};
class MissionDataList : public Keel::Variables::Array<MissionData> {};
class AlgoDifficultyDataDictionary : public Keel::Variables::RuntimeDictionary<int, AlgoDifficultyData> {
public:
    // Exact match only; null when the difficulty has no row.
    const AlgoDifficultyData* Find(int difficulty) const;
};

// Odds for the number of special tiles, by level. A row applies to the levels after its key, up to
// and including the next key.
class SpecialTileProbabilitiesDictionary
    : public Keel::Variables::RuntimeDictionary<int, std::vector<SpecialTileProbabilities>> {
public:
    int GetCountForCurrentLevel(int level) const;
    // The lookup for a given roll r, kept apart from the random draw.
    int CountFor(int level, float r) const;
};

} // namespace QM::Meta
