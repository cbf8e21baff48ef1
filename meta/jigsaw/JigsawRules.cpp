/*
 * Decides whether a level deals a jigsaw tile and what a found piece costs. The rule stops at the
 * first answer it reaches: no piece left to find, then the tutorial level, then the random roll.
 * Counts, levels and the discount value are read through pointers, and a missing one counts as 0.
 */
#include "meta/jigsaw/JigsawRules.h"

#include "core/variables/DBVariables.h"
#include "meta/jigsaw/JigsawProgressData.h"

#include <algorithm>

namespace QM::Meta {
namespace {

int32_t Get(const Keel::Variables::Int* v) {
    return v ? v->GetValue() : 0;
}

} // namespace

void JigsawSpawnRule::Configure(const nlohmann::json& fields) {
    Keel::Variables::ReadField(fields, "JigsawSpawnPercentage", JigsawSpawnPercentage, name());
}

bool JigsawSpawnRule::IsFtueLevel() const {
    return Get(CurrentLevel) >= Get(StartingJigsawSpawnLevel) && !(PiecelCollectFTUE && PiecelCollectFTUE->GetValue());
}

bool JigsawSpawnRule::CanSpawnJigsaw() {
    if (Progress && !Progress->CanFindPiece()) {
        return false;
    }
    // The tutorial tile skips both the roll and the one-tile-a-level check below.
    if (IsFtueLevel()) {
        return true;
    }
    std::uniform_int_distribution<int32_t> roll(0, 99);
    const int32_t r = roll(random_);
    // With 20 percent, rolls 0 to 19 of 0 to 99 win. The recent level must lie below the current
    // one, so a level that already had its tile gets no second.
    return Get(CurrentLevel) >= Get(StartingJigsawSpawnLevel) && r < JigsawSpawnPercentage &&
           Get(RecentJigsawSpawnLevel) < Get(CurrentLevel);
}

int32_t JigsawCostData::SetPrice() {
    // The discount comes after the clamp and may go below 50. Three pieces cost 150; 25 percent
    // off is 37.5, cut to 37, leaving 113.
    int32_t price = std::clamp(50 * Get(JigsawCollectionCount), 50, 250);
    if (JigsawDiscountActive && JigsawDiscountActive->GetValue()) {
        const float off = static_cast<float>(Get(JigsawDiscountValue)) / 100.0f * static_cast<float>(price);
        price -= static_cast<int32_t>(off);
    }
    _jigsawPrice = price;
    return price;
}

} // namespace QM::Meta
