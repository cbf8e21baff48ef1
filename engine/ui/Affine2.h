#pragma once

#include "engine/Math.h"

#include <cmath>

namespace Engine {

// A 2-D affine map: x' = a x + c y + tx, y' = b x + d y + ty. Composes left to right as matrices do:
// (P * C) applies C first.
struct Affine2 {
    float a = 1.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 1.0f;
    float tx = 0.0f;
    float ty = 0.0f;

    constexpr Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    constexpr Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }

    constexpr Affine2 operator*(const Affine2& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }

    constexpr float Determinant() const { return a * d - b * c; }

    // A degenerate map (zero scale) inverts to a map that sends everything to the origin.
    Affine2 Inverse() const {
        float det = Determinant();
        if (std::fabs(det) < 1e-12f) {
            return {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
        }
        float inv = 1.0f / det;
        Affine2 r{d * inv, -b * inv, -c * inv, a * inv, 0.0f, 0.0f};
        r.tx = -(r.a * tx + r.c * ty);
        r.ty = -(r.b * tx + r.d * ty);
        return r;
    }

    // Lengths of the mapped unit axes and the angle of the mapped x axis (degrees, counter-clockwise).
    float ScaleX() const { return std::sqrt(a * a + b * b); }
    float ScaleY() const { return std::sqrt(c * c + d * d); }
    float RotationDegrees() const { return std::atan2(b, a) * Rad2Deg; }

    static constexpr Affine2 Translate(Vec2 t) { return {1.0f, 0.0f, 0.0f, 1.0f, t.x, t.y}; }
    static constexpr Affine2 Scale(Vec2 s) { return {s.x, 0.0f, 0.0f, s.y, 0.0f, 0.0f}; }
    static Affine2 Rotate(float degrees) {
        if (degrees == 0.0f) {
            return {};
        }
        float r = degrees * Deg2Rad;
        float cs = std::cos(r);
        float sn = std::sin(r);
        return {cs, sn, -sn, cs, 0.0f, 0.0f};
    }
    // Translate(t) * Rotate(degrees) * Scale(s), the placement of a child in its parent.
    static Affine2 Trs(Vec2 t, float degrees, Vec2 s) {
        Affine2 r = Rotate(degrees);
        return {r.a * s.x, r.b * s.x, r.c * s.y, r.d * s.y, t.x, t.y};
    }
};

// The axis-aligned bounds of a rectangle after a map.
inline Rect TransformBounds(const Affine2& m, const Rect& r) {
    Vec2 p0 = m.Apply({r.x, r.y});
    Vec2 p1 = m.Apply({r.x + r.width, r.y});
    Vec2 p2 = m.Apply({r.x, r.y + r.height});
    Vec2 p3 = m.Apply({r.x + r.width, r.y + r.height});
    float minX = std::min(std::min(p0.x, p1.x), std::min(p2.x, p3.x));
    float maxX = std::max(std::max(p0.x, p1.x), std::max(p2.x, p3.x));
    float minY = std::min(std::min(p0.y, p1.y), std::min(p2.y, p3.y));
    float maxY = std::max(std::max(p0.y, p1.y), std::max(p2.y, p3.y));
    return {minX, minY, maxX - minX, maxY - minY};
}

} // namespace Engine
