/*
 * Moves the HUD canvas to a named sorting layer, if one is set.
 */
#include "gameplay/tutorial/TutorialBase.h"

#include "engine/ui/Canvas.h"

namespace QM::Tutorial {

void TutorialBase::SetHudLayer(const char* layer) const {
    if (HudCanvas) {
        HudCanvas->SetSortingLayerName(layer);
    }
}

} // namespace QM::Tutorial
