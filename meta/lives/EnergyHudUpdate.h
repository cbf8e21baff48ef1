/*
 * Declares a component that is wired through public pointers, each of which may stay null because
 * the code tests it before use. The widget keeps no copy of the lives: it reads count, maximum and
 * countdown from EnergySystem at each repaint.
 */
#pragma once

#include "core/events/GameEvent.h"
#include "core/variables/Variables.h"
#include "engine/Object.h"
#include "engine/render/DrawList.h"

namespace Engine {
class Button;
class Image;
class Text;
} // namespace Engine
namespace QM::Sounds {
class UISounds;
}
namespace QM::UI {
class GameEventWithGenericFloaterData;
}

namespace QM::Meta {

class EnergySystem;

// The lives widget of the main menu: the count or the infinite heart, the refill countdown ("FULL" when full), and
// a button that opens the get-more-lives popup.
class EnergyHudUpdate : public Engine::Component {
public:
    QM::Meta::EnergySystem* EnergySystem = nullptr;
    Engine::Button* HudButton = nullptr;
    Keel::Events::GameEvent* TimeMachineTick = nullptr;
    Keel::Events::GameEventWithInt* ShowMoreLivesView = nullptr;
    Engine::Object* plusIcon = nullptr;
    Engine::Text* timerText = nullptr;
    Engine::Text* currentEnergyTxt = nullptr;
    Engine::Text* infiniteEnergyTimerText = nullptr;
    Engine::Object* ContainerImage = nullptr;
    Engine::Object* Eventcontainer = nullptr;
    Engine::Image* HeartImage = nullptr;
    Engine::SpriteId HeartIconSprite = Engine::NoSprite;
    Engine::SpriteId InfiniteHeartIconSprite = Engine::NoSprite;
    // Read as a value at each repaint and also listened to, so a change reaches UpdateBoosterTag
    // between ticks.
    Keel::Variables::BoolWithEvent* IsInfiniteLivesActive = nullptr;
    // Ready-made text that is shown as it stands; a null pointer gives an empty label.
    Keel::Variables::String* InfiniteLivesRemainingTime = nullptr;
    QM::Sounds::UISounds* UISounds = nullptr;
    QM::UI::GameEventWithGenericFloaterData* ShowGenericFloater = nullptr;
    // Matters only for the look: it chooses the event container and "UNLIMITED" over the
    // countdown.
    Keel::Variables::Bool* SocialInfiteLiveActive = nullptr;

    void UpdateUI();
    void HudButtonPressed();
    void UpdateBoosterTag();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // A variable that is not wired counts as off.
    bool Infinite() const { return IsInfiniteLivesActive && IsInfiniteLivesActive->GetValue(); }
    bool SocialInfinite() const { return SocialInfiteLiveActive && SocialInfiteLiveActive->GetValue(); }
    void ShowInfiniteTimer();
    // Id of the registered click handler; 0 means none is registered.
    int _clickId = 0;
};

} // namespace QM::Meta
