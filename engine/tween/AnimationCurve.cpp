/*
 * Evaluates an easing curve from sorted keys or from a function, which takes precedence when set.
 * The constructor sorts the keys once, and Evaluate relies on that order for its binary search.
 * EvaluateNormalized maps a fraction onto the key range and then uses Evaluate.
 */
#include "engine/tween/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace Engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    // Stable insertion sort: curves have few keys, and keys at one time keep their order (a step).
    for (size_t i = 1; i < keys_.size(); ++i) {
        Keyframe key = keys_[i];
        size_t j = i;
        for (; j > 0 && keys_[j - 1].time > key.time; --j) {
            keys_[j] = keys_[j - 1];
        }
        keys_[j] = key;
    }
}

AnimationCurve::AnimationCurve(std::function<float(float)> function) : function_(std::move(function)) {}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Equal times would divide by zero, so the slope becomes 0. From (0, 0) to (2, 4) it is 2 at
    // both ends, which makes the cubic a straight line.
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}});
}

float AnimationCurve::Evaluate(float time) const {
    if (function_) {
        return function_(time);
    }
    if (keys_.empty()) {
        return time;
    }
    if (time <= keys_.front().time || keys_.size() == 1) {
        return keys_.front().value;
    }
    if (time >= keys_.back().time) {
        return keys_.back().value;
    }
    // Finds the first key later than `time`. The checks above leave `time` strictly between the
    // first and last keys, so both `it` and `it - 1` exist. With keys at 0, 1, 1, 2, time 1 starts
    // from the second key at 1.
    auto it = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *it;
    const Keyframe& a = *(it - 1);
    float dt = b.time - a.time;
    if (dt <= 0.0f) {
        return b.value;
    }
    float s = (time - a.time) / dt;
    float s2 = s * s;
    float s3 = s2 * s;
    float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    float h10 = s3 - 2.0f * s2 + s;
    float h01 = -2.0f * s3 + 3.0f * s2;
    float h11 = s3 - s2;
    // Tangents are slopes per unit of time while `s` runs from 0 to 1, hence the factor `dt`. With
    // flat tangents from 0 to 1, s = 0.25 gives 0.15625.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

float AnimationCurve::EvaluateNormalized(float fraction) const {
    // A function or an empty curve has no key range, so the fraction is passed on unscaled.
    if (function_ || keys_.empty()) {
        return Evaluate(fraction);
    }
    float t0 = keys_.front().time;
    float t1 = keys_.back().time;
    // With keys from 2 to 6, fraction 0.25 evaluates time 3. Fractions outside 0 to 1 hold the end
    // values.
    return Evaluate(t0 + (t1 - t0) * fraction);
}

} // namespace Engine
