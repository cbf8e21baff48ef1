#pragma once

#include "engine/Math.h"

#include <cstdint>

namespace QM::Tiles {

class TileType;

// Special kind of a board tile.
enum class TileMacroState : int32_t { Normal = 0, Jigsaw = 1, Hidden = 2, Coin = 3, Connected = 4 };

// A board tile's data. Position is the local place on the board to return to; GridPosition its x and y, used by
// every cover and neighbour test; OverlappingRect the bounding square of side 2b around it.
struct TileInfo {
    int32_t LayerIndex = 0;
    Tiles::TileType* TileType = nullptr;
    int32_t IndexInCollection = -1;
    int32_t IndexOfCollection = -1;
    int32_t BoardIndex = 0;
    Engine::Vec3 Position;
    Engine::Vec2 LayoutIndex;
    Engine::Vec2 GridPosition;
    Engine::Rect OverlappingRect;
    TileMacroState MacroState = TileMacroState::Normal;
    int32_t PiggyCoinOnCollect = 0;
    int32_t PiggyCoinOnMerge = 0;
};

} // namespace QM::Tiles
