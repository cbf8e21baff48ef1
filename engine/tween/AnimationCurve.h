#pragma once

#include <functional>
#include <vector>

namespace Engine {

// One key of a curve: a value at a time, with the slopes on its two sides.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

// A custom easing curve: either cubic Hermite segments between keyframes, or a function. Outside its keys the
// curve holds the first or last value. An empty curve is the identity, so it can stand for a linear ease.
class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);
    explicit AnimationCurve(std::function<float(float)> function);

    // Straight line from (t0, v0) to (t1, v1); a smooth S from (t0, v0) to (t1, v1) with flat ends.
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    float Evaluate(float time) const;
    // Evaluates at the given fraction of the key range (0 = first key, 1 = last key); this is how a tween uses
    // the curve as its ease.
    float EvaluateNormalized(float fraction) const;

    const std::vector<Keyframe>& Keys() const { return keys_; }
    bool IsFunction() const { return static_cast<bool>(function_); }

private:
    std::vector<Keyframe> keys_;
    std::function<float(float)> function_;
};

} // namespace Engine
