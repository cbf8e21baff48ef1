/*
 * Moves a content object inside a viewport by drag, inertia and elastic pull-back, and reports its
 * normalized position. Bounds and Offset are the base: the first measures view and content in the
 * content's parent space, the second tells how far the content must shift to cover the view again.
 * Drag events write the position directly, while Update samples the velocity from that movement;
 * after the release Update uses the velocity to coast or spring back. Change notices also come
 * from Update, by comparing the position with the one it last saw.
 */
#include "engine/ui/ScrollView.h"

#include "engine/Runtime.h"
#include "engine/ui/RectLayout.h"

#include <cmath>

namespace Engine {
namespace {

float& Axis(Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

// Softens a pull past the end so that it nears, but does not reach, the view size. With a view of
// 400, a pull of 200 gives about 86. The sign of the pull is kept.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0.0f) {
        return 0.0f;
    }
    float sign = overStretching < 0.0f ? -1.0f : 1.0f;
    return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize * sign;
}

// A critically damped spring towards `target`; `velocity` carries over between calls.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float output = target + (change + temp) * e;
    // True when the step would cross the target; it then lands on it with no velocity left, so the
    // spring does not swing back.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = dt > 0.0f ? (output - target) / dt : 0.0f;
    }
    return output;
}

} // namespace

Object* ScrollView::Viewport() const {
    if (Object* v = viewport_.Get()) {
        return v;
    }
    return GetObject();
}

bool ScrollView::Bounds(Rect& view, Rect& content) const {
    Object* c = content_.Get();
    Object* v = Viewport();
    if (!c || !v || !c->Parent()) {
        return false;
    }
    if (!RectLayout::BoundsIn(v, c->Parent(), view) || !RectLayout::BoundsIn(c, c->Parent(), content)) {
        return false;
    }
    // Content smaller than the view is treated as filling it, placed by its pivot.
    const Vec2 pivot = c->Rect().pivot;
    for (int axis = 0; axis < 2; ++axis) {
        // For a view 400 high, content 300 high and pivot y = 1, the extra 100 goes below and the
        // top edge stays put. Without this padding, Offset would see a gap in short content at
        // rest and keep pulling it.
        float excess = (axis == 0 ? view.width - content.width : view.height - content.height);
        if (excess > 0.0f) {
            if (axis == 0) {
                content.x -= excess * pivot.x;
                content.width += excess;
            } else {
                content.y -= excess * pivot.y;
                content.height += excess;
            }
        }
    }
    return true;
}

// Gives the shift that closes the gap left after moving the content by `delta`, or zero if the
// view stays covered. With a view from 0 to 400 and content moved to 50 to 850, the x offset is
// -50. Directions that are switched off get zero.
Vec2 ScrollView::Offset(const Rect& view, const Rect& content, Vec2 delta) const {
    Vec2 offset{0.0f, 0.0f};
    if (movement_ == MovementType::Unrestricted) {
        return offset;
    }
    const Vec2 min = content.Min() + delta;
    const Vec2 max = content.Max() + delta;
    if (horizontal_) {
        if (min.x > view.x) {
            offset.x = view.x - min.x;
        } else if (max.x < view.x + view.width) {
            offset.x = view.x + view.width - max.x;
        }
    }
    if (vertical_) {
        if (max.y < view.y + view.height) {
            offset.y = view.y + view.height - max.y;
        } else if (min.y > view.y) {
            offset.y = view.y - min.y;
        }
    }
    return offset;
}

// Uses the parent's space because it stays still while the content moves; in the content's own
// space each drag step would shift the pointer's reading.
bool ScrollView::PointerInContentSpace(Vec2 canvasPoint, Vec2& out) const {
    Object* c = content_.Get();
    return c && c->Parent() && RectLayout::CanvasToLocal(c->Parent(), canvasPoint, out);
}

void ScrollView::SetContentPosition(Vec2 position) {
    Object* c = content_.Get();
    if (!c) {
        return;
    }
    Vec2& anchored = c->Rect().anchoredPosition;
    if (horizontal_) {
        anchored.x = position.x;
    }
    if (vertical_) {
        anchored.y = position.y;
    }
}

