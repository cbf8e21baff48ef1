#pragma once

#include "core/Asset.h"

#include <array>
#include <cstdint>

namespace QM::Analytics {

// The coins one level spent, by what they were spent on; the event-analytics logger reads it with the level's
// end events. The power-up kinds are counted by their value (Magnet 0, Shuffle 1, Undo 2).
class DDNACoinBreakDownData : public Keel::Asset {
public:
    virtual ~DDNACoinBreakDownData() = default;

    virtual void PowerUpUsed(int32_t powerUpType, int32_t coinAmount) {
        if (powerUpType >= 0 && powerUpType < static_cast<int32_t>(PowerUpCoins.size())) {
            PowerUpCoins[static_cast<size_t>(powerUpType)] += coinAmount;
        }
    }
    virtual void JigsawCollect(int32_t coinAmount) { JigsawCoins += coinAmount; }
    virtual void UserRevived(int32_t coinAmount) { ReviveCoins += coinAmount; }
    virtual void ResetLevel() {
        PowerUpCoins = {};
        JigsawCoins = 0;
        ReviveCoins = 0;
        LevelContinueCoins = 0;
    }

    std::array<int32_t, 3> PowerUpCoins{};
    int32_t JigsawCoins = 0;
    int32_t ReviveCoins = 0;
    int32_t LevelContinueCoins = 0;
};

} // namespace QM::Analytics
