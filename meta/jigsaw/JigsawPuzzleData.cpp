/*
 * Turns the JSON content of the collection into the ordered list of pictures and builds the
 * resource and art names of a picture. Configure runs first and fills the list; the names are then
 * worked out on demand from the stored image number.
 */
#include "meta/jigsaw/JigsawPuzzleData.h"

#include "engine/Log.h"

#include <algorithm>
#include <cstdio>

namespace QM::Meta {

// The clamp keeps the number within 1 to 39: image 0 gives "JigsawImage01", and 38 or 50 both give
// "JigsawImage39".
std::string JigsawPuzzleInfo::ImageName() const {
    char name[32];
    std::snprintf(name, sizeof name, "JigsawImage%02d", std::clamp(JigsawImageName, 0, 38) + 1);
    return name;
}

std::string JigsawPuzzleInfo::GetPuzzleSprite() const {
    return "art/jigsaw/" + ImageName();
}

void JigsawPuzzleData::Configure(const nlohmann::json& fields) {
    auto list = fields.find("JigsawDataList");
    if (list == fields.end() || !list->is_array()) {
        Engine::Log::Error("[ERR][CONTENT] " + name() + ": no JigsawDataList; the collection has no pictures");
        return;
    }
    // Cleared only once a list is found, so content without one leaves the earlier pictures in
    // place.
    JigsawDataList.clear();
    for (const auto& entry : *list) {
        if (!entry.is_object()) {
            continue;
        }
        JigsawPuzzleInfo info;
        info.JigsawTitle = entry.value("JigsawTitle", info.JigsawTitle);
        info.UnlockPieces = entry.value("UnlockPieces", info.UnlockPieces);
        // Left out, the locked count is whatever fills the grid: 3 unlocked gives 17 locked, not
        // the struct's default of 6.
        info.LockedPieces = entry.value("LockedPieces", JigsawPuzzleInfo::TotalCells - info.UnlockPieces);
        info.ChestId = entry.value("ChestId", info.ChestId);
        // Defaults to the position among the entries kept so far; a skipped entry uses up no
        // number.
        info.JigsawImageName = entry.value("JigsawImageName", static_cast<int32_t>(JigsawDataList.size()));
        info.GridType = entry.value("GridType", 0) == 1 ? JigsawGridType::Small : JigsawGridType::Medium;
        if (info.LockedPieces + info.UnlockPieces != JigsawPuzzleInfo::TotalCells) {
            Engine::Log::Error("Invalid Grid Size : " + std::to_string(info.LockedPieces + info.UnlockPieces) +
                               ". Sum of Pieces should be " + std::to_string(JigsawPuzzleInfo::TotalCells));
        }
        info.UnlockPieces = std::clamp(info.UnlockPieces, 0, JigsawPuzzleInfo::TotalCells);
        JigsawDataList.push_back(std::move(info));
    }
}

} // namespace QM::Meta
