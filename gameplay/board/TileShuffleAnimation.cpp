/*
 * Slides the board's layers out sideways and back in around a shuffle. Each routine walks a tile
 * list, starts one tween per tile and pauses wherever the layer changes, so the list must be
 * sorted by ascending layer. The routines take the list by value because they need their own copy
 * across the pauses.
 */
#include "gameplay/board/TileShuffleAnimation.h"

#include "gameplay/tiles/Tile.h"
#include "shell/sound/SoundBanks.h"

#include "core/variables/Variables.h"
#include "engine/Runtime.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"

namespace QM::GamePlay {

void TileShuffleAnimation::Configure(const nlohmann::json& fields) {
    Keel::Variables::ReadField(fields, "offsetLayerAnim", offsetLayerAnim,
                               name().empty() ? std::string("TileShuffleAnimation") : name());
}

void TileShuffleAnimation::LayerShuffleTransitionOut(float duration, Tiles::Tile* tile) {
    Engine::Object* object = tile->GetObject();
    // With the default offset of 6, even layers go to local x = 15 and odd ones to -15.
    const float x = (tile->Layer() % 2 == 0) ? offsetLayerAnim * 2.5f : -offsetLayerAnim * 2.5f;
    Engine::Tweens::LocalMoveX(Engine::TweenSystem::Of(*object->GetRuntime()), object, x, duration)
        .SetEase(Engine::Ease::InBack);
}

// Aims at the tile's board position as it is now, so positions changed after the way out are
// respected.
void TileShuffleAnimation::LayerShuffleTransitionIn(float duration, Tiles::Tile* tile) {
    Engine::Object* object = tile->GetObject();
    Engine::Tweens::LocalMoveX(Engine::TweenSystem::Of(*object->GetRuntime()), object, tile->BoardPosition().x,
                               duration)
        .SetEase(Engine::Ease::OutBack);
}

Engine::Routine TileShuffleAnimation::ShuffleOutRoutine(std::vector<Tiles::Tile*> tiles) {
    if (ShufflePowerUpSound) {
        ShufflePowerUpSound->PlaySound();
    }
    for (size_t i = tiles.size(); i-- > 0;) {
        LayerShuffleTransitionOut(LayerTime, tiles[i]);
        if (i > 0 && tiles[i - 1]->Layer() != tiles[i]->Layer()) {
            if (ShufflePowerUpSound) {
                ShufflePowerUpSound->PlayShuffleOutSound();
            }
            co_await Engine::WaitSeconds(LayerTime);
        }
    }
    // No layer change follows the last group, so its sound is played here. The routine ends while
    // that group is still moving.
    if (ShufflePowerUpSound) {
        ShufflePowerUpSound->PlayShuffleOutSound();
    }
}

Engine::Routine TileShuffleAnimation::ShuffleInRoutine(std::vector<Tiles::Tile*> tiles) {
    for (size_t i = 0; i < tiles.size(); ++i) {
        LayerShuffleTransitionIn(LayerTime, tiles[i]);
        if (i + 1 < tiles.size() && tiles[i + 1]->Layer() != tiles[i]->Layer()) {
            if (ShufflePowerUpSound) {
                ShufflePowerUpSound->PlaySound();
            }
            co_await Engine::WaitSeconds(LayerTime);
        }
    }
    if (ShufflePowerUpSound) {
        ShufflePowerUpSound->PlaySound();
    }
}

} // namespace QM::GamePlay
