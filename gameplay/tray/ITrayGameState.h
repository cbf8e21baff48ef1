#pragma once

namespace QM::Tiles {
class Tile;
}

namespace QM::GamePlay {

// What the tray tells the level state that made its view: the tray is full, or a merged tile has left it.
class ITrayGameState {
public:
    virtual ~ITrayGameState() = default;
    virtual void TileTrayFull() = 0;
    virtual void TileCollected(Tiles::Tile* tile) = 0;
};

} // namespace QM::GamePlay
