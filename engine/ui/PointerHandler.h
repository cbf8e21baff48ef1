#pragma once

#include "engine/Handle.h"
#include "engine/Math.h"

namespace Engine {

class Object;

// One pointer event, in canvas units (origin bottom-left, y up).
struct PointerEvent {
    Vec2 position;
    Vec2 pressPosition; // where the press began
    Vec2 delta;         // movement since the previous event of this press
    Handle<Object> hit; // what the press landed on: a UI element, or the object of a collider
    bool onCollider = false;
    bool dragging = false;
};

// Press and click handlers. The input system sends the events of a press to the nearest object, from the one hit
// upwards, that has an enabled component implementing this; every such component on that object hears them. A
// click is a press and a release on the same object with no drag between.
class IPointerHandler {
public:
    virtual ~IPointerHandler() = default;
    virtual void OnPointerDown(const PointerEvent& /*event*/) {}
    virtual void OnPointerUp(const PointerEvent& /*event*/) {}
    virtual void OnPointerClick(const PointerEvent& /*event*/) {}
};

// Drag handlers. A drag starts once the pointer moves past the drag threshold; it goes to the nearest object, from
// the one hit upwards, with an enabled handler that wants it (a vertical list lets a sideways swipe go on to the
// pager it sits in). A drag cancels the click of its press.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    // `event.delta` holds the movement since the press.
    virtual bool WantsDrag(const PointerEvent& /*event*/) const { return true; }
    virtual void OnBeginDrag(const PointerEvent& /*event*/) {}
    virtual void OnDrag(const PointerEvent& /*event*/) {}
    virtual void OnEndDrag(const PointerEvent& /*event*/) {}
};

} // namespace Engine