bool ScrollView::WantsDrag(const PointerEvent& event) const {
    if (!content_.Get()) {
        return false;
    }
    const float dx = std::fabs(event.delta.x);
    const float dy = std::fabs(event.delta.y);
    // A vertical list takes exact diagonals and a horizontal one does not, so of two nested
    // single-direction views exactly one wants a given drag.
    if (vertical_ && !horizontal_) {
        return dy >= dx;
    }
    if (horizontal_ && !vertical_) {
        return dx > dy;
    }
    return horizontal_ || vertical_;
}

void ScrollView::OnBeginDrag(const PointerEvent& event) {
    Object* c = content_.Get();
    if (!c || !PointerInContentSpace(event.position, pointerStart_)) {
        return;
    }
    contentStart_ = c->Rect().anchoredPosition;
    // Grabbing the content stops any coasting left from an earlier release.
    velocity_ = {0.0f, 0.0f};
    dragging_ = true;
}

void ScrollView::OnDrag(const PointerEvent& event) {
    Object* c = content_.Get();
    Vec2 pointer;
    Rect view;
    Rect content;
    if (!dragging_ || !c || !PointerInContentSpace(event.position, pointer) || !Bounds(view, content)) {
        return;
    }
    const Vec2 current = c->Rect().anchoredPosition;
    // Measured from the start of the drag, so the content keeps its place under the pointer
    // however many events arrive.
    Vec2 position = contentStart_ + (pointer - pointerStart_);
    if (!horizontal_) {
        position.x = current.x;
    }
    if (!vertical_) {
        position.y = current.y;
    }
    // The bounds were measured at the current position, so Offset needs the step from there, not
    // the full drag distance.
    const Vec2 offset = Offset(view, content, position - current);
    position += offset;
    // Adding the offset has put the content exactly at its end; this lets it out again by the
    // softened amount. Pulled 200 too far in a view of 400, it shows a gap of about 86. Clamped
    // movement stops at the end.
    if (movement_ == MovementType::Elastic) {
        if (offset.x != 0.0f) {
            position.x -= RubberDelta(offset.x, view.width);
        }
        if (offset.y != 0.0f) {
            position.y -= RubberDelta(offset.y, view.height);
        }
    }
    SetContentPosition(position);
}

void ScrollView::OnEndDrag(const PointerEvent& /*event*/) {
    // The velocity is kept on purpose: Update coasts on it from the next frame.
    dragging_ = false;
}

void ScrollView::OnDisable() {
    dragging_ = false;
    velocity_ = {0.0f, 0.0f};
    // The first Update after enabling again then only records the position, so a move made
    // meanwhile causes neither a notice nor a burst of velocity.
    hasPrevious_ = false;
}

