#pragma once

#include "engine/Object.h"
#include "engine/ui/PointerHandler.h"

#include <cstdint>

namespace Engine {
class InputSystem;
}

namespace QM::Tiles {

// The board's tap entry: a press that no UI element took and that landed on a tile's collider reaches the
// touchable drawn in front at that point, among the colliders of the layers in TouchMask. It sits on the level
// object, above every tile, so the input system hands it the presses of the board.
class TouchInput2D : public Engine::Component, public Engine::IPointerHandler {
public:
    uint32_t TouchMask = ~0u;
    Engine::InputSystem* Input = nullptr;

    void OnPointerDown(const Engine::PointerEvent& event) override;
};

} // namespace QM::Tiles
