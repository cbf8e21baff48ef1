/*
 * Switches the panel's animator on at selection and off at initialisation and deselection; without
 * an animator the calls do nothing.
 */
#include "meta/mainmenu/SocialsTab.h"

#include "engine/tween/Animator.h"

namespace QM::Meta {

void SocialsTab::InitializeTab() {
    if (PanelAnimator) {
        PanelAnimator->SetEnabled(false);
    }
}

void SocialsTab::OnTabSelected() {
    if (PanelAnimator) {
        PanelAnimator->SetEnabled(true);
    }
}

void SocialsTab::OnTabDeSelected() {
    if (PanelAnimator) {
        PanelAnimator->SetEnabled(false);
    }
}

} // namespace QM::Meta
