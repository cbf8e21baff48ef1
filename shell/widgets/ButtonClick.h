#pragma once

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/PointerHandler.h"

#include <functional>

namespace Engine {
class Button;
}
namespace QM::Sounds {
class UISounds;
}

namespace QM::UI {

class ButtonClickAnimationConfig;

// The press animation of a button: squeeze, swell past the rest size, settle. A second press is ignored until the
// finger is lifted or half a second has passed. The timings come from the shared configuration when it starts.
class ButtonClick : public Engine::Component, public Engine::IPointerHandler {
public:
    // The rectangle that is scaled; the component's own object when unset.
    Engine::Object* RectTransform = nullptr;
    QM::UI::ButtonClickAnimationConfig* ButtonClickAnimationConfig = nullptr;
    Engine::Vec3 Scale{0.1f, 0.1f, 0.1f};
    float ScaleInTime = 0.1f;
    float ScaleOutTime = 0.3f;
    float ScaleBackTime = 0.4f;

    void OnPointerDown(const Engine::PointerEvent& event) override;
    void OnPointerUp(const Engine::PointerEvent& event) override;
    void FeedbackTween();
    // Takes the current scale as the rest scale (after another animation has changed it for good).
    void ResetOriginalScale();
    virtual void OnButtonPressed() {}

    Engine::Vec3 OriginalScale() const { return _originalScale; }
    bool IsAnimating() const { return _sequence.IsActive(); }

protected:
    void Start() override;
    void OnDisable() override;
    void Press();

private:
    Engine::Object* Target() const { return RectTransform ? RectTransform : GetObject(); }

    Engine::Vec3 _originalScale{1.0f, 1.0f, 1.0f};
    bool _started = false;
    Engine::TweenHandle _sequence;
    Engine::TweenHandle _clearPlayed;
    bool hasPlayed = false;
};

// The same animation for buttons inside scroll views: it plays on a tap that was not a drag.
class ScrollerButtonClick : public ButtonClick {
public:
    ScrollerButtonClick();
    void OnPointerDown(const Engine::PointerEvent& /*event*/) override {}
    void OnPointerClick(const Engine::PointerEvent& event) override;
};

// Puts the press animation on a button's object (or answers the one already there).
ButtonClick* AddPressAnimation(Engine::Button* button, QM::UI::ButtonClickAnimationConfig* config);

// Wires a button that acts on a press the house way: at the press it turns unpressable and plays its click sound
// (when it has one); the action runs once the press animation has settled (`ScaleBackTime`, real time), and the
// button can be pressed again after `ButtonEnableTime`. Answers the click listener's id.
int BindPressAction(Engine::Button* button, const QM::UI::ButtonClickAnimationConfig* config,
                    std::function<void()> action, QM::Sounds::UISounds* sounds = nullptr);

} // namespace QM::UI
