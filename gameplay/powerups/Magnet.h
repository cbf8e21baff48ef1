#pragma once

#include "gameplay/powerups/PowerUp.h"

#include <vector>

namespace QM::Tiles {
class Tile;
class TileList;
class TileType;
} // namespace QM::Tiles
namespace QM::UI {
class GameEventWithGenericFloaterData;
}

namespace QM::GamePlay::PowerUps {

// Pulls board tiles into the tray: first the tiles that complete a set the tray has begun (tray order), else three
// tiles of an image picked at random among those with three that may be pulled. It does not ask whether the tray
// has room; the set they complete merges as the last of them settles.
class Magnet : public PowerUp {
public:
    static constexpr float FloaterHeight = -460.0f;
    static constexpr const char* NoMovesText = "No valid moves";

    Tiles::TileList* BoardTiles = nullptr;
    Tiles::TileList* TrayTiles = nullptr;
    UI::GameEventWithGenericFloaterData* ShowGenericFloater = nullptr;

    Engine::Routine Execute() override;
    // The tiles a use would pull now, in pull order; empty when none. The list is the magnet's own scratch.
    const std::vector<Tiles::Tile*>& FindTilesToPull();

private:
    // The first `needed` board tiles of that image the magnet may pull, best priority first (ties in board order),
    // into `out`; false when there are fewer.
    bool Candidates(const Tiles::TileType* type, int needed, std::vector<Tiles::Tile*>& out);

    std::vector<Tiles::Tile*> pull_;
    std::vector<Tiles::Tile*> scratch_;
    std::vector<std::pair<Tiles::TileType*, int>> counts_;
    std::vector<Tiles::TileType*> images_;
};

} // namespace QM::GamePlay::PowerUps
