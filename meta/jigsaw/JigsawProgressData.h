#pragma once

#include "contracts/JigsawFTUEData.h"
#include "core/Asset.h"
#include "meta/jigsaw/JigsawProgress.h"
#include "meta/jigsaw/JigsawPuzzleData.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace Keel::Events {
class GameEvent;
class GameEventWithInt;
} // namespace Keel::Events
namespace Keel::Variables {
class Bool;
class DBBool;
class Int;
} // namespace Keel::Variables
namespace QM::Analytics {
class AnalyticsSystem;
}

namespace QM::Meta {

class JigsawPuzzleData;
class JigsawSpawnRule;

// The jigsaw tutorials: each later tutorial completes the earlier ones.
class JigsawTutorialFlags final : public JigsawFTUEData {
public:
    Keel::Variables::DBBool* PieceCollectFTUE = nullptr;
    Keel::Variables::DBBool* LevelCompleteFTUE = nullptr;
    Keel::Variables::DBBool* GalleryFTUE = nullptr;

    bool CanShowFtue(JigsawFtueType type) const;
    void PieceCollectFTUECompleted();
    void LevelCompleteFTUECompleted();
    void GalleryFTUECompleted();
    bool AllFTUECompleted() const;
    bool CanShowJigsawOnLevelComplete() const override;
};

// Draws of piece ids: always from the ids still free, so a draw ends even on a full list.
class JigsawUtils {
public:
    // A uniform id of 0..19 not in `taken`; -1 when every id is taken.
    static int32_t GetUniquePieceId(const std::vector<int32_t>& taken, std::mt19937& random);
    static std::vector<int32_t> GetListOfUniqueIds(int32_t count, std::mt19937& random);
    static std::string CreateDebugString(const std::vector<int32_t>& list);
};

// The collection's saved state: the placed pieces of the current picture, the found pieces waiting to be placed,
// and the index of the current picture (also the number of completed pictures).
class JigsawProgressData : public Keel::Asset {
public:
    static constexpr const char* RepairedPlacedText = "10_14_18_8_16_4_9_1_7_2_17_12_11_3_0_19_13_5";
    static constexpr const char* RepairedFoundText = "6_15";

    JigsawProgress* JigsawProgressList = nullptr;
    JigsawProgress* JigsawRevealed = nullptr;
    JigsawPuzzleData* PuzzleData = nullptr;
    Keel::Variables::Int* CurrentJigsaw = nullptr;
    JigsawTutorialFlags* FtueData = nullptr;
    Keel::Events::GameEvent* ProgressUpdatedEvent = nullptr;
    Keel::Events::GameEventWithInt* JigsawRevealedEvent = nullptr;
    QM::Analytics::AnalyticsSystem* Analytics = nullptr;

    virtual void Load();
    void CreatePuzzlePiecesIds(int32_t index);
    void ValidateJigsawPieces();
    void ValidateFtueData();
    // A new found piece; false (nothing changes, nothing is raised) when no piece can be found any more.
    bool AddToJigsawRevealed();
    void AddToJigsawProgress(int32_t id);
    void JigsawCompleted();

    int32_t GetRevealedCount() const;
    const std::vector<int32_t>& GetRevealedPiecesArray() const;
    const std::vector<int32_t>& GetUnlockedPiecesArray() const;
    std::vector<int32_t> GetTotalPiecesList() const;
    bool HasAllPiecesInInventory() const;
    bool IsCompleted() const;
    bool IsAllJigsawCompleted() const;
    // Whether a jigsaw tile may still give a piece.
    bool CanFindPiece() const;
    int32_t GetCurrentJigsawCollectableCount() const;
    int32_t GetCollectedPiecesCount() const;
    float GetProgressPercentage() const;
    std::string GetProgressString() const;
    int32_t Current() const;
    int32_t PictureCount() const;

    void Seed(uint32_t seed) { random_.seed(seed); }
    std::mt19937& Random() { return random_; }

private:
    std::mt19937 random_{std::random_device{}()};
};

} // namespace QM::Meta
