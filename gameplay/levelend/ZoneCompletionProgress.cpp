/*
 * Places the level-complete strip's numbers, ticks, plant and gift box from the next level to
 * play, so the level just won is one less. The strip writes its numbers and raises its event when
 * enabled, then a routine sets the ticks and fades the next number. The plant works in two steps:
 * it is first put on the slot just won and told how far to go, and a later call does the move and,
 * at the end of a group, raises the event for the gift box. Tween handles are kept so that a
 * restart can kill the tween before it.
 */
#include "gameplay/levelend/ZoneCompletionProgress.h"

#include "core/ui/UIConfig.h"
#include "engine/Runtime.h"
#include "engine/tween/Animator.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>

namespace QM::GamePlay {

// With five slots, level 8 gives k = 2 and the strip starts at 6. Level 6 gives k = 0: the group 1
// to 5 has just been finished, so the strip goes back a whole group and starts at 1 instead of
// showing 6 to 10.
int ZoneCompletionProgress::FirstLevelOfStrip(int gameLevel, int slots) {
    // Keeps the remainder below from dividing by zero when no slots are set up.
    if (slots <= 0) {
        return gameLevel;
    }
    const int k = (gameLevel - 1) % slots;
    return k == 0 ? gameLevel - slots : gameLevel - k;
}

void ZoneCompletionProgress::OnEnable() {
    const int slots = static_cast<int>(ZoneLevelNumbers.size());
    const int level = GameLevel ? GameLevel->GetValue() : 1;
    const int first = FirstLevelOfStrip(level, slots);
    for (int i = 0; i < slots; ++i) {
        if (Engine::Text* number = ZoneLevelNumbers[static_cast<size_t>(i)]) {
            number->SetText(std::to_string(first + i));
        }
    }
    // Raised after the numbers are written, so listeners find the strip's texts already set.
    RaiseEvent();
    StartRoutine(SetZoneProgress());
}

void ZoneCompletionProgress::OnDisable() {
    _tickFillTween.Kill();
}

void ZoneCompletionProgress::RaiseEvent() {
    if (EventRaiser) {
        EventRaiser->Invoke();
    }
}

Engine::Routine ZoneCompletionProgress::SetZoneProgress() {
    _tickFillTween.Kill();
    const int slots = static_cast<int>(ZoneLevelNumbers.size());
    const int level = GameLevel ? GameLevel->GetValue() : 1;
    if (slots == 0) {
        co_return;
    }
    const int k = (level - 1) % slots;
    // The group is complete and there is no next slot in it, so ticks and numbers stay as they
    // stand and nothing fades.
    if (k == 0) {
        co_return;
    }
    // For level 8, k = 2: slots 0 and 1 show ticks, slots 2 to 4 their numbers. Ticks may be
    // shorter than the numbers, hence the size test.
    for (int i = 0; i < slots; ++i) {
        const bool won = i < k;
        if (static_cast<size_t>(i) < Ticks.size() && Ticks[static_cast<size_t>(i)]) {
            Ticks[static_cast<size_t>(i)]->SetActive(won);
        }
        if (Engine::Text* number = ZoneLevelNumbers[static_cast<size_t>(i)]) {
            number->GetObject()->SetActive(!won);
        }
    }
    co_await Engine::WaitSeconds(UIConfig ? UIConfig->EaseInTime : 0.3f);
    Engine::Runtime* rt = GetRuntime();
    // The index k is in range, being a remainder of the slot count. This is the slot of the level
    // to play next, and its number fades once the wait is over.
    if (Engine::Text* next = ZoneLevelNumbers[static_cast<size_t>(k)]; next && rt) {
        _tickFillTween = Engine::Tweens::Fade(Engine::TweenSystem::Of(*rt), next, 0.0f, 0.8f);
    }
}

void TickFill::OnEnable() {
    Engine::Runtime* rt = GetRuntime();
    if (!rt || !TickImage) {
        return;
    }
    // The fill starts half a second before the panel has eased in. An ease of 0.8 gives a delay of
    // 0.3; the default 0.3 gives -0.2, which is raised to 0 below.
    const float delay = (UIPanelConfig ? UIPanelConfig->EaseInTime : 0.3f) - 0.5f;
    Engine::Image* image = TickImage;
    _imageFillTween.Kill();
    _imageFillTween = Engine::Tweens::To<float>(
                          Engine::TweenSystem::Of(*rt), [image] { return image->FillAmount(); },
                          [image](float v) { image->SetFillAmount(v); }, 1.0f, TickFillDuration)
                          .SetDelay(delay > 0.0f ? delay : 0.0f)
                          .SetTarget(image->GetObject());
}

// Must run before MovePlantToNextPosition, which relies on the start position and offset set here.
// Level 8 puts the plant on slot 1, x = 142 - 393 = -251, with a hop of 142. Level 6 puts it on
// slot 4, x = 568 - 393 = 175, with the longer hop of 182.
void LevelCompletePlantAnimation::OnMovePlantMultiplier() {
    const int level = GameLevel ? GameLevel->GetValue() : 2;
    _moveOffset = (level - 1) % 5 == 0 ? GiftBoxHop : SlotSpacing;
    Engine::Object* plant = GetObject();
    plant->Rect().anchoredPosition.x = static_cast<float>((level - 2) % 5) * SlotSpacing + FirstSlotX;
    Engine::Runtime* rt = GetRuntime();
    if (!rt) {
        return;
    }
    // The delayed call holds a handle, not `this`, so it does nothing if the component is gone by
    // then.
    Engine::Handle<LevelCompletePlantAnimation> self = HandleAs<LevelCompletePlantAnimation>();
    _jumpDelay.Kill();
    _jumpDelay =
        Engine::Tweens::DelayedCall(Engine::TweenSystem::Of(*rt), UIPanelConfig ? UIPanelConfig->EaseInTime : 0.3f,
                                    [self] {
                                        if (LevelCompletePlantAnimation* p = self.Get()) {
                                            p->PlayPlantJumpAnimation();
                                        }
                                    })
            .SetTarget(plant);
}

void LevelCompletePlantAnimation::PlayPlantJumpAnimation() {
    if (Animator) {
        Animator->SetTrigger("Jump");
    }
}

void LevelCompletePlantAnimation::MovePlantToNextPosition() {
    Engine::Runtime* rt = GetRuntime();
    // Exact float comparison works here because the offset is only ever assigned one of the two
    // constants. The event goes out before the runtime check, so it does not depend on the move
    // being possible.
    if (_moveOffset == GiftBoxHop && HideLevelEndGiftBox) {
        HideLevelEndGiftBox->Invoke();
    }
    if (!rt) {
        return;
    }
    _plantMoveTween.Kill();
    // The move is relative: from -251 a hop of 142 ends at -109, the next slot. A second call
    // would add another hop from wherever the plant stands.
    _plantMoveTween =
        Engine::Tweens::AnchorPosX(Engine::TweenSystem::Of(*rt), GetObject(), _moveOffset, PlantMovingDuration)
            .SetRelative();
}

void LevelCompletePlantAnimation::OnDisable() {
    _plantMoveTween.Kill();
    _jumpDelay.Kill();
}

void LevelCompleteGiftBox::HideGiftBox() {
    Engine::Runtime* rt = GetRuntime();
    if (!rt) {
        return;
    }
    Engine::Handle<Engine::Object> box = GetObject()->GetHandle();
    _giftBoxScaleTween.Kill();
    _giftBoxScaleTween = Engine::Tweens::Scale(Engine::TweenSystem::Of(*rt), GetObject(), 0.0f, TweenDuration)
                             .SetEase(EaseType)
                             .OnKill([box] {
                                 if (Engine::Object* o = box.Get()) {
                                     o->SetActive(false);
                                 }
                             });
}

} // namespace QM::GamePlay
