/*
 * Picks how deep a tile set is hidden from a single random draw, falling back to a shallower depth
 * when too few layers are left.
 */
#include "gameplay/standins/AlgoDifficultyData.h"

#include "engine/Random.h"

namespace QM::Meta {

DepthDifficulty AlgoDifficultyData::GetNextSetDepthDifficulty(int32_t layersAvailable) const {
    float r = Engine::Random::Range(0.0f, 1.0f);
    if (layersAvailable >= 3 && r <= SetHardDepthProbability) {
        return DepthDifficulty::Hard;
    }
    // With the default shares, r = 0.05 and two layers misses Hard and lands here as Medium.
    if (r <= SetHardDepthProbability + SetMediumDepthProbability && layersAvailable >= 2) {
        return DepthDifficulty::Medium;
    }
    return DepthDifficulty::Easy;
}

} // namespace QM::Meta
