#pragma once

#include "core/events/GameEvent.h"
#include "engine/Object.h"

class SpinWheelTimer;

namespace Engine {
class Animator;
class Button;
class Text;
} // namespace Engine
namespace QM::Sounds {
class UISounds;
}
namespace QM::UI {
class ButtonClickAnimationConfig;
class GameEventWithGenericFloaterData;
} // namespace QM::UI

namespace QM::GamePlay {

// The coin bar: a press opens the shop over the level once the press animation has settled.
class CoinBarHudButton : public Engine::Component {
public:
    Engine::Button* CoinBarButton = nullptr;
    UI::ButtonClickAnimationConfig* ButtonClickAnimationConfig = nullptr;
    Keel::Events::GameEventWithBool* ShowStorePanel = nullptr;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int _listener = 0;
};

// Opens the settings popup; `HideAdvancedOptions` chooses its form, so the same button serves outside a level.
class SettingsButton : public Engine::Component {
public:
    Keel::Events::GameEventWithBool* SettingsEvent = nullptr;
    Engine::Button* Button = nullptr;
    bool HideAdvancedOptions = false;
    UI::ButtonClickAnimationConfig* ButtonClickAnimationConfig = nullptr;
    Sounds::UISounds* UISounds = nullptr;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int _listener = 0;
};

// The spin-wheel button: it idles with an animation, or counts down its cooldown once a second; a press during
// the cooldown only says so.
class SpinWheelHUD : public Engine::Component {
public:
    static constexpr const char* SpinText = "Spin";
    static constexpr const char* CooldownMessage = "Can't Use Spinwheel yet";
    static constexpr float CooldownFloaterY = -460.0f;

    Engine::Button* SpinWheelButton = nullptr;
    Engine::Text* SpinWheelText = nullptr;
    Engine::Animator* SpinWheelAnimator = nullptr;
    Keel::Events::GameEvent* TimerTick = nullptr;
    Keel::Events::GameEvent* ShowSpinWheelView = nullptr;
    UI::GameEventWithGenericFloaterData* ShowGenericFloater = nullptr;
    ::SpinWheelTimer* SpinWheelTimer = nullptr;
    UI::ButtonClickAnimationConfig* ButtonAnimationConfig = nullptr;

    void Init();
    void UpdateUI();
    void OnPressed();

protected:
    void OnEnable() override { Init(); }
    void OnDisable() override;

private:
    bool CoolDownActive() const;
    void SetIdleAnimation(bool on);

    int _listener = 0;
    bool _ticking = false;
};

} // namespace QM::GamePlay
