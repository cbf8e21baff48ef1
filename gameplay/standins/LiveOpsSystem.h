#pragma once

#include "core/Asset.h"
#include "engine/render/DrawList.h"

namespace QM::Tiles {
class TileType;
}

namespace QM::LiveOps {

// The live-event system as the board sees it. Until live events are built no event is ever active, so the board
// has nothing to do for them.
class LiveOpsSystem : public Keel::Asset {
public:
    virtual ~LiveOpsSystem() = default;
    virtual bool IsAnyEventActive() const { return false; }
    // Face of the first current event's tile; NoSprite when no event runs.
    virtual Engine::SpriteId CurrentEventTileBG() const { return Engine::NoSprite; }
    virtual Tiles::TileType* CurrentEventTileType() const { return nullptr; }
    virtual void TrySetEventSprite() {}
    virtual void LevelStarted() {}
};

} // namespace QM::LiveOps
