#pragma once

#include "engine/Object.h"

#include <cstdint>

namespace Engine {

// What the frame's scene walk looks for on an object. Every component the walk reads derives from UIComponent, whose
// kind every component carries as its tag, so the walk tells what an object holds without a cast.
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
    UIKind Kind() const { return static_cast<UIKind>(UIKindTag()); }

protected:
    explicit UIComponent(UIKind kind) : Component(static_cast<int>(kind)) {}
};

// The component as a UI component, or null when it is none.
inline UIComponent* AsUI(Component* component) {
    return component->UIKindTag() >= 0 ? static_cast<UIComponent*>(component) : nullptr;
}
inline const UIComponent* AsUI(const Component* component) {
    return component->UIKindTag() >= 0 ? static_cast<const UIComponent*>(component) : nullptr;
}

// The first enabled component of this kind on the object (T must be the class of that kind).
template <typename T> T* FindEnabledUI(const Object* object, UIKind kind) {
    for (size_t i = 0; i < object->ComponentCount(); ++i) {
        UIComponent* ui = AsUI(object->ComponentAt(i));
        if (ui && ui->Kind() == kind && ui->Enabled()) {
            return static_cast<T*>(ui);
        }
    }
    return nullptr;
}

} // namespace Engine
