/*
 * Gates pointer events by interactability before running the button's listeners. A press sets a
 * flag that the release consumes, so releases pair with accepted presses.
 */
#include "engine/ui/Button.h"

#include "engine/ui/CanvasGroup.h"

namespace Engine {

bool Button::IsInteractable() const {
    return interactable_ && IsActiveAndEnabled() && CanvasGroup::AllowsInteraction(GetObject());
}

void Button::Click() {
    if (!IsInteractable()) {
        return;
    }
    Handle<Component> self = GetHandle();
    // `self` is a local handle, so the check still works after a listener destroys the button.
    onClick_.Invoke([&self] { return !self.Expired(); });
}

void Button::OnPointerDown(const PointerEvent& /*event*/) {
    if (!IsInteractable()) {
        return;
    }
    // Set before the listeners run, as one may destroy the button.
    pressed_ = true;
    Handle<Component> self = GetHandle();
    onPress_.Invoke([&self] { return !self.Expired(); });
}

void Button::OnPointerUp(const PointerEvent& /*event*/) {
    // Interactability is not asked again, so a button switched off mid-press still gets its
    // release.
    if (!pressed_) {
        return;
    }
    pressed_ = false;
    Handle<Component> self = GetHandle();
    onRelease_.Invoke([&self] { return !self.Expired(); });
}

void Button::OnPointerClick(const PointerEvent& /*event*/) {
    Click();
}

} // namespace Engine
