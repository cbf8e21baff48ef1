#pragma once

#include "core/Asset.h"
#include "engine/Math.h"

#include <string>

namespace QM::Tiles {

// Board-wide tile sizes, speeds and durations, shared by every tile. Distances are board units (one layout cell);
// speeds are units per second; times are seconds of game time.
class TileConstants : public Keel::Asset {
public:
    std::string EnchantedGarden;
    std::string JapaneseGarden;
    float TileUnitSize = 1.0f;
    float TileBoundingSize = 0.75f;
    float TintAlpha = 0.45f;
    float TintAlphaDuration = 0.2f;
    float MoveSpeed = 24.0f;
    float MoveInTraySpeed = 12.0f;
    float MergeMoveDuration = 0.25f;
    float MergeFadeDelayDuration = 0.15f;
    float LayerInDuration = 0.4f;
    float CascadeLayerInDuration = 0.5f;
    float OffScreenOffsetX = 12.0f;
    float MaxScaleFactor = 1.3f;
    float MinScaleFactor = 0.6f;
    Engine::Color TintColor{0.55f, 0.55f, 0.58f, 1.0f};

    void Configure(const nlohmann::json& fields) override;
    bool ExpectsContent() const override { return true; }
};

} // namespace QM::Tiles
