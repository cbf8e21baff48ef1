#pragma once

#include "engine/Math.h"

#include <memory>

namespace QM::Tiles {
class Tile;
}

namespace QM::Tiles::StateMachine {

class TileState;

// What a tile state may ask of the machine that runs it; the machine answers through the tray.
class ITileState {
public:
    virtual ~ITileState() = default;
    // Refused unless `from` is the current state and `to` another one.
    virtual void ChangeState(TileState* from, std::shared_ptr<TileState> to) = 0;
    virtual bool CanCollectTile(Tile* tile) = 0;
    virtual bool CanCollectConnectedTiles() = 0;
    // Holds a tray slot for a tile of a joined pair from the tap until its flight starts.
    virtual void ReserveTraySlot(Tile* tile) = 0;
    virtual Engine::Vec3 HeadingToTray(Tile* tile) = 0;
    virtual void EnteredTray(Tile* tile) = 0;
    virtual void Merged(Tile* tile) = 0;
    virtual void Undoed(Tile* tile) = 0;
};

} // namespace QM::Tiles::StateMachine
