/*
 * Moves the board's tiles down out of view and back up with a pair of tweens each. Both routines
 * take a snapshot of BoardList, walk it from the end, and pause after each batch until enough time
 * has passed to start the rest together. StartFailAnimation and ResestPosition launch them on the
 * static routine host, so the caller does not wait.
 */
#include "gameplay/board/TileFallAnimation.h"

#include "gameplay/tiles/Tile.h"
#include "gameplay/tiles/TileList.h"
#include "gameplay/tiles/statemachine/TileState.h"
#include "shell/sound/SoundBanks.h"

#include "core/time/RoutineHandler.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"

#include <algorithm>

namespace QM::GamePlay {

namespace {

// Handles rather than raw pointers, because the routines suspend between batches and a tile may be
// destroyed meanwhile. A null list gives an empty snapshot.
std::vector<Engine::Handle<Tiles::Tile>> Snapshot(const Tiles::TileList* list) {
    std::vector<Engine::Handle<Tiles::Tile>> out;
    if (list) {
        out.reserve(list->Count());
        for (Tiles::Tile* t : list->list) {
            out.push_back(t->HandleAs<Tiles::Tile>());
        }
    }
    return out;
}

} // namespace

float TileFallAnimation::DropAnimation(float duration, Tiles::Tile* tile) {
    Engine::Object* object = tile->GetObject();
    Engine::TweenSystem& tweens = Engine::TweenSystem::Of(*object->GetRuntime());
    // The small random delay keeps tiles of one batch from moving in lockstep.
    const float delay = Engine::Random::Range(0.001f, 0.1f);
    const float fall = std::max(duration, 0.1f);
    Engine::Tweens::LocalMoveY(tweens, object, 1.0f, 0.125f)
        .SetRelative()
        .SetEase(Engine::Ease::OutQuad)
        .SetDelay(delay);
    // Starts just as the 0.125 s hop ends, so the two tweens do not drive the same y together. The
    // target is an absolute local y, unlike the relative hop. The member keeps only the latest
    // tile's tween.
    m_tileDropTween =
        Engine::Tweens::LocalMoveY(tweens, object, -15.0f, fall).SetEase(Engine::Ease::InSine).SetDelay(delay + 0.125f);
    // Full time of this tile: with a duration of 0.5 it lies between about 0.626 and 0.725 s.
    return fall + 0.125f + delay;
}

// Mirrors the drop: a relative dip of 1 first, then the move to the absolute local height y.
void TileFallAnimation::RiseAnimation(float duration, Tiles::Tile* tile, float y) {
    Engine::Object* object = tile->GetObject();
    Engine::TweenSystem& tweens = Engine::TweenSystem::Of(*object->GetRuntime());
    const float delay = Engine::Random::Range(0.001f, 0.1f);
    Engine::Tweens::LocalMoveY(tweens, object, -1.0f, 0.125f)
        .SetRelative()
        .SetEase(Engine::Ease::OutQuad)
        .SetDelay(delay);
    m_tileDropTween = Engine::Tweens::LocalMoveY(tweens, object, y, std::max(duration, 0.1f))
                          .SetEase(Engine::Ease::InSine)
                          .SetDelay(delay + 0.125f);
}

Engine::Routine TileFallAnimation::StartLevelFailedAnimation(std::vector<Tiles::Tile*> /*tiles*/) {
    if (TileSounds) {
        TileSounds->PlayTileFallingSounds();
    }
    std::vector<Engine::Handle<Tiles::Tile>> tiles = Snapshot(BoardList);
    float last = 0.0f;
    float elapsed = 0.0f;
    bool allAtOnce = false;
    int animated = 0;
    for (auto it = tiles.rbegin(); it != tiles.rend(); ++it) {
        Tiles::Tile* tile = it->Get();
        if (!tile) {
            continue;
        }
        last = DropAnimation(0.5f, tile);
        ++animated;
        // Six pauses of 0.075 s give 0.45, the first total above 0.4, so 66 tiles go in batches
        // and the remainder follows without a pause. Tiles that no longer exist are not counted.
        if (animated % BatchSize == 0 && !allAtOnce) {
            co_await Engine::WaitSeconds(BatchPause);
            elapsed += BatchPause;
            allAtOnce = elapsed > AllAtOnceAfter;
        }
    }
    // Waits for the time of the tile started last; with no tiles this is 0.
    co_await Engine::WaitSeconds(last);
}

Engine::Routine TileFallAnimation::StartRestoreAnimation(std::vector<Tiles::Tile*> /*tiles*/) {
    if (TileSounds) {
        TileSounds->PlayTileRisingSounds();
    }
    std::vector<Engine::Handle<Tiles::Tile>> tiles = Snapshot(BoardList);
    float elapsed = 0.0f;
    bool allAtOnce = false;
    int animated = 0;
    for (auto it = tiles.rbegin(); it != tiles.rend(); ++it) {
        Tiles::Tile* tile = it->Get();
        // Tiles that have left the board, or have no state, stay where they are and do not use up
        // a place in a batch.
        if (!tile || !tile->State() || !tile->State()->IsOnBoard()) {
            continue;
        }
        RiseAnimation(0.5f, tile, tile->BoardPosition().y);
        ++animated;
        if (animated % BatchSize == 0 && !allAtOnce) {
            co_await Engine::WaitSeconds(BatchPause);
            elapsed += BatchPause;
            allAtOnce = elapsed > AllAtOnceAfter;
        }
    }
}

void TileFallAnimation::StartFailAnimation() {
    CustomUtilities::RoutineHandler::StartStaticRoutine(StartLevelFailedAnimation({}));
}

void TileFallAnimation::ResestPosition() {
    CustomUtilities::RoutineHandler::StartStaticRoutine(StartRestoreAnimation({}));
}

} // namespace QM::GamePlay
