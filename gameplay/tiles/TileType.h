#pragma once

#include "core/Asset.h"
#include "engine/Math.h"
#include "engine/render/DrawList.h"

#include <cstdint>
#include <string>

namespace QM::Tiles {

// One tile picture. Two board tiles show the same image, and may merge, when they hold the same TileType object.
class TileType : public Keel::Asset {
public:
    Engine::SpriteId TileSprite = Engine::NoSprite;
    int32_t TileIndex = -1;
    int32_t CollectionIndex = -1;
    Engine::Color BaseColor = Engine::Color::White();
};

} // namespace QM::Tiles
