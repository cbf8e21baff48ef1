#pragma once

#include "engine/Object.h"

#include <cstdint>

namespace QM::Layouts {

// Marks a board layer object; `index` is its board layer. A layer object owns its tile objects.
class TileLayer : public Engine::Component {
public:
    int32_t index = 0;
};

} // namespace QM::Layouts
