#pragma once

#include "engine/Object.h"
#include "engine/ui/CallbackList.h"
#include "engine/ui/PointerHandler.h"

#include <functional>

namespace Engine {

// A pressable control. While interactable (its own flag, enabled, and every canvas group above allowing it) a
// press runs the press listeners, the release after it the release listeners, and a click (press and release on
// the button, no drag) the click listeners. A listener may destroy the button.
class Button : public Component, public IPointerHandler {
public:
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    bool IsInteractable() const;

    int AddOnClick(std::function<void()> fn) { return onClick_.Add(std::move(fn)); }
    void RemoveOnClick(int id) { onClick_.Remove(id); }
    void RemoveAllOnClick() { onClick_.Clear(); }
    // Hooks for the press animation.
    int AddOnPress(std::function<void()> fn) { return onPress_.Add(std::move(fn)); }
    void RemoveOnPress(int id) { onPress_.Remove(id); }
    int AddOnRelease(std::function<void()> fn) { return onRelease_.Add(std::move(fn)); }
    void RemoveOnRelease(int id) { onRelease_.Remove(id); }

    // Runs the click listeners as a tap would (nothing while not interactable).
    void Click();

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerClick(const PointerEvent& event) override;

protected:
    void OnDisable() override { pressed_ = false; }

private:
    bool interactable_ = true;
    bool pressed_ = false;
    CallbackList<> onClick_;
    CallbackList<> onPress_;
    CallbackList<> onRelease_;
};

} // namespace Engine
