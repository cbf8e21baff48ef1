#pragma once

#include "core/Asset.h"
#include "engine/Object.h"

namespace QM::Meta {

// The jigsaw-piece look of a tile. Until the jigsaw collection is built a jigsaw tile looks like a plain tile.
class JigsawTileAnimation : public Engine::Component {
public:
    virtual void TileLocked() {}
    virtual void TileNormal() {}
    virtual void TileTap() {}
    virtual void Collected() {}
};

// Gives a board tile its jigsaw-piece look. The default gives the plain look above.
class JigsawTileLook : public Keel::Asset {
public:
    // Called while the tile template is built; `container` holds the tile's face and picture.
    virtual JigsawTileAnimation* Attach(Engine::Object& tile, Engine::Object& /*container*/) {
        return tile.AddComponent<JigsawTileAnimation>();
    }
};

// Whether a level may hold a jigsaw tile. Until the jigsaw collection is built it never may.
class JigsawSpawnData : public Keel::Asset {
public:
    virtual bool CanSpawnJigsaw() { return false; }
};

} // namespace QM::Meta
