#pragma once

#include "core/Asset.h"
#include "core/events/GameEvent.h"
#include "core/variables/DBVariables.h"
#include "core/variables/Variables.h"
#include "engine/Handle.h"

#include <cstdint>

class PowerUpButton;

namespace QM::GamePlay {

class GameEventWithTileCollect;
class NormalGameHud;
class NormalGameState;
class TileTray;
struct TileCollectData;
namespace PowerUps {
class PowerUp;
}

// The idle hint of a main level: after a while without a tap or a merge it highlights free tiles that complete a
// set, or, when there are none and always on a power-up's unlock level, shakes one power-up button. One hint at a
// time; a tap, a merge or the end of the hint's animation restarts the clock.
class AutoHintSystem : public Keel::Asset {
public:
    static constexpr int32_t DefaultThreshold = 5;
    static constexpr int32_t FirstLevel = 2;

    GamePlay::NormalGameState* NormalGameState = nullptr;
    Keel::Variables::Int* GameLevel = nullptr;
    GameEventWithTileCollect* OnTileMerged = nullptr;
    Keel::Events::GameEvent* TileTapped = nullptr;
    Keel::Variables::Int* Coins = nullptr;
    PowerUps::PowerUp* UndoUnlockLevel = nullptr;
    PowerUps::PowerUp* MagnetUnlockLevel = nullptr;
    PowerUps::PowerUp* ShuffleUnlockLevel = nullptr;
    Keel::Variables::DBBool* MagnetFTUESeen = nullptr;
    Keel::Variables::DBBool* ShuffleFTUESeen = nullptr;
    GamePlay::TileTray* TileTray = nullptr;

    float autoHintDelay = 0.0f;
    int32_t autoHintThreshold = DefaultThreshold;
    bool isHintActive = false;

    virtual ~AutoHintSystem();

    // Subscribes the restarts; the composition root calls it once the events are wired.
    void RegisterEvents();
    void UnRegisterEvents();
    void Init(NormalGameHud* normalGameHud);
    void ResetAutoHint();
    void TileMerged(const TileCollectData& data);
    virtual void ResetAutoHintTimer(bool resumedLevel);
    // Once per frame while the main level is the current state.
    virtual void CheckForAutoHint();
    void PlayPowerUpHint();
    // 1 Undo, 2 Magnet, 3 Shuffle; 0 or -1 shakes nothing.
    int32_t SelectPowerUp();

    NormalGameHud* Hud() const { return normalGameHud_.Get(); }

private:
    PowerUpButton* ButtonFor(int32_t choice) const;
    bool IsUnlockLevel(int32_t level) const;

    Engine::Handle<NormalGameHud> normalGameHud_;
    bool registered_ = false;
};

} // namespace QM::GamePlay
