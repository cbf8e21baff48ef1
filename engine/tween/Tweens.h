#pragma once

#include "engine/Math.h"
#include "engine/tween/BezierPath.h"
#include "engine/tween/TweenHandle.h"

#include <functional>
#include <type_traits>
#include <vector>

namespace Engine {

class Component;
class Object;
class TweenSystem;

enum class PathSpace { World, Local };

// Factories of the tweens the game plays. Each starts at the system's next tick from the value its target holds
// then (after any delay), towards the given end, with the default ease (`DefaultEase`) unless set. A tween made
// for a null object, or a fade of an object with nothing to fade, logs an error and runs as a plain wait, so
// that its callbacks and any sequence around it keep their timing.
namespace Tweens {

// World and local positions; the X/Y/Z forms move one axis and leave the others to whoever else moves them.
TweenHandle Move(TweenSystem& system, Object* target, Vec3 to, float duration);
TweenHandle MoveX(TweenSystem& system, Object* target, float x, float duration);
TweenHandle MoveY(TweenSystem& system, Object* target, float y, float duration);
TweenHandle LocalMove(TweenSystem& system, Object* target, Vec3 to, float duration);
TweenHandle LocalMoveX(TweenSystem& system, Object* target, float x, float duration);
TweenHandle LocalMoveY(TweenSystem& system, Object* target, float y, float duration);
TweenHandle LocalMoveZ(TweenSystem& system, Object* target, float z, float duration);

// UI rectangle: anchored position and size (sizeDelta).
TweenHandle AnchorPos(TweenSystem& system, Object* target, Vec2 to, float duration);
TweenHandle AnchorPosX(TweenSystem& system, Object* target, float x, float duration);
TweenHandle AnchorPosY(TweenSystem& system, Object* target, float y, float duration);
TweenHandle Size(TweenSystem& system, Object* target, Vec2 to, float duration);
TweenHandle SizeX(TweenSystem& system, Object* target, float width, float duration);
TweenHandle SizeY(TweenSystem& system, Object* target, float height, float duration);

// Local scale (the float form scales all three axes alike) and local z-rotation in degrees. Rotation is a
// plain interpolation of the angle: 0 to 360 turns once round.
TweenHandle Scale(TweenSystem& system, Object* target, Vec3 to, float duration);
TweenHandle Scale(TweenSystem& system, Object* target, float uniform, float duration);
TweenHandle Rotate(TweenSystem& system, Object* target, float degrees, float duration);

// Punches swing out by `punch`, back past the rest by `elasticity` (0 to 1) of the swing, in about
// vibrato x duration swings of shrinking size, and end where they began.
TweenHandle PunchRotation(TweenSystem& system, Object* target, float degrees, float duration, int vibrato = 10,
                          float elasticity = 1.0f);
TweenHandle PunchScale(TweenSystem& system, Object* target, Vec3 punch, float duration, int vibrato = 10,
                       float elasticity = 1.0f);
TweenHandle PunchPosition(TweenSystem& system, Object* target, Vec3 punch, float duration, int vibrato = 10,
                          float elasticity = 1.0f);

// Moves to the end in `jumps` hops of `power` height (y up) above the straight line.
TweenHandle Jump(TweenSystem& system, Object* target, Vec3 to, float power, int jumps, float duration);
TweenHandle LocalJump(TweenSystem& system, Object* target, Vec3 to, float power, int jumps, float duration);
TweenHandle AnchorJump(TweenSystem& system, Object* target, Vec2 to, float power, int jumps, float duration);

// Cubic Bezier path from where the object is when the tween starts, at constant speed along the path (the
// ease shapes the speed over time). The length is measured with `resolution` samples per segment. Points
// are absolute unless SetRelative, which makes them offsets from the start.
TweenHandle Path(TweenSystem& system, Object* target, std::vector<BezierSegment> segments, float duration,
                 PathSpace space = PathSpace::World, int resolution = 10);
TweenHandle CubicBezier(TweenSystem& system, Object* target, Vec3 control1, Vec3 control2, Vec3 end, float duration,
                        PathSpace space = PathSpace::World, int resolution = 10);

// Alpha through `IFadeTarget`: the first component of the object that implements it, or the given component.
TweenHandle Fade(TweenSystem& system, Object* target, float alpha, float duration);
TweenHandle Fade(TweenSystem& system, Component* target, float alpha, float duration);

// Any value through a getter and a setter: float (fill amounts, volumes), int (counters: the setter gets the
// rounded value), Vec2, Vec3 and Color. The value type follows the end value, so a float counter needs a
// float end (5.0f, not 5). SetTarget ties the tween to the object whose state the accessors touch.
template <typename T>
TweenHandle To(TweenSystem& system, std::type_identity_t<std::function<T()>> getter,
               std::type_identity_t<std::function<void(T)>> setter, T end, float duration);

// Calls back once after the delay; SetRealTime for a real-time wait.
TweenHandle DelayedCall(TweenSystem& system, float delay, std::function<void()> callback);

// An empty sequence to append to; its own ease is Linear.
TweenHandle Sequence(TweenSystem& system);

} // namespace Tweens
} // namespace Engine
