#pragma once

#include "engine/Object.h"
#include "gameplay/tiles/statemachine/ITileState.h"

#include <memory>

namespace QM::GamePlay {
class TileTray;
}
namespace QM::Tiles {
class TileRef;
}

namespace QM::Tiles::StateMachine {

// A tile's own state machine. Only the current state may change the state, so a late callback of a state that is
// no longer current changes nothing. States are shared so that a state whose operation is still running stays alive
// while a chain of changes moves on past it.
class TileStateMachine : public Engine::Component, public ITileState {
public:
    std::shared_ptr<TileState> State;
    std::shared_ptr<TileState> PrevState;
    GamePlay::TileTray* Tray = nullptr;
    TileRef* Ref = nullptr;

    void Boot(std::shared_ptr<TileState> state);

    void ChangeState(TileState* from, std::shared_ptr<TileState> to) override;
    bool CanCollectTile(Tile* tile) override;
    bool CanCollectConnectedTiles() override;
    void ReserveTraySlot(Tile* tile) override;
    Engine::Vec3 HeadingToTray(Tile* tile) override;
    void EnteredTray(Tile* tile) override;
    void Merged(Tile* tile) override;
    void Undoed(Tile* tile) override;
};

} // namespace QM::Tiles::StateMachine
