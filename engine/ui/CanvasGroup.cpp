/*
 * Combines canvas groups from an object up through its parents, into a yes or no for input and a
 * product for alpha.
 */
#include "engine/ui/CanvasGroup.h"

namespace Engine {
namespace {

// The first enabled group counts; a disabled one is passed over. `o` must not be null.
const CanvasGroup* EnabledGroupOn(const Object* o) {
    for (size_t i = 0; i < o->ComponentCount(); ++i) {
        const UIComponent* ui = AsUI(o->ComponentAt(i));
        if (ui && ui->Kind() == UIKind::CanvasGroup && ui->Enabled()) {
            return static_cast<const CanvasGroup*>(ui);
        }
    }
    return nullptr;
}

} // namespace

bool CanvasGroup::AllowsInteraction(const Object* object) {
    for (const Object* o = object; o; o = o->Parent()) {
        if (const CanvasGroup* g = EnabledGroupOn(o)) {
            // Checked before IgnoreParentGroups, so a group that ignores its parents can still
            // block.
            if (!g->Interactable()) {
                return false;
            }
            if (g->IgnoreParentGroups()) {
                return true;
            }
        }
    }
    return true;
}

float CanvasGroup::ChainAlpha(const Object* object) {
    float alpha = 1.0f;
    for (const Object* o = object; o; o = o->Parent()) {
        if (const CanvasGroup* g = EnabledGroupOn(o)) {
            // Multiplied before the break, so the ignoring group's own alpha counts: 0.5 under 0.5
            // gives 0.25.
            alpha *= g->GetAlpha();
            if (g->IgnoreParentGroups()) {
                break;
            }
        }
    }
    return alpha;
}

} // namespace Engine
