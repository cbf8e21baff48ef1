/*
 * Shows the tray on the canvas and manages its eighth slot. Sliding moves a container by its
 * anchored position, and the first slot's canvas position is turned into the world height at which
 * tiles sit. The extra slot comes from a purchase, a free unlock, a rewarded ad or a resumed game,
 * and all of these set the slot total through SetTotalSlots. Awake settles the slot state first;
 * Show checks for a purchase again and refreshes the unlock state when its slide ends.
 */
#include "gameplay/trayview/TileTrayView.h"

#include "analytics/AnalyticsSystem.h"
#include "gameplay/tray/TileTray.h"
#include "gameplay/trayview/TileTrayRedBarIndicator.h"
#include "shell/floaters/GenericFloaterSpawnData.h"

#include "engine/Runtime.h"
#include "engine/tween/Animator.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectLayout.h"

namespace QM::GamePlay {

void TileTrayView::Awake() {
    UpdatePositionForBanner(BannerStatus && BannerStatus->GetValue());
    UpdateExtraSlotState();
    // Set last: while it is false, the check inside UpdateExtraSlotState may put the tray back to
    // seven slots.
    _levelStarted = true;
}

void TileTrayView::OnEnable() {
    // A non-zero listener id means already subscribed, so enabling twice cannot make one click
    // count twice. OnDisable sets it back to 0 so that the next enable subscribes again.
    if (ExtraSlotAdButton && !_clickListener) {
        _clickListener = ExtraSlotAdButton->AddOnClick([this] { ExtraSlotButtonClicked(); });
    }
}

void TileTrayView::OnDisable() {
    if (ExtraSlotAdButton && _clickListener) {
        ExtraSlotAdButton->RemoveOnClick(_clickListener);
    }
    _clickListener = 0;
    _tween.Kill();
}

// ---- Slide, banner and tile height ------------------------------------------------------------------------------

void TileTrayView::Show() {
    // A slot bought since Awake is in place before the tray slides in.
    ExtraSlotPurchaseCheck();
    AnimateY(OffScreenY, OnScreenY, true, [this] { ExtraSlotUnlockState(); });
}

void TileTrayView::Hide() {
    AnimateY(OnScreenY, OffScreenY, false, nullptr);
    StopTrayAlert();
}

// Jumps to startY, then slides to destinationY. Without a runtime or a positive duration it lands
// at once and still runs the same finishing steps, so `action` may run before this returns.
void TileTrayView::AnimateY(float startY, float destinationY, bool cacheFirstSlotY, std::function<void()> action) {
    KillTween();
    Engine::Object* container = InnerContainer ? InnerContainer : GetObject();
    container->Rect().anchoredPosition.y = startY;
    auto finish = [this, cacheFirstSlotY, action = std::move(action)] {
        _tween.Reset();
        // Show asks for this and Hide does not, since a reading taken after hiding would store the
        // off-screen height. A failed reading keeps the earlier value.
        if (cacheFirstSlotY) {
            if (std::optional<float> y = ReadFirstSlotY()) {
                _firstSlotY = y;
            }
        }
        if (action) {
            action();
        }
    };
    Engine::Runtime* runtime = GetRuntime();
    if (!runtime || AnimationDuration <= 0.0f) {
        container->Rect().anchoredPosition.y = destinationY;
        finish();
        return;
    }
    // The kill callback may outlive the container, so it holds a handle and looks the object up
    // again. A slide that is cut short is put at its destination instead of staying halfway.
    Engine::Handle<Engine::Object> target = container->GetHandle();
    _tween = Engine::Tweens::AnchorPosY(Engine::TweenSystem::Of(*runtime), container, destinationY, AnimationDuration)
                 .OnKill([target, destinationY] {
                     if (Engine::Object* o = target.Get()) {
                         o->Rect().anchoredPosition.y = destinationY;
                     }
                 })
                 .OnComplete(std::move(finish));
}

void TileTrayView::UpdatePositionForBanner(bool bannerStatus) {
    if (BannerAdjuster) {
        // Without a banner, or without a height variable, the offset returns to 0.
        BannerAdjuster->Rect().anchoredPosition.y = bannerStatus && BannerHeight ? BannerHeight->GetValue() : 0.0f;
    }
}

std::optional<float> TileTrayView::ReadFirstSlotY() const {
    Engine::Runtime* runtime = GetRuntime();
    Engine::Vec2 canvasPoint;
    if (!FirstSlot || !runtime || !Engine::RectLayout::CanvasPivot(FirstSlot, canvasPoint)) {
        return std::nullopt;
    }
    return Engine::MainCameraView(*runtime).CanvasToWorld(canvasPoint).y;
}

float TileTrayView::TrayYForTiles() {
    // Read once and then reused. A failed reading is not stored: the caller gets 0 and the next
    // call tries again.
    if (!_firstSlotY) {
        _firstSlotY = ReadFirstSlotY();
    }
    return _firstSlotY.value_or(0.0f);
}

// Places the slots through the camera, so that they line up with world tiles spaced SlotSpacing
// apart from the tray's start position. It has to run again when the camera's mapping to the
// canvas changes.
void TileTrayView::LayoutSlots() {
    Engine::Runtime* runtime = GetRuntime();
    if (!runtime || Slots.empty()) {
        return;
    }
    const Engine::CameraView view = Engine::MainCameraView(*runtime);
    const float startX = Tray ? Tray->TrayStartPosition.x : -3.0f;
    const float unit = view.CanvasUnitsPerWorldUnit();
    const float centre = view.WorldToCanvas({0.0f, 0.0f}).x;
    const Engine::Vec2 slotSize{SlotSpacing * unit * 0.98f, SlotSpacing * unit * 1.06f};
    auto slotX = [&](size_t i) {
        // Canvas x is measured from the point where world x = 0 falls, which makes it an offset
        // from the centre.
        return view.WorldToCanvas({startX + SlotSpacing * static_cast<float>(i), 0.0f}).x - centre;
    };
    for (size_t i = 0; i < Slots.size(); ++i) {
        if (Engine::Object* slot = Slots[i]) {
            slot->Rect().anchoredPosition.x = slotX(i);
            slot->Rect().sizeDelta = slotSize;
        }
    }
    // Slots is not empty here, so the subtraction cannot wrap. The ad button takes the place and
    // size of the last slot.
    const size_t last = Slots.size() - 1;
    if (ExtraSlotAdButton) {
        Engine::Object* button = ExtraSlotAdButton->GetObject();
        button->Rect().anchoredPosition.x = slotX(last);
        button->Rect().sizeDelta = slotSize;
    }
    const float middle = (slotX(0) + slotX(last)) * 0.5f;
    // With eight slots, spacing 1 and 100 canvas units to a world unit, the bar is 700 + 98 + 40 =
    // 838 wide and 106 + 35 = 141 high.
    const Engine::Vec2 barSize{slotX(last) - slotX(0) + slotSize.x + 0.4f * unit * SlotSpacing,
                               slotSize.y + 0.35f * unit * SlotSpacing};
    for (Engine::Object* o : {TrayBar, AlertGlow}) {
        if (o) {
            o->Rect().anchoredPosition.x = middle;
            o->Rect().sizeDelta = barSize;
        }
    }
    // The stored height may no longer fit the new layout, so the next TrayYForTiles reads it
    // afresh.
    _firstSlotY.reset();
}

void TileTrayView::StartTrayAlert() {
    if (TileTrayRedBarIndicator) {
        TileTrayRedBarIndicator->StartTrayAlert();
    }
}

void TileTrayView::StopTrayAlert() {
    if (TileTrayRedBarIndicator) {
        TileTrayRedBarIndicator->StopTrayAlert();
    }
}

// ---- The eighth slot --------------------------------------------------------------------------------------------

void TileTrayView::SetTotalSlots(int32_t slots) {
    if (TotalSlotsAvailable) {
        TotalSlotsAvailable->SetValue(slots);
    }
    if (ExtraSlot) {
        ExtraSlot->SetActive(slots >= 8);
    }
}

void TileTrayView::SetButtonEnabled(bool on) {
    if (ExtraSlotAdButton) {
        ExtraSlotAdButton->SetEnabled(on);
    }
}

void TileTrayView::SetAnimatorEnabled(bool on) {
    if (ExtraSlotAnimator) {
        ExtraSlotAnimator->SetEnabled(on);
    }
}

void TileTrayView::PlayExtraSlotState(const char* state) {
    // A disabled animator ignores the request, so callers enable it first.
    if (ExtraSlotAnimator && ExtraSlotAnimator->Enabled()) {
        ExtraSlotAnimator->Play(state);
    }
}

void TileTrayView::UpdateExtraSlotState() {
    // The order matters: this check may reset the total to seven, and the purchase check then
    // raises it to eight for an owner. The button state comes last because it depends on the slot
    // limit.
    ExtraSlotRvCheck();
    ExtraSlotPurchaseCheck();
    SetExtraSlotState();
}

void TileTrayView::ExtraSlotRvCheck() {
    if (HasSeenExtraSlotRv && HasSeenExtraSlotRv->GetValue()) {
        if (ExtraSlotAdButton) {
            ExtraSlotAdButton->GetObject()->SetActive(false);
        }
        SetTotalSlots(8);
        // The flag grants the slot once; a later level has to earn it again.
        HasSeenExtraSlotRv->SetValue(false);
    } else if (!_levelStarted) {
        // Only a new level starts from seven slots: a later check (a resume) never takes a slot that may hold a
        // tile away.
        SetTotalSlots(7);
    }
}

void TileTrayView::ExtraSlotPurchaseCheck() {
    if (HasBoughtExtraSlot && HasBoughtExtraSlot->GetValue()) {
        if (ExtraSlotAdButton) {
            ExtraSlotAdButton->GetObject()->SetActive(false);
        }
        SetTotalSlots(8);
    }
}

void TileTrayView::SetExtraSlotState() {
    // Until the ad offer is unlocked, the state is worked out from the level; afterwards the
    // button simply idles, ready for a click.
    if (!HasUnlockedExtraSlotRV || !HasUnlockedExtraSlotRV->GetValue()) {
        ExtraSlotUnlockState();
        return;
    }
    SetButtonEnabled(true);
    SetAnimatorEnabled(true);
    PlayExtraSlotState(EXTRASLOTIDLE);
}

// Derives the flags from the level. With the unlock at 10, level 9 leaves both false unless the
// animation was seen. Level 10 enables the button but keeps the free slot ungiven, so a click
// grants it. Level 11 sets both, and the offer idles while the tray has seven slots.
void TileTrayView::ExtraSlotUnlockState() {
    const int32_t level = Level();
    const int32_t unlock = UnlockLevel();
    const bool seen = AnimationSeen && AnimationSeen->GetValue();
    if (level == unlock) {
        SetButtonEnabled(true);
        SetAnimatorEnabled(true);
    }
    if (seen) {
        PlayExtraSlotState(EXTRASLOTIDLE);
    }
    if (HasUnlockedExtraSlotRV) {
        HasUnlockedExtraSlotRV->SetValue(unlock < level || seen);
    }
    if (HasGottenFreeSlot) {
        HasGottenFreeSlot->SetValue(unlock < level);
    }
    if (unlock < level && SlotLimit() == 7) {
        SetButtonEnabled(true);
        SetAnimatorEnabled(true);
        PlayExtraSlotState(EXTRASLOTIDLE);
    }
}

void TileTrayView::ExtraSlotButtonClicked() {
    const int32_t level = Level();
    const int32_t unlock = UnlockLevel();
    const bool unlocked = HasUnlockedExtraSlotRV && HasUnlockedExtraSlotRV->GetValue();
    const bool gotFree = HasGottenFreeSlot && HasGottenFreeSlot->GetValue();
    // The ad is offered only once the free slot has been given. At the unlock level that flag is
    // still false, so the click falls through to the free slot below.
    if (unlocked && level >= unlock && gotFree) {
        if (RewardedAd) {
            Keel::Ads::AdReward reward;
            reward.AdPlacement = PlacementKey ? PlacementKey->GetValue() : std::string();
            reward.RewardName = ExtraSlotRewardName;
            reward.RewardType = ExtraSlotRewardType;
            reward.RewardAmount = 1;
            // Nothing is granted yet: the outcome arrives in AdHidden, as this view is passed
            // along as the listener.
            RewardedAd->Show(reward, this);
        }
        return;
    }
    if (level == unlock) {
        PlayExtraSlotState(EXTRASLOTACTIVATE);
        SetButtonEnabled(false);
        SetTotalSlots(8);
        if (AnimationSeen) {
            // Remembered so that ExtraSlotUnlockState later idles the slot and counts the ad offer
            // as unlocked.
            AnimationSeen->SetValue(true);
        }
        if (HasGottenFreeSlot) {
            HasGottenFreeSlot->SetValue(true);
        }
        return;
    }
    // Reached when the level does not match and the ad conditions fail; the player is told which
    // level unlocks the slot.
    if (ShowGenericFloater) {
        ShowGenericFloater->Raise(
            UI::GenericFloaterSpawnData(UnlockFloaterY, "Unlocks At Level " + std::to_string(unlock)));
    }
}

void TileTrayView::AdHidden(Keel::Ads::FullScreenAd* /*sender*/, bool rewarded, const std::string& /*placement*/) {
    // An ad closed without its reward changes nothing, and the button stays usable.
    if (!rewarded) {
        return;
    }
    if (AnalyticsSystem) {
        AnalyticsSystem->ExtraSlotRVWatched();
    }
    PlayExtraSlotState(EXTRASLOTACTIVATE);
    SetButtonEnabled(false);
    SetTotalSlots(8);
    // The alert means one free slot. Six tiles with a limit raised from 7 to 8 leave two, so it no
    // longer holds.
    StopTrayAlert();
}

// Restores a slot gained before the resume: the button is hidden and no unlock animation plays.
void TileTrayView::GetExtraSlotResumeState() {
    if (ExtraSlotAdButton) {
        ExtraSlotAdButton->GetObject()->SetActive(false);
    }
    SetTotalSlots(8);
}

} // namespace QM::GamePlay
