#pragma once

#include "core/Asset.h"
#include "engine/tween/Ease.h"

namespace Engine {
class Runtime;
}

// Timings and eases of the sliding popup panels. Read anew at every show and hide, so changing them at run time
// takes effect with the next one.
class UIConfig : public Keel::Asset {
public:
    float EaseInTime = 0.3f;
    float EaseOutTime = 0.25f;
    float DefaultScreenHeight = 1920.0f;
    Engine::Ease EasingIn = Engine::Ease::OutBack;
    Engine::Ease EasingOut = Engine::Ease::InBack;

    // The screen the offset is measured on; set by the composition root.
    const Engine::Runtime* Screen = nullptr;

    bool ExpectsContent() const override { return true; }
    void Configure(const nlohmann::json& fields) override;
    // The canvas width at the reference height: the distance that puts a panel just off-screen.
    float GetOffScreenOffset() const;
};
