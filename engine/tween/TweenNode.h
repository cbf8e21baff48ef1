#pragma once

#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/BezierPath.h"
#include "engine/tween/Ease.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <variant>
#include <vector>

namespace Engine {

class Component;
class IFadeTarget;
class Object;

enum class LoopType { Restart, Yoyo, Incremental };

// What a tween reads and writes.
enum class TweenChannel : uint8_t {
    None, // intervals, callbacks, delayed calls
    LocalPosition,
    Position,
    AnchoredPosition,
    SizeDelta,
    LocalScale,
    LocalRotation,
    Alpha,
    CustomFloat,
    CustomInt,
    CustomVec2,
    CustomVec3,
    CustomColor,
};

// How the value moves between its ends.
enum class TweenMotion : uint8_t { Lerp, Punch, Jump, Path };

// Storage of one pooled tween or sequence; owned by the `TweenSystem`, reached through a `TweenHandle`.
struct TweenNode {
    template <typename T> struct Accessor {
        std::function<T()> get;
        std::function<void(T)> set;
    };
    using Custom =
        std::variant<std::monostate, Accessor<float>, Accessor<int>, Accessor<Vec2>, Accessor<Vec3>, Accessor<Color>>;

    // Fields read on every step come first, so that a step touches few cache lines.
    // Slot state.
    uint32_t generation = 0;
    int32_t parent = -1;
    bool inUse = false;
    bool killed = false;
    bool isSequence = false;
    bool playing = true;
    bool touched = false;     // evaluated at least once
    bool valuesReady = false; // start and end captured from the target
    bool started = false;     // delay over, OnStart sent
    bool completed = false;
    bool realTime = false;
    bool relative = false;
    bool from = false;
    bool hasTarget = false;
    TweenChannel channel = TweenChannel::None;
    TweenMotion motion = TweenMotion::Lerp;
    uint8_t axes = 0x0F;
    LoopType loopType = LoopType::Restart;
    Ease ease = DefaultEase;

    // Timing. `position` is the local time last evaluated, delay included.
    float delay = 0.0f;
    float duration = 0.0f;
    int loops = 1;
    int loopIndex = 0;
    int completedLoops = 0;
    double position = 0.0;
    double loopPosition = 0.0;

    // Target and values, as up to four floats (x, y, z, w or r, g, b, a).
    Handle<Object> target;
    IFadeTarget* fade = nullptr;
    float start[4] = {0, 0, 0, 0};
    float change[4] = {0, 0, 0, 0};
    std::shared_ptr<const AnimationCurve> curve;
    std::function<void()> onUpdate;

    Handle<Component> component; // the fade target's component
    float given[4] = {0, 0, 0, 0};
    int64_t startInt = 0;
    int64_t endInt = 0;
    int vibrato = 10;
    float elasticity = 1.0f;
    float jumpPower = 0.0f;
    int jumpCount = 1;
    int resolution = 10;
    std::vector<BezierSegment> segments;
    BezierPath path;
    Custom custom;

    // Sequence: children ordered by start time; `seqStart` is this node's start inside its parent.
    std::vector<uint32_t> children;
    double seqStart = 0.0;
    double lastInsert = 0.0;

    std::function<void()> onStart;
    std::function<void()> onStepComplete;
    std::function<void()> onComplete;
    std::function<void()> onKill;

    // Back to a blank tween, keeping the storage of its vectors.
    void ResetForReuse();
};

} // namespace Engine
