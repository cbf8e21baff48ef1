#pragma once

#include "core/Asset.h"
#include "engine/Math.h"

namespace QM::UI {

// The shared press timings of every button: how far a press squeezes and swells it, the three phases of the
// animation, and how long a button that acts on a press stays unpressable.
class ButtonClickAnimationConfig : public Keel::Asset {
public:
    Engine::Vec3 Scale{0.1f, 0.1f, 0.1f};
    float ScaleInTime = 0.1f;
    float ScaleOutTime = 0.3f;
    float ScaleBackTime = 0.4f;
    float ButtonEnableTime = 0.6f;

    bool ExpectsContent() const override { return true; }
    void Configure(const nlohmann::json& fields) override;
};

} // namespace QM::UI
