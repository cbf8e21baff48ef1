/*
 * Declares the component behind the loss screen's buttons. Its public pointers have to be set
 * before it is enabled, because OnEnable subscribes through them and skips those that are null.
 */
#pragma once

#include "core/events/GameEvent.h"
#include "core/ui/UICloseReasons.h"
#include "core/variables/Variables.h"
#include "engine/Object.h"

namespace Engine {
class Button;
}
namespace QM::Analytics {
class AnalyticsSystem;
}

namespace QM::GamePlay {

class ExtraLife;
class LevelFailState;

// The level-fail screen's buttons: Home, Retry and, bound to the revive video, Revive.
class LevelFailView : public Engine::Component {
public:
    Engine::Button* HomeButton = nullptr;
    Engine::Button* RetryButton = nullptr;
    Engine::Object* HeartLeft = nullptr;
    Engine::Object* HeartRight = nullptr;
    QM::GamePlay::LevelFailState* LevelFailState = nullptr;
    Keel::Variables::Bool* NoAdsBoosterActive = nullptr;
    Keel::Events::GameEvent* ExtraLifeButtonClosed = nullptr;
    QM::Analytics::AnalyticsSystem* AnalyticsSystem = nullptr;
    ExtraLife* ExtraLifeButton = nullptr;

    void OnExtraLifeButtonClosed();
    void Home();
    void Retry();
    // Unlike Home and Retry, this is not hooked to a button in OnEnable, so something outside has
    // to call it.
    void Revive();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void CloseView(UICloseReasons reason);
    // Ids returned by AddOnClick, kept so that OnDisable can remove exactly these handlers.
    int _homeClick = 0;
    int _retryClick = 0;
};

} // namespace QM::GamePlay
