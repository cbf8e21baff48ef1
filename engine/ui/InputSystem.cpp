/*
 * Queues pointer and back-key events, then replays them in Tick as presses, drags, releases and
 * clicks. A press stores handles to the hit object and to its press target, a long enough move
 * picks a drag target once, and a release notifies both and clears them. Handles rather than
 * pointers carry this state between events, because a handler may destroy the objects. Hit tests
 * collect the tree afresh, so they see what earlier handlers changed.
 */
#include "engine/ui/InputSystem.h"

#include "engine/Log.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Collider2D.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UICollector.h"

namespace Engine {

InputSystem::InputSystem(Runtime& runtime, UICollector& collector) : runtime_(runtime), collector_(collector) {
    queue_.reserve(64);
    processing_.reserve(64);
    receivers_.reserve(16);
}

void InputSystem::QueuePointerDown(Vec2 p) {
    queue_.push_back({EventType::Down, p});
}
void InputSystem::QueuePointerUp(Vec2 p) {
    queue_.push_back({EventType::Up, p});
}
void InputSystem::QueuePointerMove(Vec2 p) {
    queue_.push_back({EventType::Move, p});
}
void InputSystem::QueueBackKey() {
    queue_.push_back({EventType::Back, {}});
}

void InputSystem::TapAt(Vec2 p) {
    QueuePointerDown(p);
    QueuePointerUp(p);
}

bool InputSystem::ScreenPointOf(const Object* object, Vec2& out) const {
    if (!object || !object->ActiveInHierarchy()) {
        return false;
    }
    RectPlacement placement;
    if (RectLayout::Resolve(object, placement)) {
        out = placement.toCanvas.Apply(placement.local.Center());
        return true;
    }
    Vec2 local{0.0f, 0.0f};
    if (auto* collider = FindEnabledUI<Collider2D>(object, UIKind::Collider2D)) {
        local = collider->Offset();
    }
    out = MainCameraView(runtime_).WorldToCanvas(RectLayout::WorldMatrix(object).Apply(local));
    return true;
}

bool InputSystem::TapObject(std::string_view path) {
    Object* object = runtime_.FindPath(path);
    Vec2 p;
    // A null object fails here too, so one check covers both errors and the message tells them
    // apart.
    if (!ScreenPointOf(object, p)) {
        Log::Error("[ERR][UI] cannot tap '" + std::string(path) +
                   "': " + (object ? "it is not active" : "no such object"));
        return false;
    }
    TapAt(p);
    return true;
}

Object* InputSystem::RaycastUI(Vec2 p) {
    collector_.Collect();
    const UIItem* item = collector_.RaycastUI(p);
    return item ? item->object : nullptr;
}

Collider2D* InputSystem::PickCollider(Vec2 p, uint32_t layerMask) {
    collector_.Collect();
    const ColliderItem* c = collector_.PickCollider(p, layerMask);
    return c ? c->collider : nullptr;
}

void InputSystem::Tick(const Time& /*time*/) {
    if (queue_.empty()) {
        return;
    }
    // Events queued by handlers wait for the next frame.
    processing_.swap(queue_);
    for (const Event& e : processing_) {
        switch (e.type) {
        case EventType::Down:
            HandleDown(e.position);
            break;
        case EventType::Move:
            HandleMove(e.position);
            break;
        case EventType::Up:
            HandleUp(e.position);
            break;
        case EventType::Back:
            backKey_.Invoke([] { return true; });
            break;
        }
    }
    // The next swap hands this vector to queue_, so it must be empty or old events would run
    // again.
    processing_.clear();
}

Object* InputSystem::HitAt(Vec2 p, bool& onCollider) {
    collector_.Collect();
    onCollider = false;
    if (const UIItem* item = collector_.RaycastUI(p)) {
        return item->object;
    }
    if (const ColliderItem* c = collector_.PickCollider(p)) {
        onCollider = true;
        return c->collider->GetObject();
    }
    return nullptr;
}

PointerEvent InputSystem::MakeEvent(Vec2 p) const {
    PointerEvent ev;
    ev.position = p;
    ev.pressPosition = pressPosition_;
    ev.delta = p - lastPosition_;
    ev.hit = hit_;
    ev.onCollider = onCollider_;
    ev.dragging = dragging_;
    return ev;
}

// Climbs to the nearest object with an enabled handler, so a press on a label inside a button can
// reach the button. It returns the object because Send then calls the matching components on it.
Object* InputSystem::FindPointerTarget(Object* from) {
    for (Object* o = from; o; o = o->Parent()) {
        for (size_t i = 0; i < o->ComponentCount(); ++i) {
            Component* c = o->ComponentAt(i);
            if (c->IsActiveAndEnabled() && dynamic_cast<IPointerHandler*>(c)) {
                return o;
            }
        }
    }
    return nullptr;
}

Object* InputSystem::FindDragTarget(Object* from, const PointerEvent& event) {
    for (Object* o = from; o; o = o->Parent()) {
        for (size_t i = 0; i < o->ComponentCount(); ++i) {
            Component* c = o->ComponentAt(i);
            if (!c->IsActiveAndEnabled()) {
                continue;
            }
            // A handler that declines leaves the search going, so an outer object can take a drag
            // that an inner one does not want.
            if (auto* h = dynamic_cast<IDragHandler*>(c); h && h->WantsDrag(event)) {
                return o;
            }
        }
    }
    return nullptr;
}

template <typename Interface, typename Call> void InputSystem::Send(Object* target, Call call) {
    if (!target) {
        return;
    }
    // Take handles first: a handler may destroy its object, a sibling handler or the whole subtree.
    const size_t first = receivers_.size();
    for (size_t i = 0; i < target->ComponentCount(); ++i) {
        Component* c = target->ComponentAt(i);
        if (dynamic_cast<Interface*>(c)) {
            receivers_.push_back(c->GetHandle());
        }
    }
    const size_t end = receivers_.size();
    for (size_t i = first; i < end; ++i) {
        Component* c = receivers_[i].Get();
        // An earlier receiver may have destroyed or disabled this one, so both are checked just
        // before the call.
        if (c && c->IsActiveAndEnabled()) {
            call(*dynamic_cast<Interface*>(c));
        }
    }
    receivers_.resize(first);
}

void InputSystem::HandleDown(Vec2 p) {
    // A second press without a release first ends the old one where it last was, so its targets
    // still get their closing calls.
    if (down_) {
        HandleUp(lastPosition_);
    }
    Object* hit = HitAt(p, onCollider_);
    down_ = true;
    dragging_ = false;
    pressPosition_ = p;
    lastPosition_ = p;
    hit_ = hit ? hit->GetHandle() : Handle<Object>();
    Object* target = FindPointerTarget(hit);
    pressTarget_ = target ? target->GetHandle() : Handle<Object>();
    dragTarget_.Reset();
    const PointerEvent ev = MakeEvent(p);
    Send<IPointerHandler>(target, [&ev](IPointerHandler& h) { h.OnPointerDown(ev); });
}

void InputSystem::HandleMove(Vec2 p) {
    if (!down_) {
        return;
    }
    if (!dragging_) {
        // Short moves leave lastPosition_ at the press point. With a threshold of 20, a move of 19
        // is ignored and one of exactly 20 starts the drag.
        if (Vec2::Distance(p, pressPosition_) < dragThreshold_) {
            return;
        }
        // This is set even if no drag target is found, so a long move rules out a click either
        // way.
        dragging_ = true;
        PointerEvent probe = MakeEvent(p);
        probe.delta = p - pressPosition_;
        // The search starts at the hit object, not the press target, so a press can go to a button
        // and the drag to a list around it.
        Object* target = FindDragTarget(hit_.Get(), probe);
        dragTarget_ = target ? target->GetHandle() : Handle<Object>();
        Send<IDragHandler>(target, [&probe](IDragHandler& h) { h.OnBeginDrag(probe); });
    }
    // Built before lastPosition_ changes, or the delta would be zero. After a press at x 100 and
    // an ignored move to 110, a move to 125 gives the first OnDrag a delta of 25.
    const PointerEvent ev = MakeEvent(p);
    lastPosition_ = p;
    Send<IDragHandler>(dragTarget_.Get(), [&ev](IDragHandler& h) { h.OnDrag(ev); });
}

void InputSystem::HandleUp(Vec2 p) {
    if (!down_) {
        return;
    }
    // A release away from the last position counts as a move first, so a far release becomes a
    // drag, not a click, even when no move was queued.
    if (p != lastPosition_) {
        HandleMove(p);
    }
    const PointerEvent ev = MakeEvent(p);
    down_ = false;
    Object* pressed = pressTarget_.Get();
    Send<IPointerHandler>(pressed, [&ev](IPointerHandler& h) { h.OnPointerUp(ev); });
    // OnPointerUp may have destroyed the target or changed the tree, so the handle is read again
    // and the hit test repeated. The release only has to lead to the same target, so pressing a
    // button's label and releasing on its background still clicks.
    if (!dragging_ && pressTarget_.Get()) {
        bool onCollider = false;
        Object* upTarget = FindPointerTarget(HitAt(p, onCollider));
        if (upTarget && upTarget == pressTarget_.Get()) {
            Send<IPointerHandler>(upTarget, [&ev](IPointerHandler& h) { h.OnPointerClick(ev); });
        }
    }
    if (dragging_) {
        Send<IDragHandler>(dragTarget_.Get(), [&ev](IDragHandler& h) { h.OnEndDrag(ev); });
    }
    dragging_ = false;
    hit_.Reset();
    pressTarget_.Reset();
    dragTarget_.Reset();
}

} // namespace Engine
