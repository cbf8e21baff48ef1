#pragma once

#include "engine/ui/UIComponent.h"

#include <cstdint>

namespace Engine {

// A box in the world (its object's local space: `size` centred on `offset`) that taps can land on when no UI
// element takes them. When several overlap, the pick takes the one drawn in front: the higher sorting layer and
// order of the sprite on the same object, then the nearer (smaller z), then the later in the tree. `layer` (0-31)
// lets a pick look at some colliders only.
class Collider2D final : public UIComponent {
public:
    Collider2D() : UIComponent(UIKind::Collider2D) {}

    Vec2 Size() const { return size_; }
    void SetSize(Vec2 size) { size_ = size; }
    Vec2 Offset() const { return offset_; }
    void SetOffset(Vec2 offset) { offset_ = offset; }
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = (layer >= 0 && layer < 32) ? layer : 0; }
    uint32_t LayerBit() const { return 1u << layer_; }

    // Whether a point in this object's local space lies in the box.
    bool ContainsLocal(Vec2 local) const;

private:
    Vec2 size_{1.0f, 1.0f};
    Vec2 offset_{0.0f, 0.0f};
    int layer_ = 0;
};

} // namespace Engine
