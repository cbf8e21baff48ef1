#pragma once

#include "core/events/GameEvent.h"
#include "engine/Object.h"

namespace QM::Tutorial {

// The HUD's dimming and the intro's pointing hand, shown between the overlay events a board tutorial raises.
class TutorialOverlay : public Engine::Component {
public:
    Engine::Object* Overlay = nullptr;
    Engine::Object* Hand = nullptr;
    Keel::Events::GameEvent* EnableOverlay = nullptr;
    Keel::Events::GameEvent* DisableOverlay = nullptr;

    void Show();
    void Hide();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool subscribed_ = false;
};

} // namespace QM::Tutorial
