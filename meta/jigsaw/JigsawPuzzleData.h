#pragma once

#include "core/Asset.h"
#include "engine/Math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace QM::Meta {

enum class JigsawGridType : int32_t { Medium = 0, Small = 1 };
enum class JigsawFtueType : int32_t { PieceCollect = 0, LevelComplete = 1, Gallery = 2 };

// One picture of the collection, cut into 20 pieces.
struct JigsawPuzzleInfo {
    static constexpr int32_t TotalCells = 20;

    std::string JigsawTitle = "Enchanted Garden";
    JigsawGridType GridType = JigsawGridType::Medium;
    int32_t LockedPieces = 6;
    // Placed when the picture starts.
    int32_t UnlockPieces = 3;
    int32_t ChestId = 1;
    // The picture resource: "JigsawImage01" for image 0.
    int32_t JigsawImageName = 0;
    Engine::Vec2 _boardGridSize{4.0f, 5.0f};

    int32_t GetTotalCellsCount() const { return TotalCells; }
    int32_t GetTotalCollectablePiecesCount() const { return TotalCells - UnlockPieces; }
    int32_t GetRowsCount() const { return static_cast<int32_t>(_boardGridSize.y); }
    int32_t GetColumnCount() const { return static_cast<int32_t>(_boardGridSize.x); }
    // "JigsawImage01" .. "JigsawImage39".
    std::string ImageName() const;
    // The art name of the picture ("art/jigsaw/JigsawImage01").
    std::string GetPuzzleSprite() const;
};

// The ordered pictures of the collection.
class JigsawPuzzleData : public Keel::Asset {
public:
    std::vector<JigsawPuzzleInfo> JigsawDataList;

    // Content: {"JigsawDataList": [{"JigsawTitle": "...", "UnlockPieces": 3, "JigsawImageName": 0}, ...]}. A
    // picture whose pieces do not add up to 20 is logged ("Invalid Grid Size") and its unlock count clamped.
    void Configure(const nlohmann::json& fields) override;
    bool ExpectsContent() const override { return true; }
    int32_t Count() const { return static_cast<int32_t>(JigsawDataList.size()); }
};

} // namespace QM::Meta
