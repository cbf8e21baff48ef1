#pragma once

#include <cstdint>

namespace QM::Meta {

enum class DepthDifficulty : int32_t { None = 0, Easy = 1, Medium = 2, Hard = 3, DeepHide = 4 };

// One row of the algorithm difficulty table: how many images a board uses and how deep its sets are hidden.
struct AlgoDifficultyData {
    int32_t Difficulty = 1;
    int32_t SetVarietyMin = 8;
    int32_t SetVarietyMax = 10;
    float SetCountOneProbability = 0.2f;
    float SetDepthProbability = 0.0f;
    float SetEasyDepthProbability = 0.6f;
    float SetMediumDepthProbability = 0.3f;
    float SetHardDepthProbability = 0.1f;
    float SetDeepHideProbability = 0.0f;
    float JointTileProbability = 0.0f;
    float InvertedTileProbability = 0.0f;
    float AlgoDifficulty = 0.0f;

    bool CanSpawnJointTiles() const { return JointTileProbability > 0.0f; }
    bool CanSpawnInvertedTiles() const { return InvertedTileProbability > 0.0f; }
    // Draws r in [0, 1]: Hard when at least three depth groups are left and r is within the hard share, else Medium
    // when at least two are left and r is within hard + medium, else Easy.
    DepthDifficulty GetNextSetDepthDifficulty(int32_t layersAvailable) const;
};

} // namespace QM::Meta
