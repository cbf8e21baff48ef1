#pragma once

#include "core/Asset.h"
#include "engine/render/DrawList.h"

namespace QM::Chest {

// The pictures of the star track's chests. Until the track is built every step shows the common chest.
class ChestSprites : public Keel::Asset {
public:
    Engine::SpriteId CommonChestSprite = Engine::NoSprite;
    virtual Engine::SpriteId GetCurrentChestSprite() const { return CommonChestSprite; }
};

} // namespace QM::Chest
