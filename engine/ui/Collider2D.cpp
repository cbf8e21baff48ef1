/*
 * Tests a local-space point against the box, counting its edges and ignoring size signs.
 */
#include "engine/ui/Collider2D.h"

#include <cmath>

namespace Engine {

bool Collider2D::ContainsLocal(Vec2 local) const {
    Vec2 d = local - offset_;
    return std::fabs(d.x) <= std::fabs(size_.x) * 0.5f && std::fabs(d.y) <= std::fabs(size_.y) * 0.5f;
}

} // namespace Engine
