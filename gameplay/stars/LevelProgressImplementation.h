#pragma once

#include "core/Asset.h"
#include "core/variables/Variables.h"

#include <cstdint>

namespace QM::Meta {
class LevelDifficultyDataList;
}
namespace QM::GamePlay {
class LevelCascadeInfo;
}

// The star meter of a main level: every merge adds a fixed share to the bar, the bar drains after each merge, and
// a star is earned the first time the bar reaches 0.3, 0.6 and 1.0. Stars once earned stay for the level.
class LevelProgressImplementation : public Keel::Asset {
public:
    static constexpr float FirstStar = 0.3f;
    static constexpr float SecondStar = 0.6f;
    static constexpr float ThirdStar = 1.0f;

    Keel::Variables::Float* LevelProgress = nullptr;
    Keel::Variables::Int* StarsAttained = nullptr;
    Keel::Variables::Int* GameLevel = nullptr;
    Keel::Variables::Float* TotalMergeMargin = nullptr;
    Keel::Variables::Float* StarProgressFillPerSecond = nullptr;
    QM::Meta::LevelDifficultyDataList* LevelDifficultyData = nullptr;
    QM::GamePlay::LevelCascadeInfo* LevelCascadeInfo = nullptr;

    void Reset();
    void CalculateFillPerSecondRate();
    void SetupMergeMargin();
    // One merged tile (a merge of three calls it three times).
    void FillProgressBar();
    // One frame of drain over that many seconds of scaled time.
    void Update(float scaledDeltaTime);
    void CheckStarProgress();
    void IncrementStarsAttainedCount();
    void DecrementStarsAttainedCount();
    void SetLevelProgress(float progress, int32_t starsAttained);

    int32_t TotalMergesToWin() const { return _totalMergesToWin; }
    float FillRate() const { return _fillRate; }
    float DefillRate() const { return _defillRate; }
    bool IsDepleting() const { return _isDepleting; }

private:
    int32_t Level() const { return GameLevel ? GameLevel->GetValue() : 1; }
    float Progress() const { return LevelProgress ? LevelProgress->GetValue() : 0.0f; }
    int32_t Stars() const { return StarsAttained ? StarsAttained->GetValue() : 0; }

    int32_t _totalMergesToWin = 1;
    float _defillRate = 12.0f;
    float _fillRate = 1.0f;
    bool _isDepleting = false;
};
