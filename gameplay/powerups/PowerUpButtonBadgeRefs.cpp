/*
 * Swaps the corner badge of a power-up button as its state changes. PowerUpButton reports the old
 * and new state on each pass, equal ones included, and _currentState remembers the badge last put
 * up so that repeats are skipped.
 */
#include "gameplay/powerups/PowerUpButtonBadgeRefs.h"

#include "engine/Log.h"

namespace {

void Show(Engine::Object* badge, bool on) {
    if (badge) {
        badge->SetActive(on);
    }
}

} // namespace

Engine::Object* PowerUpButtonBadgeRefs::SelectBadge(PowerUpState state) const {
    switch (state) {
    case PowerUpState::Locked:
        return nullptr;
    case PowerUpState::Default:
        return DefaultBadge;
    case PowerUpState::Free:
        return FreeBadge;
    case PowerUpState::AdLoading:
        return AdLoadingBadge;
    case PowerUpState::AdAvailable:
        return AdAvailableBadge;
    case PowerUpState::NoWifi:
        return NoWifiBadge;
    }
    Engine::Log::Error("[ERR] Unable to Select Badge, Returning Default Badge");
    return DefaultBadge;
}

void PowerUpButtonBadgeRefs::HideAll() {
    for (Engine::Object* badge : {NoWifiBadge, AdLoadingBadge, FreeBadge, AdAvailableBadge, DefaultBadge}) {
        Show(badge, false);
    }
}

void PowerUpButtonBadgeRefs::TransitionBadge(PowerUpState from, PowerUpState to) {
    Engine::Object* fromBadge = SelectBadge(from);
    Engine::Object* toBadge = SelectBadge(to);
    // A state without a badge, such as Locked, clears the whole corner and leaves _currentState as
    // it was.
    if (!fromBadge || !toBadge) {
        HideAll();
        return;
    }
    if (to == _currentState) {
        return;
    }
    // Hiding comes first because both may be the same badge, which has to end up shown.
    Show(fromBadge, false);
    Show(toBadge, true);
    _currentState = to;
}

void PowerUpButtonBadgeRefs::DisableAds() {
    // Forgetting the shown state lets a later transition between two badges put its badge up even
    // if it was the last one shown.
    _currentState = PowerUpState::Locked;
    Show(AdAvailableBadge, false);
    Show(NoWifiBadge, false);
    Show(AdLoadingBadge, false);
}
