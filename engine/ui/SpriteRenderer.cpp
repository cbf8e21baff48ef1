/*
 * Works out a sprite's drawing size from the size set on it or, failing that, from the sprite's
 * pixels.
 */
#include "engine/ui/SpriteRenderer.h"

#include "engine/Runtime.h"

namespace Engine {

Vec2 SpriteRenderer::DrawSize() const {
    // One non-zero axis is enough to use the set size unchanged.
    if (size_.x != 0.0f || size_.y != 0.0f) {
        return size_;
    }
    if (Runtime* rt = GetRuntime()) {
        if (const SpriteInfo* info = rt->Sprites().Info(sprite_)) {
            return info->pixelSize / PixelsPerUnit;
        }
    }
    return {0.0f, 0.0f};
}

} // namespace Engine