void ScrollView::Update(float /*deltaTime*/) {
    Object* c = content_.Get();
    Rect view;
    Rect content;
    if (!c || !Bounds(view, content)) {
        return;
    }
    const float dt = GetRuntime() ? GetRuntime()->GetTime().realDeltaTime : 0.0f;
    // Also guards the division by `dt` in the velocity sample below.
    if (dt <= 0.0f) {
        return;
    }
    const Vec2 current = c->Rect().anchoredPosition;
    Vec2 offset = Offset(view, content, {0.0f, 0.0f});
    if (!dragging_ && (offset != Vec2{0.0f, 0.0f} || velocity_ != Vec2{0.0f, 0.0f})) {
        Vec2 position = current;
        for (int axis = 0; axis < 2; ++axis) {
            const bool enabled = axis == 0 ? horizontal_ : vertical_;
            float& v = Axis(velocity_, axis);
            if (!enabled) {
                v = 0.0f;
                continue;
            }
            // Past an end the spring takes over from inertia on that axis. It is given the same
            // velocity, so a fling runs into the spring without a sudden stop.
            if (movement_ == MovementType::Elastic && Axis(offset, axis) != 0.0f) {
                float p = Axis(position, axis);
                Axis(position, axis) = SmoothDamp(p, p + Axis(offset, axis), v, elasticity_, dt);
                if (std::fabs(v) < 1.0f) {
                    v = 0.0f;
                }
            } else if (inertia_) {
                // Raising the rate to the elapsed time makes the slowdown independent of frame
                // rate: at 0.135, a speed of 1000 falls to about 967 after 1/60 s and to 135 after
                // a full second.
                v *= std::pow(deceleration_, dt);
                // The decay alone would never reach zero, so speeds under one unit per second
                // count as stopped.
                if (std::fabs(v) < 1.0f) {
                    v = 0.0f;
                }
                Axis(position, axis) += v * dt;
            } else {
                v = 0.0f;
            }
        }
        if (movement_ == MovementType::Clamped) {
            // Takes back whatever part of this frame's coasting went past an end.
            position += Offset(view, content, position - current);
        }
        SetContentPosition(position);
    }
    const Vec2 now = c->Rect().anchoredPosition;
    if (dragging_ && inertia_ && hasPrevious_) {
        const Vec2 newVelocity = (now - previousPosition_) / dt;
        // Blends in the newest speed to even out jittery input: a 0.02 s frame counts for 0.2, and
        // from 0.1 s on the sample replaces the old value. Holding still lets the velocity fade,
        // so a release after a pause hardly coasts.
        velocity_ = Vec2::Lerp(velocity_, newVelocity, std::min(1.0f, dt * 10.0f));
    }
    if (!hasPrevious_ || now != previousPosition_) {
        const bool notify = hasPrevious_;
        // Must follow the velocity sample above, which needs the old position, and come before the
        // notice, since a listener may destroy this view.
        previousPosition_ = now;
        hasPrevious_ = true;
        if (notify) {
            Handle<Component> self = GetHandle();
            valueChanged_.Invoke([&self] { return !self.Expired(); },
                                 Vec2{HorizontalNormalizedPosition(), VerticalNormalizedPosition()});
        }
    }
}

float ScrollView::NormalizedOn(int axis) const {
    Rect view;
    Rect content;
    if (!Bounds(view, content)) {
        return 0.0f;
    }
    const float viewMin = axis == 0 ? view.x : view.y;
    const float contentMin = axis == 0 ? content.x : content.y;
    const float hidden = axis == 0 ? content.width - view.width : content.height - view.height;
    // Nothing is hidden, so dividing would blow up; the answer is simply one end or the other.
    if (hidden <= 0.001f) {
        return viewMin > contentMin ? 1.0f : 0.0f;
    }
    // With a view from 0 to 400 and content from -600 to 400, 600 is hidden and the result is 1,
    // the top. It is not clamped, so an elastic overshoot reads below 0 or above 1.
    return (viewMin - contentMin) / hidden;
}

void ScrollView::SetNormalizedOn(int axis, float value) {
    Object* c = content_.Get();
    Rect view;
    Rect content;
    if (!c || !Bounds(view, content)) {
        return;
    }
    const float viewMin = axis == 0 ? view.x : view.y;
    const float contentMin = axis == 0 ? content.x : content.y;
    const float hidden = axis == 0 ? content.width - view.width : content.height - view.height;
    // Solves NormalizedOn for the content's lower edge: in that same example, a value of 0 puts it
    // at 0 and a value of 1 at -600.
    const float target = viewMin - value * hidden;
    Vec2& anchored = c->Rect().anchoredPosition;
    // Moves by the difference because the edge and the anchored position differ by a constant. The
    // direction switches are not consulted, so this also works on an axis that cannot be dragged.
    Axis(anchored, axis) += target - contentMin;
    velocity_ = {0.0f, 0.0f};
}

float ScrollView::VerticalNormalizedPosition() const {
    return NormalizedOn(1);
}
void ScrollView::SetVerticalNormalizedPosition(float value) {
    SetNormalizedOn(1, value);
}
float ScrollView::HorizontalNormalizedPosition() const {
    return NormalizedOn(0);
}
void ScrollView::SetHorizontalNormalizedPosition(float value) {
    SetNormalizedOn(0, value);
}

} // namespace Engine
