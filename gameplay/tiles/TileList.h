#pragma once

#include "core/collections/Array.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace QM::Tiles {

class Tile;
class TileType;

// A run-time list of tiles: the board's tiles in board-index order, or the tray's in slot order.
class TileList : public Keel::Variables::Array<Tile*> {
public:
    // Images with their tile counts, largest count first; equal counts in order of first occurrence.
    std::vector<std::pair<TileType*, int32_t>> GetSortedDictionary() const;
    std::vector<TileType*> GetSortedTileList() const;
    void ApplyCollectTileBackgroundOnTileType(const TileType* tileType) const;
    // The first `count` free plain tiles of that image still on the board, in list order.
    std::vector<Tile*> GetTileForAutoHint(const TileType* type, int32_t count) const;
    int32_t IndexOf(const Tile* tile) const;
};

} // namespace QM::Tiles
