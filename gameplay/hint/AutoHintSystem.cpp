/*
 * Counts idle time frame by frame and starts one hint when the threshold is reached.
 * CheckForAutoHint drives it: it first asks the game state for a tile hint and otherwise shakes a
 * button picked by SelectPowerUp and found by ButtonFor. ResetAutoHint is the common way back to
 * an idle clock, reached from the two subscribed events, Init and ResetAutoHintTimer.
 */
#include "gameplay/hint/AutoHintSystem.h"

#include "gameplay/hud/NormalGameHud.h"
#include "gameplay/powerups/PowerUp.h"
#include "gameplay/powerups/PowerUpButton.h"
#include "gameplay/states/NormalGameState.h"
#include "gameplay/tray/TileCollectData.h"
#include "gameplay/tray/TileTray.h"

#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/ui/Button.h"

namespace QM::GamePlay {

// The events it hears live as long as it does (both are assets of one database), so nothing is undone here.
AutoHintSystem::~AutoHintSystem() = default;

void AutoHintSystem::RegisterEvents() {
    // The flag keeps a repeated call from subscribing the same handlers twice.
    if (registered_) {
        return;
    }
    if (OnTileMerged) {
        OnTileMerged->Subscribe(this, &AutoHintSystem::TileMerged);
    }
    if (TileTapped) {
        TileTapped->Subscribe(this, &AutoHintSystem::ResetAutoHint);
    }
    registered_ = true;
}

void AutoHintSystem::UnRegisterEvents() {
    if (!registered_) {
        return;
    }
    if (OnTileMerged) {
        OnTileMerged->Unsubscribe(this, &AutoHintSystem::TileMerged);
    }
    if (TileTapped) {
        TileTapped->Unsubscribe(this, &AutoHintSystem::ResetAutoHint);
    }
    registered_ = false;
}

void AutoHintSystem::Init(NormalGameHud* normalGameHud) {
    normalGameHud_ = normalGameHud ? normalGameHud->HandleAs<NormalGameHud>() : Engine::Handle<NormalGameHud>();
    ResetAutoHint();
}

void AutoHintSystem::ResetAutoHint() {
    // Clearing the delay alone would not be enough: while isHintActive is set, CheckForAutoHint
    // returns before it counts.
    autoHintDelay = 0.0f;
    autoHintThreshold = DefaultThreshold;
    isHintActive = false;
}

void AutoHintSystem::TileMerged(const TileCollectData& /*data*/) { ResetAutoHint(); }

void AutoHintSystem::ResetAutoHintTimer(bool /*resumedLevel*/) { ResetAutoHint(); }

bool AutoHintSystem::IsUnlockLevel(int32_t level) const {
    for (const PowerUps::PowerUp* p : {UndoUnlockLevel, MagnetUnlockLevel, ShuffleUnlockLevel}) {
        if (p && p->UnlockLevel == level) {
            return true;
        }
    }
    return false;
}

void AutoHintSystem::CheckForAutoHint() {
    // Picks up the HUD from the game state when Init gave none or the one it gave no longer
    // exists.
    if (!normalGameHud_.Get() && NormalGameState) {
        if (NormalGameHud* hud = NormalGameState->NormalHud()) {
            normalGameHud_ = hud->HandleAs<NormalGameHud>();
        }
    }
    if (isHintActive) {
        return;
    }
    const int32_t level = GameLevel ? GameLevel->GetValue() : 0;
    if (level < FirstLevel) {
        return;
    }
    // The test comes before the addition, so the frame that crosses the threshold only counts. At
    // 4.99 a step of 0.02 gives 5.01, and the hint starts on the next call.
    if (autoHintDelay < static_cast<float>(autoHintThreshold)) {
        if (NormalGameState && NormalGameState->Runtime) {
            autoHintDelay += NormalGameState->Runtime->GetTime().deltaTime;
        }
        return;
    }
    // Set before a hint is tried, so an attempt that finds nothing to show also waits for a reset
    // instead of being repeated every frame.
    isHintActive = true;
    // The unlock test stands before TriggerAutoHint, so on an unlock level no tile hint is
    // started.
    if (level > 0 && !IsUnlockLevel(level) && NormalGameState && NormalGameState->TriggerAutoHint()) {
        return;
    }
    PlayPowerUpHint();
}

PowerUpButton* AutoHintSystem::ButtonFor(int32_t choice) const {
    NormalGameHud* hud = normalGameHud_.Get();
    if (!hud) {
        return nullptr;
    }
    Engine::Button* button = choice == 1 ? hud->UndoButton : choice == 2 ? hud->MagnetButton
                                                         : choice == 3 ? hud->ShuffleButton
                                                                       : nullptr;
    return button ? button->GetObject()->GetComponent<PowerUpButton>() : nullptr;
}

void AutoHintSystem::PlayPowerUpHint() {
    if (PowerUpButton* button = ButtonFor(SelectPowerUp())) {
        button->ShakePowerUpIcon();
    }
}

int32_t AutoHintSystem::SelectPowerUp() {
    const int32_t magnets = MagnetUnlockLevel ? MagnetUnlockLevel->Stock() : 0;
    const int32_t shuffles = ShuffleUnlockLevel ? ShuffleUnlockLevel->Stock() : 0;
    const bool magnetSeen = MagnetFTUESeen && MagnetFTUESeen->GetValue();
    const bool shuffleSeen = ShuffleFTUESeen && ShuffleFTUESeen->GetValue();
    const int32_t coins = Coins ? Coins->GetValue() : 0;

    // The upper bound is exclusive, so this draws 1 or 2.
    int32_t r = Engine::Random::Range(1, 3);
    if (magnets >= 1 && shuffles <= 0) {
        r = 1;
    }
    const int32_t c = shuffles >= 1 && magnets <= 0 ? 2 : r;
    int32_t choice;
    if (shuffleSeen) {
        choice = magnetSeen ? c : 2;
    } else {
        choice = magnetSeen ? 1 : 0;
    }
    // The coin steps run from dear to cheap and feed each other: with 50 coins a 2 becomes 3, with
    // 25 it goes on to 1, and below 20 nothing is picked.
    if (coins < 70 && choice == 2) {
        choice = 3;
    }
    if (coins < 30 && choice == 3) {
        choice = 1;
    }
    if (coins < 20) {
        return -1;
    }
    // Checked last because the coin steps can still turn another choice into 1; Undo is not hinted
    // while the tray is empty.
    if (choice == 1 && TileTray && TileTray->TileInTrayCount() == 0) {
        return -1;
    }
    return choice;
}

} // namespace QM::GamePlay
