/*
 * Turns level results, purchases and passed days into changes of one clamped float. Each of these
 * handlers reloads the configuration first, so a new text takes effect at the next event. Changes
 * go through SetValue, which drops them while disabled. LevelFail records the change it really
 * made, and LevelRevive reverses that once.
 */
#include "gameplay/difficulty/DynamicDifficultyInt.h"

#include "gameplay/difficulty/DynamicDifficultyConfig.h"

#include <algorithm>
#include <cmath>

namespace QM::GamePlay {

void DynamicDifficultyInt::OnEnable() {
    LoadConfigData();
    DBFloat::OnEnable();
    // Passing the value through the override brings it inside the bounds just loaded: with -2 to
    // 3, a 5 becomes 3.
    SetValue(Value);
}

void DynamicDifficultyInt::LoadConfigData() {
    if (!DynamicDifficultyConfig) {
        return;
    }
    const DynamicDifficultyConfigData& d = DynamicDifficultyConfig->GetData();
    _min = d.MinValue;
    _max = d.MaxValue;
    _isDisabled = !d.IsEnabled;
    _resetOnIAP = d.ResetToDefaultOnIAP;
    _default = d.DefaultValue;
    _minDaysPassedToReset = d.MinDaysPassedToReset;
    _deltaLevelComplete = d.DeltaOnLevelComplete;
    _deltaLevelFail = d.DeltaOnLevelFail;
    _deltaLevelRetry = d.DeltaOnLevelRetry;
    _minRemainingTilePercentageOnLevelFail = d.MinRemainingTilePercentageOnLevelFail;
    DefaultValue = static_cast<float>(d.DefaultValue);
}

void DynamicDifficultyInt::SetValue(float value) {
    if (_isDisabled) {
        return;
    }
    // A range written the wrong way round by a remote text still gives one defined value.
    const float lo = static_cast<float>(std::min(_min, _max));
    const float hi = static_cast<float>(std::max(_min, _max));
    DBFloat::SetValue(std::clamp(value, lo, hi));
}

void DynamicDifficultyInt::ApplyChange(float amount) {
    SetValue(Value + amount);
}

int32_t DynamicDifficultyInt::GetIntValue() {
    if (_isDisabled) {
        return 0;
    }
    // Floor, unlike a plain cast, rounds negatives down: -0.5 reads as -1, not 0.
    return static_cast<int32_t>(std::floor(Value));
}

void DynamicDifficultyInt::LevelComplete() {
    LoadConfigData();
    _lastFailChange = 0.0f;
    ApplyChange(_deltaLevelComplete);
}

void DynamicDifficultyInt::LevelFail() {
    LoadConfigData();
    _lastFailChange = 0.0f;
    int32_t remaining = 0;
    if (TilesTotal && TilesCollected && TilesTotal->GetValue() != 0) {
        const int64_t total = TilesTotal->GetValue();
        // Percentage of tiles left, multiplied before dividing to keep precision: 100 of 144
        // collected gives 4400 / 144 = 30. The comparison below is strict, so a threshold of 30
        // leaves this loss uncounted.
        remaining = static_cast<int32_t>((total - TilesCollected->GetValue()) * 100 / total);
    }
    if (static_cast<float>(remaining) > _minRemainingTilePercentageOnLevelFail) {
        const float before = Value;
        ApplyChange(_deltaLevelFail);
        // Measured after clamping: from -1.5 with a delta of -1 and a minimum of -2, only -0.5 is
        // recorded.
        _lastFailChange = Value - before;
    }
}

void DynamicDifficultyInt::LevelRetry() {
    LoadConfigData();
    _lastFailChange = 0.0f;
    ApplyChange(_deltaLevelRetry);
}

void DynamicDifficultyInt::LevelRevive() {
    LoadConfigData();
    const float change = _lastFailChange;
    // Cleared before use, so a second revive changes nothing.
    _lastFailChange = 0.0f;
    if (change != 0.0f) {
        ApplyChange(-change);
    }
}

void DynamicDifficultyInt::ItemPurchased() {
    LoadConfigData();
    if (_resetOnIAP) {
        _lastFailChange = 0.0f;
        SetValue(static_cast<float>(_default));
    }
}

void DynamicDifficultyInt::DaysPassed(int32_t days) {
    LoadConfigData();
    // Inclusive: with a limit of 2, the second day already resets.
    if (days >= _minDaysPassedToReset) {
        _lastFailChange = 0.0f;
        SetValue(static_cast<float>(_default));
    }
}

void DynamicDifficultyInt::SetDefaultValue() {
    LoadConfigData();
    SetValue(static_cast<float>(_default));
}

void DynamicDifficultyInt::SetMinimumValue() {
    LoadConfigData();
    SetValue(static_cast<float>(_min));
}

} // namespace QM::GamePlay
