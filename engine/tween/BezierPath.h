#pragma once

#include "engine/Math.h"

#include <vector>

namespace Engine {

// One cubic segment of a path: two control points and the point it ends at (it starts where the previous one
// ended, or at the path's start).
struct BezierSegment {
    Vec3 control1;
    Vec3 control2;
    Vec3 end;
};

// A chain of cubic Bezier segments with an arc-length table, so that a point can be found by the distance
// travelled along the path: moving the distance on linearly moves at constant speed. `resolution` is the
// number of chords per segment the length is measured with; the table that maps distance back onto the curve
// is `Oversample` times finer, which keeps the speed even within a chord. Rebuilding reuses the storage.
class BezierPath {
public:
    static constexpr int Oversample = 4;

    void Build(Vec3 start, const std::vector<BezierSegment>& segments, int resolution = 10);
    void Clear();

    bool Empty() const { return segments_.empty(); }
    float Length() const { return cumulative_.empty() ? 0.0f : cumulative_.back(); }
    Vec3 Start() const { return start_; }
    Vec3 End() const { return segments_.empty() ? start_ : segments_.back().end; }

    Vec3 PointAtDistance(float distance) const;
    // fraction of the whole length, 0 to 1.
    Vec3 PointAtFraction(float fraction) const { return PointAtDistance(fraction * Length()); }
    // The curve itself at parameter t (0 to 1) of one segment.
    Vec3 Evaluate(size_t segment, float t) const;

private:
    Vec3 start_;
    std::vector<BezierSegment> segments_;
    std::vector<float> cumulative_; // length from the start to each sample; size segments * resolution + 1
    int samples_ = 10;              // chords per segment in the table
};

} // namespace Engine
