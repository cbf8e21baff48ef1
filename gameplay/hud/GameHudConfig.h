#pragma once

#include "core/Asset.h"

namespace QM::GamePlay {

// The slide of the HUD's bars: how long it takes and where each bar sits when it is out of view.
class GameHudConfig : public Keel::Asset {
public:
    float AnimationDuration = 0.3f;
    float HeaderOffScreenPosition = 420.0f;
    float FooterOffScreenPosition = -420.0f;

    void Configure(const nlohmann::json& fields) override;
    bool ExpectsContent() const override { return true; }
};

} // namespace QM::GamePlay
