#pragma once

#include "contracts/JigsawTileAnimation.h"
#include "core/Asset.h"

#include <cstdint>
#include <random>

namespace Keel::Variables {
class Bool;
class DBBool;
class Int;
} // namespace Keel::Variables

namespace QM::Meta {

class JigsawProgressData;

// Whether a main level gets a jigsaw tile.
class JigsawSpawnRule final : public JigsawSpawnData {
public:
    int32_t JigsawSpawnPercentage = 20;
    Keel::Variables::Int* StartingJigsawSpawnLevel = nullptr;
    Keel::Variables::Int* RecentJigsawSpawnLevel = nullptr;
    Keel::Variables::Int* CurrentLevel = nullptr;
    Keel::Variables::DBBool* PiecelCollectFTUE = nullptr;
    // No tile is dealt while no piece can come of it.
    JigsawProgressData* Progress = nullptr;

    // Content: {"JigsawSpawnPercentage": 20}.
    void Configure(const nlohmann::json& fields) override;
    bool ExpectsContent() const override { return true; }
    bool IsFtueLevel() const;
    bool CanSpawnJigsaw() override;
    void Seed(uint32_t seed) { random_.seed(seed); }

private:
    std::mt19937 random_{std::random_device{}()};
};

// The coin price of a found piece: 50 a collected piece, 50 to 250, less the discount while one runs.
class JigsawCostData : public Keel::Asset {
public:
    Keel::Variables::Int* JigsawCollectionCount = nullptr;
    Keel::Variables::Bool* JigsawDiscountActive = nullptr;
    Keel::Variables::Int* JigsawDiscountValue = nullptr;
    int32_t _jigsawPrice = 50;

    int32_t SetPrice();
};

} // namespace QM::Meta
