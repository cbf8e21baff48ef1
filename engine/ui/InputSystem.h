#pragma once

#include "engine/Handle.h"
#include "engine/Runtime.h"
#include "engine/ui/CallbackList.h"
#include "engine/ui/PointerHandler.h"

#include <functional>
#include <string_view>
#include <vector>

namespace Engine {

class Collider2D;
class UICollector;

// Pointer and back-key input. The front end (and tests) queue events in canvas units (origin bottom-left, y up);
// they are dispatched in the next frame's Input phase, in order. A press goes to the topmost raycast-target UI
// element under the pointer whose canvas groups block taps; when no UI element is hit, to the topmost collider
// under it. Handlers are found from the hit object upwards (see IPointerHandler and IDragHandler). A handler may
// destroy what it was called on.
class InputSystem final : public IFrameSystem {
public:
    InputSystem(Runtime& runtime, UICollector& collector);

    void QueuePointerDown(Vec2 canvasPosition);
    void QueuePointerUp(Vec2 canvasPosition);
    void QueuePointerMove(Vec2 canvasPosition);
    void QueueBackKey();

    // Scripted input: a press and a release at one point, dispatched by the next step.
    void TapAt(Vec2 canvasPosition);
    // Taps the centre of the object's rectangle on screen, or of its collider, or its position seen through the
    // main camera. False (and an error logged) when the path finds no active object.
    bool TapObject(std::string_view path);
    // Where TapObject taps an object.
    bool ScreenPointOf(const Object* object, Vec2& out) const;

    // Back-key listeners run in the order they were added.
    int AddBackKeyListener(std::function<void()> fn) { return backKey_.Add(std::move(fn)); }
    void RemoveBackKeyListener(int id) { backKey_.Remove(id); }

    // Movement (canvas units) after which a press becomes a drag.
    float DragThreshold() const { return dragThreshold_; }
    void SetDragThreshold(float units) { dragThreshold_ = units < 0.0f ? 0.0f : units; }
    bool IsPointerDown() const { return down_; }

    // Immediate queries over the current tree.
    Object* RaycastUI(Vec2 canvasPosition);
    Collider2D* PickCollider(Vec2 canvasPosition, uint32_t layerMask = ~0u);

    void Tick(const Time& time) override;

private:
    enum class EventType : uint8_t { Down, Up, Move, Back };
    struct Event {
        EventType type;
        Vec2 position;
    };

    void HandleDown(Vec2 p);
    void HandleMove(Vec2 p);
    void HandleUp(Vec2 p);
    // What a press at p hits: a UI element, else a collider's object.
    Object* HitAt(Vec2 p, bool& onCollider);
    PointerEvent MakeEvent(Vec2 p) const;
    static Object* FindPointerTarget(Object* from);
    static Object* FindDragTarget(Object* from, const PointerEvent& event);

    template <typename Interface, typename Call> void Send(Object* target, Call call);

    Runtime& runtime_;
    UICollector& collector_;
    std::vector<Event> queue_;
    std::vector<Event> processing_;
    std::vector<Handle<Component>> receivers_;
    CallbackList<> backKey_;
    float dragThreshold_ = 20.0f;

    bool down_ = false;
    bool dragging_ = false;
    bool onCollider_ = false;
    Vec2 pressPosition_;
    Vec2 lastPosition_;
    Handle<Object> hit_;
    Handle<Object> pressTarget_;
    Handle<Object> dragTarget_;
};

} // namespace Engine
