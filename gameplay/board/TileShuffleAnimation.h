#pragma once

#include "core/Asset.h"
#include "engine/Routine.h"

#include <vector>

namespace QM::Sounds {
class ShufflePowerUpSound;
}
namespace QM::Tiles {
class Tile;
}

namespace QM::GamePlay {

// The layer sweep of the shuffle: layers leave one after another, top layer first, alternating sides, and come
// back bottom layer first, 0.15 s apart.
class TileShuffleAnimation : public Keel::Asset {
public:
    static constexpr float LayerTime = 0.15f;

    Sounds::ShufflePowerUpSound* ShufflePowerUpSound = nullptr;
    // How far out a layer goes, in board units (times 2.5).
    float offsetLayerAnim = 6.0f;

    void Configure(const nlohmann::json& fields) override;
    bool ExpectsContent() const override { return true; }

    Engine::Routine ShuffleOutRoutine(std::vector<Tiles::Tile*> tiles);
    Engine::Routine ShuffleInRoutine(std::vector<Tiles::Tile*> tiles);
    void LayerShuffleTransitionOut(float duration, Tiles::Tile* tile);
    void LayerShuffleTransitionIn(float duration, Tiles::Tile* tile);
};

} // namespace QM::GamePlay
