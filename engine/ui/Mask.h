#pragma once

#include "engine/ui/UIComponent.h"

namespace Engine {

// Clips everything below its object to its rectangle, or, with `useImageAlpha`, to the alpha of the image on the
// same object. Taps outside the rectangle do not reach what it clips.
class Mask final : public UIComponent {
public:
    Mask() : UIComponent(UIKind::Mask) {}

    bool ShowMaskGraphic() const { return showMaskGraphic_; }
    void SetShowMaskGraphic(bool on) { showMaskGraphic_ = on; }
    bool UseImageAlpha() const { return useImageAlpha_; }
    void SetUseImageAlpha(bool on) { useImageAlpha_ = on; }

private:
    bool showMaskGraphic_ = true;
    bool useImageAlpha_ = false;
};

} // namespace Engine
