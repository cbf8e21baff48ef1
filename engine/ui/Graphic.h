#pragma once

#include "engine/Math.h"
#include "engine/tween/IFadeTarget.h"
#include "engine/ui/UIComponent.h"

namespace Engine {

// Something drawn in a UI rectangle: its colour (tint and alpha) and whether it takes taps. A raycast target takes
// taps even while it is fully transparent, as an invisible blocker does.
class Graphic : public UIComponent, public IFadeTarget {
public:
    Color GetColor() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    float Alpha() const { return color_.a; }
    float GetAlpha() const override { return color_.a; }
    void SetAlpha(float alpha) override { color_.a = alpha; }
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }

protected:
    explicit Graphic(UIKind kind) : UIComponent(kind) {}

private:
    Color color_ = Color::White();
    bool raycastTarget_ = true;
};

} // namespace Engine
