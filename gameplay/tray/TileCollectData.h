#pragma once

#include "core/events/GameEvent.h"
#include "engine/Math.h"

namespace QM::Tiles {
class TileType;
}

namespace QM::GamePlay {

// One merged set: its image and the world position of its middle tile when the merge started.
struct TileCollectData {
    Tiles::TileType* TileType = nullptr;
    Engine::Vec3 MergePosition;

    TileCollectData() = default;
    TileCollectData(Tiles::TileType* tileType, Engine::Vec3 mergePosition)
        : TileType(tileType), MergePosition(mergePosition) {}
};

class GameEventWithTileCollect : public Keel::Events::GameEventWithParam<TileCollectData> {
public:
    void Raise(const TileCollectData& data) override { Keel::Events::GameEventWithParam<TileCollectData>::Raise(data); }
};

} // namespace QM::GamePlay
