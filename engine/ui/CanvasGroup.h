#pragma once

#include "engine/tween/IFadeTarget.h"
#include "engine/ui/UIComponent.h"

namespace Engine {

// Settings for a whole subtree: its alpha multiplies down the tree, `interactable` off makes every button below
// non-interactable, `blocksRaycasts` off lets taps pass through to what lies below. A group that ignores its
// parent groups starts the chain afresh.
class CanvasGroup final : public UIComponent, public IFadeTarget {
public:
    CanvasGroup() : UIComponent(UIKind::CanvasGroup) {}

    float Alpha() const { return alpha_; }
    float GetAlpha() const override { return alpha_; }
    void SetAlpha(float alpha) override { alpha_ = Clamp01(alpha); }
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    bool BlocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool on) { blocksRaycasts_ = on; }
    bool IgnoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool on) { ignoreParentGroups_ = on; }

    // Whether the groups on `object` and above let its controls be used.
    static bool AllowsInteraction(const Object* object);
    // The product of the group alphas on `object` and above.
    static float ChainAlpha(const Object* object);

private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

} // namespace Engine
