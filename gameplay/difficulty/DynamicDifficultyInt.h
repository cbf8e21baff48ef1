#pragma once

#include "core/variables/DBVariables.h"

#include <cstdint>

namespace QM::GamePlay {

class DynamicDifficultyConfig;

// The persisted offset added to a main level's designed difficulty: it follows the player's results within the
// bounds of its configuration, and reads as 0 while the configuration switches it off.
class DynamicDifficultyInt : public Keel::Variables::DBFloat {
public:
    GamePlay::DynamicDifficultyConfig* DynamicDifficultyConfig = nullptr;
    Keel::Variables::Int* TilesTotal = nullptr;
    Keel::Variables::Int* TilesCollected = nullptr;

    int32_t _min = -2;
    int32_t _max = 3;
    int32_t _default = 0;
    int32_t _minDaysPassedToReset = 2;
    float _deltaLevelComplete = 0.0f;
    float _deltaLevelFail = 0.0f;
    float _deltaLevelRetry = 0.0f;
    float _minRemainingTilePercentageOnLevelFail = 0.0f;
    bool _resetOnIAP = false;
    bool _isDisabled = false;

    void OnEnable() override;

    void SetValue(float value) override;
    void ApplyChange(float amount) override;
    using Keel::Variables::DBFloat::ApplyChange;
    using Keel::Variables::DBFloat::SetValue;

    // The offset the game reads: 0 while disabled, else the stored value rounded down to a whole number.
    int32_t GetIntValue();
    bool IsDDDisabled() const { return _isDisabled; }
    void SetIsDDDisabled(bool disabled) { _isDisabled = disabled; }

    void LoadConfigData();

    // Results.
    void LevelComplete();
    void LevelFail();
    void LevelRetry();
    // Takes back exactly what the last loss changed (nothing when it changed nothing).
    void LevelRevive();
    void ItemPurchased();
    void DaysPassed(int32_t days);
    void SetDefaultValue();
    void SetMinimumValue();

    // What the last loss changed the stored offset by; 0 once a revive or another result took it over.
    float LastFailChange() const { return _lastFailChange; }

private:
    float _lastFailChange = 0.0f;
};

} // namespace QM::GamePlay
