#pragma once

#include "gameplay/powerups/PowerUp.h"

namespace QM::Tiles {
class Tile;
}
namespace QM::UI {
class GameEventWithGenericFloaterData;
}

namespace QM::GamePlay {
class TileTray;
}

namespace QM::GamePlay::PowerUps {

// Sends the last tile that settled in the tray back to its board place. Only a settled tile that is not part of a
// set of three can go back; anything else is "nothing to undo" and costs nothing. While the unlimited-undo booster
// runs an undo is free.
class Undo : public PowerUp {
public:
    static constexpr float FloaterHeight = -460.0f;
    static constexpr const char* NoMovesText = "NO MOVES TO UNDO";

    GamePlay::TileTray* TileTray = nullptr;
    UI::GameEventWithGenericFloaterData* ShowGenericFloater = nullptr;
    Keel::Variables::Bool* InfiniteUndoBoosterActive = nullptr;

    bool CanUse() const override;
    Engine::Routine Execute() override;
    bool HasTileInTray() const { return Target() != nullptr; }
    // The tile an undo would send back now, or none.
    Tiles::Tile* Target() const;
    void ShowNothingToUndo() const;

protected:
    bool PaysNothing() const override;
};

} // namespace QM::GamePlay::PowerUps
