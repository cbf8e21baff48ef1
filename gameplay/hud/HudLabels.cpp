/*
 * Writes coins, level numbers and an area name into text labels, and switches an object off on a
 * chosen level. GameHudCurrency alone listens for changes; the level labels read their variables
 * when enabled, so a later change shows at the next enable.
 */
#include "gameplay/hud/HudLabels.h"

#include "core/inventory/Inventory.h"
#include "engine/ui/Text.h"

#include <string>

namespace QM::GamePlay {

void GameHudCurrency::WriteCoins() {
    if (CoinsCountText && Coins) {
        CoinsCountText->SetText(std::to_string(Coins->GetValue()));
    }
}

void GameHudCurrency::OnEnable() {
    if (UpdateCoinValue) {
        UpdateCoinValue->Subscribe(this, &GameHudCurrency::WriteCoins);
    }
    // Changes raised while disabled were not heard, so the count is written once on enabling.
    WriteCoins();
}

void GameHudCurrency::OnDisable() {
    if (UpdateCoinValue) {
        UpdateCoinValue->Unsubscribe(this, &GameHudCurrency::WriteCoins);
    }
}

void CoinUpdate::UpdateCoin() {
    if (CoinText && Coins) {
        CoinText->SetText(std::to_string(Coins->GetValue()));
    }
}

void HudLevelDisplay::OnEnable() {
    if (_levelNumberText && GameLevel) {
        _levelNumberText->SetText("LEVEL " + std::to_string(GameLevel->GetValue()));
    }
}

void LevelInformationDisplay::OnEnable() {
    if (_gameLevelText && GameLevel) {
        // GameLevel has already moved on: at 8 this shows "LEVEL 7".
        _gameLevelText->SetText("LEVEL " + std::to_string(GameLevel->GetValue() - 1));
    }
    if (_areaNameText && AreaName) {
        _areaNameText->SetText(AreaName->GetValue());
    }
}

void HudButtonLevelHide::OnEnable() {
    if (GameLevel && GameLevel->GetValue() == LevelToHide) {
        GetObject()->SetActive(false);
    }
}

} // namespace QM::GamePlay
