/*
 * Holds the on-screen side of the weekday booster event: a set of animation timings, the invite
 * popup, the main-menu icon and a countdown text. The invite and the icon work from the same kind
 * of config and timer, while the countdown needs just the timer. The pointers start as null and
 * are public, so the code that builds a view has to fill them before the view uses them.
 */
#pragma once

#include "core/Asset.h"
#include "core/ui/UIView.h"
#include "engine/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"

#include <vector>

namespace Engine {
class Button;
class CanvasGroup;
class Text;
} // namespace Engine
namespace Keel::Events {
class GameEvent;
}
namespace QM::UI {
class GameEventWithGenericFloaterData;
}
namespace QM::LiveOps {
class LiveOpsSounds;
}
// Declared at global scope because the invite's State member is a ::UIViewState; a declaration
// inside the namespace below would name a different type.
class UIViewState;

namespace QM::ZenRush {

// Pointers need no more than these declarations, but a source file that calls the timer or config
// must include ZenRushWeekdayConfig.h.
class ZenRushTimer;
class ZenRushWeekdayConfig;

// The heart animation's timings.
class ZenRushVisualazation : public Keel::Asset {
public:
    float DurationScaleIn = 0.5f;
    // OutBack overshoots its end value and then settles back on it.
    Engine::Ease ScaleInEase = Engine::Ease::OutBack;
    float DurationMovement = 1.0f;
    // Despite its name this is a curve, not a time; InOutQuad is slow at both ends and fastest in
    // the middle.
    Engine::Ease DurationEase = Engine::Ease::InOutQuad;
    float ScaleFactor = 0.4f;
    float TextFadeDuration = 0.3f;
    float OverlayAlpha = 0.6f;
    float OverlayDuration = 0.4f;
    void Configure(const nlohmann::json& fields) override;
};

// The weekday event's invite: what it grants, for how long, and Start.
class ZenRushInviteView : public UIView {
public:
    // GetActiveEvent on this config returns null when no entry is chosen, so its result needs a
    // test before use.
    ZenRushWeekdayConfig* Config = nullptr;
    ZenRushTimer* Timer = nullptr;
    ZenRushVisualazation* Visual = nullptr;
    Engine::Button* StartButton = nullptr;
    Engine::Text* StartText = nullptr;
    Engine::Button* CloseButton = nullptr;
    Engine::Text* TimerText = nullptr;
    Engine::Text* DurationText = nullptr;
    Engine::Text* GrantsText = nullptr;
    Engine::Object* LivesIcon = nullptr;
    Engine::Object* NoAdsIcon = nullptr;
    Engine::Object* Heart = nullptr;
    Engine::CanvasGroup* Overlay = nullptr;
    Engine::Object* Panel = nullptr;
    std::vector<Engine::Object*> Path;
    QM::UI::GameEventWithGenericFloaterData* ShowFloater = nullptr;
    QM::LiveOps::LiveOpsSounds* Sounds = nullptr;
    ::UIViewState* State = nullptr;

    Engine::Routine Show(bool isResumed) override;
    Engine::Routine Hide(bool shouldDestroy) override;
    void OnStartPressed();
    bool Animating() const { return animating_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Refresh();
    void PlayHeartAnimation();
    void FinishAnimation();
    int startId_ = -1;
    int closeId_ = -1;
    bool animating_ = false;
};

// The main-menu icon of a running or offered weekday event.
class ZenRushEventIcon : public Engine::Component {
public:
    ZenRushWeekdayConfig* Config = nullptr;
    ZenRushTimer* Timer = nullptr;
    Engine::Button* TapButton = nullptr;
    Engine::Object* WeeklyOfferObject = nullptr;
    Engine::Object* TimerObject = nullptr;
    Keel::Events::GameEvent* TimeMachineTick = nullptr;
    void Tick();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int tapId_ = -1;
};

// The remaining time while the event runs, else the time to midnight.
class ZenRushTimerVisualisation : public Engine::Component {
public:
    Engine::Text* TimerText = nullptr;
    Keel::Events::GameEvent* TimerTick = nullptr;
    // The timer formats both texts itself: 1530 seconds left comes out as "25M 30S".
    ZenRushTimer* Timer = nullptr;
    void UpdateText();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace QM::ZenRush
