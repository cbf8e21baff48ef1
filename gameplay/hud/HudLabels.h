#pragma once

#include "core/events/GameEvent.h"
#include "core/variables/Variables.h"
#include "engine/Object.h"

#include <cstdint>

namespace Engine {
class Text;
}
namespace QM::Inventory {
class Coin;
}

namespace QM::GamePlay {

// The coin count, rewritten whenever the coin value is said to have changed.
class GameHudCurrency : public Engine::Component {
public:
    Inventory::Coin* Coins = nullptr;
    Engine::Text* CoinsCountText = nullptr;
    Keel::Events::GameEvent* UpdateCoinValue = nullptr;

    void WriteCoins();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

// The coin count, written when asked.
class CoinUpdate : public Engine::Component {
public:
    Engine::Text* CoinText = nullptr;
    Inventory::Coin* Coins = nullptr;

    void UpdateCoin();
};

// "LEVEL " and the current level.
class HudLevelDisplay : public Engine::Component {
public:
    Engine::Text* _levelNumberText = nullptr;
    Keel::Variables::Int* GameLevel = nullptr;

protected:
    void OnEnable() override;
};

// The level just played ("LEVEL " and the current level minus one) and the name of its area.
class LevelInformationDisplay : public Engine::Component {
public:
    Keel::Variables::Int* GameLevel = nullptr;
    Keel::Variables::String* AreaName = nullptr;
    Engine::Text* _gameLevelText = nullptr;
    Engine::Text* _areaNameText = nullptr;

protected:
    void OnEnable() override;
};

// Keeps its object off on one level.
class HudButtonLevelHide : public Engine::Component {
public:
    Keel::Variables::Int* GameLevel = nullptr;
    int32_t LevelToHide = 1;

protected:
    void OnEnable() override;
};

} // namespace QM::GamePlay
