#pragma once

#include "engine/Object.h"

// The five badges over a power-up button's corner; at most one shows.
class PowerUpButtonBadgeRefs : public Engine::Component {
public:
    enum class PowerUpState { Locked = 0, Default = 1, Free = 2, AdLoading = 3, AdAvailable = 4, NoWifi = 5 };

    Engine::Object* NoWifiBadge = nullptr;
    Engine::Object* AdLoadingBadge = nullptr;
    Engine::Object* FreeBadge = nullptr;
    Engine::Object* AdAvailableBadge = nullptr;
    Engine::Object* DefaultBadge = nullptr;
    PowerUpState _currentState = PowerUpState::Locked;

    // The badge of a state; none for Locked.
    Engine::Object* SelectBadge(PowerUpState state) const;
    void TransitionBadge(PowerUpState from, PowerUpState to);
    void DisableAds();

private:
    void HideAll();
};
