/*
 * Takes the last settled tray tile back through its own state object. Target is the one test for
 * whether there is such a tile, used by Execute and, before offering a video, by PowerUpButton.
 * Execute checks the use first and the target second, and reaches the base routine only when both
 * hold.
 */
#include "gameplay/powerups/Undo.h"

#include "shell/floaters/GenericFloaterSpawnData.h"
#include "gameplay/tiles/Tile.h"
#include "gameplay/tiles/statemachine/TileState.h"
#include "gameplay/tray/TileTray.h"

#include <memory>

namespace QM::GamePlay::PowerUps {

bool Undo::PaysNothing() const { return InfiniteUndoBoosterActive && InfiniteUndoBoosterActive->GetValue(); }

// The running booster makes an undo usable even with an empty stock.
bool Undo::CanUse() const { return PaysNothing() || PowerUp::CanUse(); }

Tiles::Tile* Undo::Target() const {
    Tiles::Tile* tile = TileTray ? TileTray->GetLastTileIn() : nullptr;
    if (!tile) {
        return nullptr;
    }
    // A tile still flying in would ignore the undo after it was paid for.
    Tiles::StateMachine::TileState* state = tile->State();
    return state && state->IsInTray() ? tile : nullptr;
}

void Undo::ShowNothingToUndo() const {
    if (ShowGenericFloater) {
        ShowGenericFloater->Raise(UI::GenericFloaterSpawnData(FloaterHeight, NoMovesText));
    }
}

Engine::Routine Undo::Execute() {
    if (!CanUse()) {
        PowerUpRefillViewShow();
        co_return;
    }
    Tiles::Tile* target = Target();
    if (!target) {
        ShowNothingToUndo();
        co_return;
    }
    RunningScope running(*this);
    // The tile may be destroyed while the base routine runs, so a handle is kept across the wait.
    Engine::Handle<Tiles::Tile> held = target->HandleAs<Tiles::Tile>();
    co_await PowerUp::Execute();
    if (Tiles::Tile* tile = held.Get()) {
        // The shared pointer keeps the state object alive through its own call, even if the undo
        // gives the tile another state.
        if (std::shared_ptr<Tiles::StateMachine::TileState> state = tile->StatePtr()) {
            state->PowerUpUndo();
        }
    }
    RaiseUsed();
}

} // namespace QM::GamePlay::PowerUps
