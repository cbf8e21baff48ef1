/*
 * Runs the star meter, from sizing the bar to awarding stars. CalculateFillPerSecondRate derives
 * the fill share and drain speed from the level's tile count and difficulty, so it has to run for
 * the current level before tiles are merged; Reset does this after clearing the bar and stars.
 * FillProgressBar then raises the bar, checks for stars and starts the drain that Update carries
 * out frame by frame. Bar and stars live in shared variables, and a missing one is skipped or read
 * as a default.
 */
#include "gameplay/stars/LevelProgressImplementation.h"

#include "gameplay/design/DesignRecords.h"
#include "gameplay/states/LevelCascadeInfo.h"

#include <algorithm>

void LevelProgressImplementation::Reset() {
    if (LevelProgress) {
        LevelProgress->SetValue(0.0f);
    }
    if (StarsAttained) {
        StarsAttained->SetValue(0);
    }
    CalculateFillPerSecondRate();
}

void LevelProgressImplementation::SetupMergeMargin() {
    if (!TotalMergeMargin) {
        return;
    }
    const bool cascade = LevelCascadeInfo && LevelCascadeInfo->IsCascadeLevel(Level());
    TotalMergeMargin->SetValue(cascade ? 75.0f : 60.0f);
}

// SetupMergeMargin comes first because the margin it writes is read back below.
void LevelProgressImplementation::CalculateFillPerSecondRate() {
    SetupMergeMargin();
    const int32_t tiles = LevelCascadeInfo ? LevelCascadeInfo->GetTotalTilesFromLevel(Level()) : 0;
    const float margin = TotalMergeMargin ? TotalMergeMargin->GetValue() : 60.0f;
    // Both steps round down: 100 tiles make 33 merges, and a margin of 60 leaves 19 of them to
    // fill the bar, each worth 1/19.
    _totalMergesToWin = static_cast<int32_t>(margin / 100.0f * static_cast<float>(tiles / 3));
    // A board too small to size the bar still fills it with its first merge rather than dividing by zero.
    _totalMergesToWin = std::max(_totalMergesToWin, 1);
    _fillRate = 1.0f / static_cast<float>(_totalMergesToWin);

    _defillRate = Level() < 5 ? 12.0f : 9.0f;
    float difficulty = 0.0f;
    if (LevelDifficultyData) {
        if (const QM::Meta::LevelDifficultyData* row = LevelDifficultyData->GetLevelDifficultyDataForLevel(Level())) {
            difficulty = row->LevelDifficulty;
        }
    }
    // A difficulty of 5 raises a base of 9 to 13.5.
    _defillRate += _defillRate * (difficulty / 10.0f);
    if (StarProgressFillPerSecond) {
        // _defillRate acts as seconds per merge: the share added by one merge takes that long to
        // drain, so a larger value drains more slowly.
        StarProgressFillPerSecond->SetValue(_defillRate > 0.0f ? _fillRate / _defillRate : 0.0f);
    }
    _isDepleting = false;
}

void LevelProgressImplementation::FillProgressBar() {
    _isDepleting = false;
    if (LevelProgress) {
        if (LevelProgress->GetValue() < 1.0f) {
            // A third of a merge's share per tile. The last step can carry the bar slightly past
            // 1, and a further call while it is still there sets it to exactly 1.
            LevelProgress->SetValue(LevelProgress->GetValue() + _fillRate / 3.0f);
        } else {
            LevelProgress->SetValue(1.0f);
        }
    }
    // Stars are checked at the raised value, before any drain can pull the bar back under a
    // threshold.
    CheckStarProgress();
    _isDepleting = true;
}

void LevelProgressImplementation::Update(float scaledDeltaTime) {
    if (!_isDepleting || !LevelProgress) {
        return;
    }
    // The frame that empties the bar leaves the flag set; the next one lands in the else branch
    // and stops the drain.
    if (LevelProgress->GetValue() > 0.0f) {
        const float rate = StarProgressFillPerSecond ? StarProgressFillPerSecond->GetValue() : 0.0f;
        // Never below empty: the saved level and the star bar read this value as it stands.
        LevelProgress->SetValue(std::max(0.0f, LevelProgress->GetValue() - rate * scaledDeltaTime));
    } else {
        LevelProgress->SetValue(0.0f);
        _isDepleting = false;
    }
}

// The checks run in ascending order and each sees the star just added, so a bar at 0.7 with no
// stars earns two in one call. Matching the exact count keeps a bar that drains and refills from
// earning the same star twice.
void LevelProgressImplementation::CheckStarProgress() {
    if (Progress() >= FirstStar && Stars() == 0) {
        IncrementStarsAttainedCount();
    }
    if (Progress() >= SecondStar && Stars() == 1) {
        IncrementStarsAttainedCount();
    }
    if (Progress() >= ThirdStar && Stars() == 2) {
        IncrementStarsAttainedCount();
    }
}

void LevelProgressImplementation::IncrementStarsAttainedCount() {
    if (StarsAttained && StarsAttained->GetValue() < 3) {
        StarsAttained->SetValue(StarsAttained->GetValue() + 1);
    }
}

void LevelProgressImplementation::DecrementStarsAttainedCount() {
    if (StarsAttained && StarsAttained->GetValue() > 0) {
        StarsAttained->SetValue(StarsAttained->GetValue() - 1);
    }
}

// Writes both values as given, without a star check, and leaves the fill rates and the drain flag
// as they were.
void LevelProgressImplementation::SetLevelProgress(float progress, int32_t starsAttained) {
    if (LevelProgress) {
        LevelProgress->SetValue(progress);
    }
    if (StarsAttained) {
        StarsAttained->SetValue(starsAttained);
    }
}
