#pragma once

namespace Engine {

// Something with an alpha the tweens and animation states may fade: a canvas group, an image, a text, a sprite.
// A component that implements it (class CanvasGroup : public Component, public IFadeTarget) is found on its
// object by `Tweens::Fade(system, object, ...)` and by the fade steps of an `Animator`.
class IFadeTarget {
public:
    virtual ~IFadeTarget() = default;
    virtual float GetAlpha() const = 0;
    virtual void SetAlpha(float alpha) = 0;
};

} // namespace Engine
