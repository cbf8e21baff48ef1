#pragma once

#include "engine/Object.h"

#include <cstdint>

namespace Engine {

// What the frame's scene walk looks for on an object. Every component the walk reads derives from UIComponent, so
// one cast per component tells it what it holds.
enum class UIKind : uint8_t {
    Canvas,
    CanvasGroup,
    Image,
    Text,
    Mask,
    LayoutGroup,
    ContentSizeFitter,
    SpriteRenderer,
    Collider2D,
    Camera,
};

class UIComponent : public Component {
public:
    UIKind Kind() const { return kind_; }

protected:
    explicit UIComponent(UIKind kind) : kind_(kind) {}

private:
    UIKind kind_;
};

// The first enabled component of this kind on the object (T must be the class of that kind).
template <typename T> T* FindEnabledUI(const Object* object, UIKind kind) {
    for (size_t i = 0; i < object->ComponentCount(); ++i) {
        auto* ui = dynamic_cast<UIComponent*>(object->ComponentAt(i));
        if (ui && ui->Kind() == kind && ui->Enabled()) {
            return static_cast<T*>(ui);
        }
    }
    return nullptr;
}

} // namespace Engine
