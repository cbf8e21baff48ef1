/*
 * Sets up tweens as nodes in the caller's TweenSystem and returns handles to them; moving the
 * values over time is left to the system. Most factories differ just in channel, motion and axis
 * mask and go through Make, while component fades, accessor tweens and delayed calls create their
 * node directly. Settings beyond those Create takes are written through Edit right afterwards, so
 * a node is filled in by the time its factory returns.
 */
#include "engine/tween/Tweens.h"

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/tween/IFadeTarget.h"
#include "engine/tween/TweenSystem.h"

#include <string>

namespace Engine::Tweens {

namespace {

// Each bit stands for one slot of `given`, so masks combine with |: AxisX | AxisY is 0x03.
constexpr uint8_t AxisX = 0x01;
constexpr uint8_t AxisY = 0x02;
constexpr uint8_t AxisZ = 0x04;
// Covers four slots, so it is not the same as AxisX | AxisY | AxisZ, which is 0x07.
constexpr uint8_t AllAxes = 0x0F;

// Shared path of the object tweens. It fills the first three slots of `given` and leaves the
// fourth as Create made it. `what` just words the error: "move" logs "move tween without a target
// object".
TweenHandle Make(TweenSystem& system, Object* target, TweenChannel channel, TweenMotion motion, Vec3 value,
                 uint8_t axes, float duration, const char* what) {
    if (!target) {
        Log::Error(std::string("[ERR][TWEEN] ") + what + " tween without a target object; it only waits");
        // The wait keeps the requested duration, so a move of length 2 on a null object still
        // takes up 2 in a sequence.
        return system.Create(TweenChannel::None, TweenMotion::Lerp, nullptr, duration);
    }
    TweenHandle handle = system.Create(channel, motion, target, duration);
    TweenNode* n = system.Edit(handle);
    n->given[0] = value.x;
    n->given[1] = value.y;
    n->given[2] = value.z;
    n->axes = axes;
    return handle;
}

// `given` holds the swing here, not an end value: a punch of {0, 5, 0} swings out by 5 on y and
// comes back to rest.
TweenHandle MakePunch(TweenSystem& system, Object* target, TweenChannel channel, Vec3 punch, float duration,
                      int vibrato, float elasticity, const char* what) {
    TweenHandle handle = Make(system, target, channel, TweenMotion::Punch, punch, AllAxes, duration, what);
    // This tests the handle, not the target. The wait made for a null target can pass it too, but
    // its motion is Lerp, not Punch.
    if (TweenNode* n = system.Edit(handle)) {
        n->vibrato = vibrato;
        n->elasticity = elasticity;
    }
    return handle;
}

TweenHandle MakeJump(TweenSystem& system, Object* target, TweenChannel channel, Vec3 to, float power, int jumps,
                     float duration) {
    TweenHandle handle = Make(system, target, channel, TweenMotion::Jump, to, AllAxes, duration, "jump");
    if (TweenNode* n = system.Edit(handle)) {
        n->jumpPower = power;
        // At least one hop is kept: 0 or -2 becomes 1, while 3 stays 3.
        n->jumpCount = jumps < 1 ? 1 : jumps;
    }
    return handle;
}

// The general form has no body, so a value type without a specialization below fails to build
// instead of running on a wrong channel.
template <typename T> TweenChannel ChannelOf();
template <> TweenChannel ChannelOf<float>() {
    return TweenChannel::CustomFloat;
}
template <> TweenChannel ChannelOf<int>() {
    return TweenChannel::CustomInt;
}
template <> TweenChannel ChannelOf<Vec2>() {
    return TweenChannel::CustomVec2;
}
template <> TweenChannel ChannelOf<Vec3>() {
    return TweenChannel::CustomVec3;
}
template <> TweenChannel ChannelOf<Color>() {
    return TweenChannel::CustomColor;
}

// These overloads let To store an end value of any supported type with one call; the type picks
// the slots.
void SetGiven(TweenNode& n, float v) {
    n.given[0] = v;
}
// An int end has its own field because a float slot cannot hold every int exactly: 16777217 would
// turn into 16777216.
void SetGiven(TweenNode& n, int v) {
    n.endInt = v;
}
void SetGiven(TweenNode& n, Vec2 v) {
    n.given[0] = v.x;
    n.given[1] = v.y;
}
void SetGiven(TweenNode& n, Vec3 v) {
    n.given[0] = v.x;
    n.given[1] = v.y;
    n.given[2] = v.z;
}
// The one type here that needs the fourth slot, for its alpha.
void SetGiven(TweenNode& n, Color v) {
    n.given[0] = v.r;
    n.given[1] = v.g;
    n.given[2] = v.b;
    n.given[3] = v.a;
}

} // namespace

TweenHandle Move(TweenSystem& s, Object* t, Vec3 to, float d) {
    return Make(s, t, TweenChannel::Position, TweenMotion::Lerp, to, AllAxes, d, "move");
}
// The zeros are fillers, not targets: the mask names x alone, and with AllAxes the object would
// also be pulled to y = 0 and z = 0. The other one-axis forms work the same way.
TweenHandle MoveX(TweenSystem& s, Object* t, float x, float d) {
    return Make(s, t, TweenChannel::Position, TweenMotion::Lerp, {x, 0, 0}, AxisX, d, "move");
}
TweenHandle MoveY(TweenSystem& s, Object* t, float y, float d) {
    return Make(s, t, TweenChannel::Position, TweenMotion::Lerp, {0, y, 0}, AxisY, d, "move");
}
TweenHandle LocalMove(TweenSystem& s, Object* t, Vec3 to, float d) {
    return Make(s, t, TweenChannel::LocalPosition, TweenMotion::Lerp, to, AllAxes, d, "local move");
}
TweenHandle LocalMoveX(TweenSystem& s, Object* t, float x, float d) {
    return Make(s, t, TweenChannel::LocalPosition, TweenMotion::Lerp, {x, 0, 0}, AxisX, d, "local move");
}
TweenHandle LocalMoveY(TweenSystem& s, Object* t, float y, float d) {
    return Make(s, t, TweenChannel::LocalPosition, TweenMotion::Lerp, {0, y, 0}, AxisY, d, "local move");
}
TweenHandle LocalMoveZ(TweenSystem& s, Object* t, float z, float d) {
    return Make(s, t, TweenChannel::LocalPosition, TweenMotion::Lerp, {0, 0, z}, AxisZ, d, "local move");
}

// The Vec2 widens to the Vec3 that Make takes, and the mask leaves out the third slot, which has
// no meaning for a rectangle.
TweenHandle AnchorPos(TweenSystem& s, Object* t, Vec2 to, float d) {
    return Make(s, t, TweenChannel::AnchoredPosition, TweenMotion::Lerp, to, AxisX | AxisY, d, "anchored move");
}
TweenHandle AnchorPosX(TweenSystem& s, Object* t, float x, float d) {
    return Make(s, t, TweenChannel::AnchoredPosition, TweenMotion::Lerp, {x, 0, 0}, AxisX, d, "anchored move");
}
TweenHandle AnchorPosY(TweenSystem& s, Object* t, float y, float d) {
    return Make(s, t, TweenChannel::AnchoredPosition, TweenMotion::Lerp, {0, y, 0}, AxisY, d, "anchored move");
}
TweenHandle Size(TweenSystem& s, Object* t, Vec2 to, float d) {
    return Make(s, t, TweenChannel::SizeDelta, TweenMotion::Lerp, to, AxisX | AxisY, d, "size");
}
TweenHandle SizeX(TweenSystem& s, Object* t, float width, float d) {
    return Make(s, t, TweenChannel::SizeDelta, TweenMotion::Lerp, {width, 0, 0}, AxisX, d, "size");
}
TweenHandle SizeY(TweenSystem& s, Object* t, float height, float d) {
    return Make(s, t, TweenChannel::SizeDelta, TweenMotion::Lerp, {0, height, 0}, AxisY, d, "size");
}

TweenHandle Scale(TweenSystem& s, Object* t, Vec3 to, float d) {
    return Make(s, t, TweenChannel::LocalScale, TweenMotion::Lerp, to, AxisX | AxisY | AxisZ, d, "scale");
}
// 2.0f becomes {2, 2, 2}. The Vec3 argument selects the overload above, so this does not call
// itself.
TweenHandle Scale(TweenSystem& s, Object* t, float uniform, float d) {
    return Scale(s, t, Vec3{uniform, uniform, uniform}, d);
}
// The angle is a single number, so it travels in the first slot under AxisX even though the turn
// is about z.
TweenHandle Rotate(TweenSystem& s, Object* t, float degrees, float d) {
    return Make(s, t, TweenChannel::LocalRotation, TweenMotion::Lerp, {degrees, 0, 0}, AxisX, d, "rotate");
}

// The angle sits in the first slot, as in Rotate; the other two swing by 0.
TweenHandle PunchRotation(TweenSystem& s, Object* t, float degrees, float d, int vibrato, float elasticity) {
    return MakePunch(s, t, TweenChannel::LocalRotation, {degrees, 0, 0}, d, vibrato, elasticity, "punch rotation");
}
TweenHandle PunchScale(TweenSystem& s, Object* t, Vec3 punch, float d, int vibrato, float elasticity) {
    return MakePunch(s, t, TweenChannel::LocalScale, punch, d, vibrato, elasticity, "punch scale");
}
TweenHandle PunchPosition(TweenSystem& s, Object* t, Vec3 punch, float d, int vibrato, float elasticity) {
    return MakePunch(s, t, TweenChannel::LocalPosition, punch, d, vibrato, elasticity, "punch position");
}

// `to` is the landing point of the last hop, not an offset; `power` and `jumps` are stored beside
// it by MakeJump.
TweenHandle Jump(TweenSystem& s, Object* t, Vec3 to, float power, int jumps, float d) {
    return MakeJump(s, t, TweenChannel::Position, to, power, jumps, d);
}
TweenHandle LocalJump(TweenSystem& s, Object* t, Vec3 to, float power, int jumps, float d) {
    return MakeJump(s, t, TweenChannel::LocalPosition, to, power, jumps, d);
}
TweenHandle AnchorJump(TweenSystem& s, Object* t, Vec2 to, float power, int jumps, float d) {
    return MakeJump(s, t, TweenChannel::AnchoredPosition, to, power, jumps, d);
}

// The space picks the channel, so the same points are read as world or as local positions. `given`
// stays zero, since the end comes from the last segment.
TweenHandle Path(TweenSystem& s, Object* t, std::vector<BezierSegment> segments, float d, PathSpace space,
                 int resolution) {
    TweenChannel channel = space == PathSpace::World ? TweenChannel::Position : TweenChannel::LocalPosition;
    TweenHandle handle = Make(s, t, channel, TweenMotion::Path, {}, AllAxes, d, "path");
    // The motion check tells a real path from the wait Make returns for a null target; that wait
    // gets no segments and logs no second error.
    if (TweenNode* n = s.Edit(handle); n && n->motion == TweenMotion::Path) {
        if (segments.empty()) {
            Log::Error("[ERR][TWEEN] path tween without segments; it only waits");
        }
        n->segments.assign(segments.begin(), segments.end());
        // Measuring needs at least one sample per segment, so 0 or less becomes 1.
        n->resolution = resolution < 1 ? 1 : resolution;
    }
    return handle;
}

TweenHandle CubicBezier(TweenSystem& s, Object* t, Vec3 control1, Vec3 control2, Vec3 end, float d, PathSpace space,
                        int resolution) {
    // One segment is enough: it holds two controls and an end, and its starting point is where the
    // object is when the tween starts.
    return Path(s, t, {BezierSegment{control1, control2, end}}, d, space, resolution);
}

// Finds the component to fade and passes it to the component overload, which builds the node. The
// two error texts separate a null object from one without an alpha.
TweenHandle Fade(TweenSystem& s, Object* t, float alpha, float d) {
    IFadeTarget* fade = t ? t->GetComponent<IFadeTarget>() : nullptr;
    if (!fade) {
        if (t) {
            Log::Error("[ERR][TWEEN] fade of '" + t->Path() + "' finds nothing with an alpha; it only waits");
        } else {
            Log::Error("[ERR][TWEEN] fade tween without a target object; it only waits");
        }
        return s.Create(TweenChannel::None, TweenMotion::Lerp, t, d);
    }
    // IFadeTarget is an interface beside Component, so a cross cast is needed to reach the
    // component; its static type then selects the other overload.
    return Fade(s, dynamic_cast<Component*>(fade), alpha, d);
}

TweenHandle Fade(TweenSystem& s, Component* t, float alpha, float d) {
    IFadeTarget* fade = dynamic_cast<IFadeTarget*>(t);
    // The order matters: a null `t` casts to a null `fade`, which ends the test before `t` is
    // dereferenced.
    if (!fade || !t->GetObject()) {
        Log::Error("[ERR][TWEEN] fade of a component that has no alpha; it only waits");
        return s.Create(TweenChannel::None, TweenMotion::Lerp, t ? t->GetObject() : nullptr, d);
    }
    TweenHandle handle = s.Create(TweenChannel::Alpha, TweenMotion::Lerp, t->GetObject(), d);
    TweenNode* n = s.Edit(handle);
    // `fade` is a plain pointer that cannot tell when the component is destroyed; the handle
    // stored with it can.
    n->component = t->GetHandle();
    n->fade = fade;
    n->given[0] = alpha;
    n->axes = AxisX;
    return handle;
}

// type_identity_t keeps the accessors out of deduction, so lambdas convert to std::function and T
// comes from `end` alone. The accessor type, the channel and the SetGiven overload all follow that
// T and so agree.
template <typename T>
TweenHandle To(TweenSystem& s, std::type_identity_t<std::function<T()>> getter,
               std::type_identity_t<std::function<void(T)>> setter, T end, float d) {
    // No object is tied to the node here; SetTarget can do that on the returned handle.
    TweenHandle handle = s.Create(ChannelOf<T>(), TweenMotion::Lerp, nullptr, d);
    TweenNode* n = s.Edit(handle);
    n->custom = TweenNode::Accessor<T>{std::move(getter), std::move(setter)};
    SetGiven(*n, end);
    return handle;
}

// The template body is in this source file, so other files can link just these instantiations. A
// new value type needs a line here, a ChannelOf specialization and a SetGiven overload.
template TweenHandle To<float>(TweenSystem&, std::function<float()>, std::function<void(float)>, float, float);
template TweenHandle To<int>(TweenSystem&, std::function<int()>, std::function<void(int)>, int, float);
template TweenHandle To<Vec2>(TweenSystem&, std::function<Vec2()>, std::function<void(Vec2)>, Vec2, float);
template TweenHandle To<Vec3>(TweenSystem&, std::function<Vec3()>, std::function<void(Vec3)>, Vec3, float);
template TweenHandle To<Color>(TweenSystem&, std::function<Color()>, std::function<void(Color)>, Color, float);

// A wait whose duration is the delay, with the callback run on completion. Edit's result is used
// directly, so Create must return a handle that resolves.
TweenHandle DelayedCall(TweenSystem& s, float delay, std::function<void()> callback) {
    TweenHandle handle = s.Create(TweenChannel::None, TweenMotion::Lerp, nullptr, delay);
    s.Edit(handle)->onComplete = std::move(callback);
    return handle;
}

TweenHandle Sequence(TweenSystem& s) {
    return s.CreateSequence();
}

} // namespace Engine::Tweens
