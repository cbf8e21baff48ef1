#pragma once

#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/ui/CallbackList.h"
#include "engine/ui/PointerHandler.h"

#include <functional>

namespace Engine {

// A scroll area: its content rectangle moves inside the viewport (its own object unless set) when dragged, goes on
// with inertia after the release and, past an end, is pulled back elastically. Vertical by default. Positions are
// the content's anchored position; the normalized position is 0 at the bottom (left) end and 1 at the top (right)
// end. Runs on real time, so it scrolls while the game is paused.
class ScrollView : public Component, public IDragHandler {
public:
    enum class MovementType : uint8_t { Unrestricted, Elastic, Clamped };

    Object* Content() const { return content_.Get(); }
    void SetContent(Object* content) { content_ = content ? content->GetHandle() : Handle<Object>(); }
    Object* Viewport() const;
    void SetViewport(Object* viewport) { viewport_ = viewport ? viewport->GetHandle() : Handle<Object>(); }

    bool Horizontal() const { return horizontal_; }
    bool Vertical() const { return vertical_; }
    void SetDirections(bool horizontal, bool vertical) {
        horizontal_ = horizontal;
        vertical_ = vertical;
    }
    MovementType Movement() const { return movement_; }
    void SetMovement(MovementType type) { movement_ = type; }
    // Seconds the elastic pull-back takes, roughly.
    void SetElasticity(float seconds) { elasticity_ = seconds > 0.0f ? seconds : 0.01f; }
    void SetInertia(bool on) { inertia_ = on; }
    // The share of the speed left after one second of coasting.
    void SetDecelerationRate(float rate) { deceleration_ = Clamp01(rate); }
    bool Dragging() const { return dragging_; }

    Vec2 Velocity() const { return velocity_; }
    void StopMovement() { velocity_ = {0.0f, 0.0f}; }

    float VerticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value);
    float HorizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float value);

    // Heard whenever the content moves, with the normalized position (x, y).
    int AddValueChangedListener(std::function<void(Vec2)> fn) { return valueChanged_.Add(std::move(fn)); }
    void RemoveValueChangedListener(int id) { valueChanged_.Remove(id); }

    bool WantsDrag(const PointerEvent& event) const override;
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;

protected:
    void Update(float deltaTime) override;
    void OnDisable() override;

private:
    // View and content bounds in the content's parent space (the space of its anchored position).
    bool Bounds(Rect& view, Rect& content) const;
    Vec2 Offset(const Rect& view, const Rect& content, Vec2 delta) const;
    bool PointerInContentSpace(Vec2 canvasPoint, Vec2& out) const;
    void SetContentPosition(Vec2 position);
    float NormalizedOn(int axis) const;
    void SetNormalizedOn(int axis, float value);

    Handle<Object> content_;
    Handle<Object> viewport_;
    bool horizontal_ = false;
    bool vertical_ = true;
    MovementType movement_ = MovementType::Elastic;
    float elasticity_ = 0.1f;
    bool inertia_ = true;
    float deceleration_ = 0.135f;

    bool dragging_ = false;
    Vec2 pointerStart_;
    Vec2 contentStart_;
    Vec2 velocity_;
    Vec2 previousPosition_;
    bool hasPrevious_ = false;
    CallbackList<Vec2> valueChanged_;
};

} // namespace Engine
