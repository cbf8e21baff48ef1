#pragma once

#include "core/events/GameEvent.h"
#include "core/variables/Variables.h"
#include "engine/Object.h"
#include "engine/RoutineScheduler.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"

#include <vector>

class UIConfig;
namespace Engine {
class Animator;
class Image;
class Text;
} // namespace Engine

namespace QM::GamePlay {

// The strip of the five levels of the current group on the level-complete screen: ticks on the levels won, the
// numbers of those to come, the next one fading where the plant will land.
class ZoneCompletionProgress : public Engine::Component {
public:
    Keel::Variables::Int* GameLevel = nullptr;
    std::vector<Engine::Text*> ZoneLevelNumbers;
    std::vector<Engine::Object*> Ticks;
    Keel::Events::GameEvent* EventRaiser = nullptr;
    ::UIConfig* UIConfig = nullptr;

    void RaiseEvent();
    // The level the first slot shows, for a group of `slots` with `gameLevel` the next level to play.
    static int FirstLevelOfStrip(int gameLevel, int slots);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Routine SetZoneProgress();
    Engine::TweenHandle _tickFillTween;
};

// Fills one tick of the strip.
class TickFill : public Engine::Component {
public:
    Engine::Image* TickImage = nullptr;
    float TickFillDuration = 1.0f;
    ::UIConfig* UIPanelConfig = nullptr;

protected:
    void OnEnable() override;
    void OnDisable() override { _imageFillTween.Kill(); }

private:
    Engine::TweenHandle _imageFillTween;
};

// The plant that stands on the level just won and hops to the next one (onto the gift box after every fifth).
class LevelCompletePlantAnimation : public Engine::Component {
public:
    static constexpr float SlotSpacing = 142.0f;
    static constexpr float GiftBoxHop = 182.0f;
    static constexpr float FirstSlotX = -393.0f;

    Keel::Variables::Int* GameLevel = nullptr;
    ::UIConfig* UIPanelConfig = nullptr;
    Engine::Animator* Animator = nullptr;
    float PlantMovingDuration = 0.4f;
    Keel::Events::GameEvent* HideLevelEndGiftBox = nullptr;

    void OnMovePlantMultiplier();
    void PlayPlantJumpAnimation();
    void MovePlantToNextPosition();
    float MoveOffset() const { return _moveOffset; }

protected:
    void OnDisable() override;

private:
    float _moveOffset = SlotSpacing;
    Engine::TweenHandle _plantMoveTween;
    Engine::TweenHandle _jumpDelay;
};

// The gift box at the end of the strip, which shrinks away when the plant hops onto it.
class LevelCompleteGiftBox : public Engine::Component {
public:
    float TweenDuration = 0.3f;
    Engine::Ease EaseType = Engine::Ease::InBack;

    void HideGiftBox();

private:
    Engine::TweenHandle _giftBoxScaleTween;
};

// Raises its event when asked (an animation binds it).
class LevelEndChest : public Engine::Component {
public:
    Keel::Events::GameEvent* LevelEndBgEvent = nullptr;
    void InvokeLevelEndBgEvent() {
        if (LevelEndBgEvent) {
            LevelEndBgEvent->Invoke();
        }
    }
};

// Shows or hides the gift container; hidden at start.
class PlantAnimator : public Engine::Component {
public:
    Engine::Object* container = nullptr;
    void ShowGift(bool enable) {
        if (container) {
            container->SetActive(enable);
        }
    }

protected:
    void Start() override { ShowGift(false); }
};

} // namespace QM::GamePlay
