/*
 * Holds the current state of one tile, swaps it on request and forwards the state's questions to
 * the tray. Without a tray the collect checks answer no and the notifications do nothing.
 */
#include "gameplay/tiles/statemachine/TileStateMachine.h"

#include "gameplay/tiles/TileRef.h"
#include "gameplay/tiles/statemachine/TileState.h"
#include "gameplay/tray/TileTray.h"

namespace QM::Tiles::StateMachine {

// Sets the first state without calling Exit on an earlier one.
void TileStateMachine::Boot(std::shared_ptr<TileState> state) {
    State = std::move(state);
    if (auto current = State) {
        current->Start();
    }
}

void TileStateMachine::ChangeState(TileState* from, std::shared_ptr<TileState> to) {
    if (!to || from != State.get() || to.get() == State.get()) {
        return;
    }
    // Both stay held here while their Exit and Start run, whatever those change in turn.
    std::shared_ptr<TileState> leaving = State;
    PrevState = leaving;
    // Set before Exit runs, so a change requested by the leaving state's Exit is refused, while
    // one requested by the new state's Start is accepted.
    State = to;
    if (leaving) {
        leaving->Exit();
    }
    to->Start();
}

bool TileStateMachine::CanCollectTile(Tile* /*tile*/) {
    return Tray && Tray->GetRemainingSlots() > 0;
}

bool TileStateMachine::CanCollectConnectedTiles() {
    // Both tiles need a place: two available slots pass, one does not.
    return Tray && Tray->GetAvailableSlotCount() > 1;
}

void TileStateMachine::ReserveTraySlot(Tile* tile) {
    if (Tray) {
        Tray->ReserveSlot(tile);
    }
}

Engine::Vec3 TileStateMachine::HeadingToTray(Tile* tile) {
    return Tray ? Tray->IncomingTile(tile) : Engine::Vec3{};
}

void TileStateMachine::EnteredTray(Tile* /*tile*/) {
    if (Tray) {
        Tray->CheckTray();
    }
}

void TileStateMachine::Merged(Tile* /*tile*/) {
    if (Tray && Ref) {
        Tray->TileMerged(Ref->Tile);
    }
}

void TileStateMachine::Undoed(Tile* tile) {
    if (Tray) {
        Tray->RemoveTile(tile);
    }
}

} // namespace QM::Tiles::StateMachine
