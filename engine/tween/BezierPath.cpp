/*
 * Measures a chain of cubic curves by summing short chords, then turns a travelled distance back
 * into a point on the curve. Build must run first, because PointAtDistance relies on the running
 * lengths it stores and on the samples_ count it used. Clear drops the curves but keeps start_,
 * which then answers any distance.
 */
#include "engine/tween/BezierPath.h"

#include <algorithm>

namespace Engine {

void BezierPath::Build(Vec3 start, const std::vector<BezierSegment>& segments, int resolution) {
    start_ = start;
    segments_.assign(segments.begin(), segments.end());
    samples_ = std::max(1, resolution) * Oversample;
    cumulative_.clear();
    cumulative_.push_back(0.0f);
    float total = 0.0f;
    Vec3 previous = start_;
    for (size_t s = 0; s < segments_.size(); ++s) {
        for (int i = 1; i <= samples_; ++i) {
            Vec3 p = Evaluate(s, static_cast<float>(i) / static_cast<float>(samples_));
            total += Vec3::Distance(previous, p);
            cumulative_.push_back(total);
            previous = p;
        }
    }
}

void BezierPath::Clear() {
    segments_.clear();
    cumulative_.clear();
}

// The caller must pass a valid segment index, as nothing checks it here.
Vec3 BezierPath::Evaluate(size_t segment, float t) const {
    const BezierSegment& seg = segments_[segment];
    Vec3 p0 = segment == 0 ? start_ : segments_[segment - 1].end;
    float u = 1.0f - t;
    return p0 * (u * u * u) + seg.control1 * (3.0f * u * u * t) + seg.control2 * (3.0f * u * t * t) +
           seg.end * (t * t * t);
}

Vec3 BezierPath::PointAtDistance(float distance) const {
    if (segments_.empty()) {
        return start_;
    }
    float total = Length();
    // Written as a negated test so that NaN also lands on the start.
    if (!(distance > 0.0f)) {
        return start_;
    }
    if (distance >= total) {
        return End();
    }
    // The first sample at or beyond the distance; the point lies between it and the one before.
    auto it = std::lower_bound(cumulative_.begin(), cumulative_.end(), distance);
    size_t sample = static_cast<size_t>(it - cumulative_.begin());
    if (sample == 0) {
        return start_;
    }
    float before = cumulative_[sample - 1];
    float span = cumulative_[sample] - before;
    float within = span > 0.0f ? (distance - before) / span : 0.0f;
    // With samples_ at 40, sample 53 gives index 52, which is segment 1, interval 12, so t is (12
    // + within) / 40.
    size_t index = sample - 1; // sample interval counted over the whole path
    size_t segment = index / static_cast<size_t>(samples_);
    float t = (static_cast<float>(index % static_cast<size_t>(samples_)) + within) / static_cast<float>(samples_);
    return Evaluate(segment, t);
}

} // namespace Engine
