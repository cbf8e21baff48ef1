#pragma once

#include "core/Asset.h"
#include "engine/Routine.h"
#include "engine/tween/TweenHandle.h"

#include <vector>

namespace QM::Sounds {
class TileSounds;
}
namespace QM::Tiles {
class Tile;
class TileList;
} // namespace QM::Tiles

namespace QM::GamePlay {

// The fall of every tile when a level is lost and their rise on revive, top layers first, in batches of 11 with
// short pauses until the batches have taken 0.4 s, then all the rest at once.
class TileFallAnimation : public Keel::Asset {
public:
    static constexpr int BatchSize = 11;
    static constexpr float BatchPause = 0.075f;
    static constexpr float AllAtOnceAfter = 0.4f;

    Tiles::TileList* BoardList = nullptr;
    Sounds::TileSounds* TileSounds = nullptr;
    Engine::TweenHandle m_tileDropTween;

    // Both walk BoardList; the argument is not used. The fall ends when the last tile has fallen, the rise as soon
    // as the last tile's tweens are started.
    Engine::Routine StartLevelFailedAnimation(std::vector<Tiles::Tile*> tiles);
    Engine::Routine StartRestoreAnimation(std::vector<Tiles::Tile*> tiles);
    // The same two, on the persistent routine host and without waiting.
    void StartFailAnimation();
    void ResestPosition();

    float DropAnimation(float duration, Tiles::Tile* tile);
    void RiseAnimation(float duration, Tiles::Tile* tile, float y);
};

} // namespace QM::GamePlay
