#pragma once

#include "engine/Math.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace QM::Layouts {

// One cell of a layer that holds a tile, or a small pile of them. Column x and row y count from the top-left
// cell; half values place a tile between cells.
struct LayoutTile {
    Engine::Vec2 index{0.0f, 0.0f};
    int32_t stack = 0;
    int32_t stackDirection = 0;

    // A pile only when more than one tile is stacked in a direction; otherwise the entry is one tile.
    bool IsStack() const { return stack > 1 && stackDirection >= 1; }
    int32_t CopyCount() const { return IsStack() ? stack : 1; }
};

struct LayoutLayer {
    std::vector<LayoutTile> tiles;
    Engine::Vec2 gridSize{0.0f, 0.0f};
};

// A hand-drawn board, bottom layer first. Members missing from the file keep these defaults.
class LevelLayout {
public:
    std::vector<LayoutLayer> layers;
    float difficulty = 0.0f;
    std::string fileName;
    Engine::Vec2 gridSize{0.0f, 0.0f};

    // Largest pile and board a file may describe; anything beyond is refused as a damaged file.
    static constexpr int32_t MaxStack = 32;
    static constexpr int32_t MaxBoardTiles = 2000;

    // Loads the text resource of that name from the layouts folder; none when the name is unsafe, no such
    // resource exists or its text is not a layout (each logged).
    static std::unique_ptr<LevelLayout> CreateLevelLayoutFromFile(const std::string& layoutFile);
    // Parses a layout text; none (and the reason in `error`) when it is not one.
    static std::unique_ptr<LevelLayout> Parse(const std::string& text, std::string* error = nullptr);

    // Board tiles the layout yields: one per entry, or the pile's height for a stack.
    int32_t BoardTileCount() const;
    // Entries over all layers; a pile counts once.
    int32_t EntryCount() const;
};

} // namespace QM::Layouts
