#pragma once

#include "gameplay/powerups/PowerUp.h"

#include <vector>

namespace QM::Tiles {
class Tile;
class TileCollectionHub;
class TileList;
class TileType;
} // namespace QM::Tiles

namespace QM::GamePlay {
class TileShuffleAnimation;
}

namespace QM::GamePlay::PowerUps {

// Re-deals the images of the board tiles: kinds, covers and places stay, only images move between tiles. Joined
// tiles and live-event tiles keep theirs. A board where no tile could change gets nothing and pays nothing.
class Shuffle : public PowerUp {
public:
    static constexpr float SwapPause = 0.25f;

    Tiles::TileList* BoardTiles = nullptr;
    Tiles::TileCollectionHub* TileCollectionHub = nullptr;
    Keel::Events::GameEvent* ShuffleUsed = nullptr;
    GamePlay::TileShuffleAnimation* TileShuffleAnimation = nullptr;

    Engine::Routine Execute() override;
    // Fills `tiles` with the tiles whose images a shuffle moves and `images` with their images, shuffled; false
    // when no tile could change (fewer than two tiles, or one image only).
    bool Deal(std::vector<Tiles::Tile*>& tiles, std::vector<Tiles::TileType*>& images) const;
};

} // namespace QM::GamePlay::PowerUps
