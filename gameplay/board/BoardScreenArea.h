#pragma once

#include "core/Asset.h"
#include "engine/Math.h"

namespace QM::GamePlay {

// The world rectangle a board is fitted into when the screen gives no anchors of its own: between the HUD at the
// top and the tray at the bottom, for a main camera of half height 8 (9 x 16 world units).
class BoardScreenArea : public Keel::Asset {
public:
    Engine::Vec2 TopRight{4.3f, 5.4f};
    Engine::Vec2 BottomLeft{-4.3f, -4.5f};

    void Configure(const nlohmann::json& fields) override;
    bool ExpectsContent() const override { return true; }
};

} // namespace QM::GamePlay
