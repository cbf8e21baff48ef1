/*
 * Switches the two HUD objects on and off together when its events fire. It listens only between
 * enable and disable, and a flag keeps repeated calls from subscribing twice or from unsubscribing
 * what was never subscribed.
 */
#include "gameplay/tutorial/TutorialOverlay.h"

namespace QM::Tutorial {

void TutorialOverlay::Show() {
    // Either object may be unset and is then skipped.
    for (Engine::Object* o : {Overlay, Hand}) {
        if (o) {
            o->SetActive(true);
        }
    }
}

void TutorialOverlay::Hide() {
    for (Engine::Object* o : {Overlay, Hand}) {
        if (o) {
            o->SetActive(false);
        }
    }
}

void TutorialOverlay::OnEnable() {
    if (subscribed_) {
        return;
    }
    if (EnableOverlay) {
        EnableOverlay->Subscribe(this, &TutorialOverlay::Show);
    }
    if (DisableOverlay) {
        DisableOverlay->Subscribe(this, &TutorialOverlay::Hide);
    }
    subscribed_ = true;
}

void TutorialOverlay::OnDisable() {
    if (!subscribed_) {
        return;
    }
    if (EnableOverlay) {
        EnableOverlay->Unsubscribe(this, &TutorialOverlay::Show);
    }
    if (DisableOverlay) {
        DisableOverlay->Unsubscribe(this, &TutorialOverlay::Hide);
    }
    subscribed_ = false;
}

} // namespace QM::Tutorial
