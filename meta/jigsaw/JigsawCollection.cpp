/*
 * Runs the popup that offers a found jigsaw piece for coins, for a rewarded video or, in the
 * tutorial, for free. Each of these routes ends in JigsawCollect, which grants the piece at most
 * once, guarded by _collected, and then closes the popup after a short delay. Players short of
 * coins are sent to the shop by the view state, and the payment is tried again when the shop
 * reports success. The tutorial component locks the way out until the free piece is taken, and the
 * animation component flies the piece in and later away.
 */
#include "meta/jigsaw/JigsawCollection.h"

#include "analytics/AnalyticsSystem.h"
#include "contracts/DDNACoinBreakDownData.h"
#include "contracts/StoreSubstate.h"
#include "core/events/GameEvent.h"
#include "core/inventory/Inventory.h"
#include "core/variables/ChangeGroup.h"
#include "core/variables/DBVariables.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "meta/jigsaw/JigsawProgressData.h"
#include "meta/jigsaw/JigsawRules.h"
#include "meta/jigsaw/JigsawSounds.h"

namespace QM::Meta {

// The flag is true once the tutorial is done; without a flag the popup behaves as if it were done.
bool JigsawCollectionPopupTutorial::InTutorial() const {
    return PieceCollectFTUE && !PieceCollectFTUE->GetValue();
}

// Footer and overlay swap places: only one of them is active at a time. The close button stays
// locked in the tutorial until EndTutorial unlocks it.
void JigsawCollectionPopupTutorial::OnEnable() {
    const bool tutorial = InTutorial();
    if (Footer) {
        Footer->SetActive(!tutorial);
    }
    if (TutorialOverlay) {
        TutorialOverlay->SetActive(tutorial);
    }
    if (CloseButton) {
        CloseButton->SetInteractable(!tutorial);
    }
    if (TutorialOverlayBg) {
        TutorialOverlayBg->SetAlpha(0.0f);
    }
}

// Setting PieceCollectFTUE also lets JigsawCollectionViewState::CheckForCloseView close the popup
// from now on.
void JigsawCollectionPopupTutorial::EndTutorial() {
    if (PieceCollectFTUE) {
        PieceCollectFTUE->SetValue(true);
    }
    if (IsJigsawButtonLocked) {
        IsJigsawButtonLocked->SetValue(false);
    }
    if (CloseButton) {
        CloseButton->SetInteractable(true);
    }
    if (TutorialOverlayBg) {
        TutorialOverlayBg->SetEnabled(false);
    }
}

// The old tween is killed first, or it would go on moving the piece after it was put back. The
// piece is left at scale 0, so each caller sets its own starting scale before it animates.
void JigsawPieceAnimation::Reset(Engine::Vec2 from) {
    _tween.Kill();
    if (PieceTransform) {
        PieceTransform->Rect().anchoredPosition = from;
        PieceTransform->SetLocalScale({0.0f, 0.0f, 1.0f});
        PieceTransform->SetActive(true);
    }
    if (PieceObject) {
        PieceObject->SetActive(false);
    }
}

void JigsawPieceAnimation::OnEnable() {
    Reset(SpawnTransform);
    Engine::Runtime* rt = GetRuntime();
    if (!rt || !PieceTransform) {
        return;
    }
    Engine::TweenSystem& tweens = Engine::TweenSystem::Of(*rt);
    PieceTransform->SetLocalScale({0.3f, 0.3f, 1.0f});
    // The jump and the growth from 0.3 to 1 are joined to run side by side for RevealDuration. At
    // the end the flying piece is swapped for PieceObject, the one that stays in view.
    _tween = Engine::Tweens::Sequence(tweens)
                 .Append(Engine::Tweens::AnchorJump(tweens, PieceTransform, TargetTransform, 250.0f, 1, RevealDuration)
                             .SetEase(Engine::Ease::Linear))
                 .Join(Engine::Tweens::Scale(tweens, PieceTransform, 1.0f, RevealDuration).SetEase(Engine::Ease::Linear))
                 .OnComplete([this] {
                     PieceTransform->SetActive(false);
                     if (PieceObject) {
                         PieceObject->SetActive(true);
                     }
                 });
}

// The reverse handover: Reset hides PieceObject and puts the flying piece at the same target in
// full size, so the flight starts where the reveal ended. The piece shrinks to a quarter on its
// way and is hidden on arrival.
void JigsawPieceAnimation::PlayPieceCollectAnimation() {
    Reset(TargetTransform);
    Engine::Runtime* rt = GetRuntime();
    if (!rt || !PieceTransform) {
        return;
    }
    Engine::TweenSystem& tweens = Engine::TweenSystem::Of(*rt);
    PieceTransform->SetLocalScale({1.0f, 1.0f, 1.0f});
    _tween = Engine::Tweens::Sequence(tweens)
                 .Append(Engine::Tweens::AnchorJump(tweens, PieceTransform, JigsawTransform, 120.0f, 1, 0.7f)
                             .SetEase(Engine::Ease::Linear))
                 .Join(Engine::Tweens::Scale(tweens, PieceTransform, 0.25f, 0.7f).SetEase(Engine::Ease::Linear))
                 .OnComplete([this] { PieceTransform->SetActive(false); });
}

void JigsawCollection::OnEnable() {
    // Without cost data the piece costs 50.
    _jigsawCost = JigsawCostData ? JigsawCostData->SetPrice() : 50;
    if (JigsawCostText) {
        JigsawCostText->SetText(std::to_string(_jigsawCost));
    }
    const bool discount = JigsawDiscountActive && JigsawDiscountActive->GetValue();
    // The tag needs both an active discount and at least one piece already owned. With a discount
    // but a count of 0 the tag is hidden and the price stays centred at x 0 instead of moving to
    // 65.
    const bool showTag = discount && JigsawCount && JigsawCount->GetValue() > 0;
    if (JigsawDiscountTag) {
        JigsawDiscountTag->SetActive(showTag);
    }
    if (JigsawCostContainer) {
        JigsawCostContainer->Rect().anchoredPosition.x = showTag ? 65.0f : 0.0f;
    }
    if (discount && JigsawDicount && JigsawDiscountValue) {
        JigsawDicount->SetText(std::to_string(JigsawDiscountValue->GetValue()));
    }
    if (CoinButton) {
        // The four ids are kept so that OnDisable can remove exactly these listeners; otherwise
        // each new showing would add another set and one tap would run a handler several times.
        ids_[0] = CoinButton->AddOnClick([this] { JigsawCollectOnPurchase(); });
    }
    if (VideoButton) {
        ids_[1] = VideoButton->AddOnClick([this] { JigsawCollectOnAd(); });
    }
    if (FreeJigsawButton) {
        ids_[2] = FreeJigsawButton->AddOnClick([this] { FreeJigsawButtonPressed(); });
    }
    if (LoseItButton) {
        ids_[3] = LoseItButton->AddOnClick([this] { LoseIt(); });
    }
    // Whatever the player chooses now, this level has given its piece.
    if (JigsawSpawnedLevel && CurrentLevel) {
        JigsawSpawnedLevel->SetValue(CurrentLevel->GetValue());
    }
}

void JigsawCollection::OnDisable() {
    if (CoinButton) {
        CoinButton->RemoveOnClick(ids_[0]);
    }
    if (VideoButton) {
        VideoButton->RemoveOnClick(ids_[1]);
    }
    if (FreeJigsawButton) {
        FreeJigsawButton->RemoveOnClick(ids_[2]);
    }
    if (LoseItButton) {
        LoseItButton->RemoveOnClick(ids_[3]);
    }
}

// The flag is set before anything else happens, so a second tap or a late ad result cannot grant
// another piece.
void JigsawCollection::JigsawCollect() {
    if (_collected) {
        return;
    }
    _collected = true;
    _glowParticlesFadeAnimation.Kill();
    if (Engine::Runtime* rt = GetRuntime(); rt && GlowParticlesCanvasGroup) {
        _glowParticlesFadeAnimation =
            Engine::Tweens::Fade(Engine::TweenSystem::Of(*rt), GlowParticlesCanvasGroup, 0.0f, 0.3f);
    }
    {
        // The block ends the group's lifetime before the animation event and the sound, so count,
        // unlock and progress are all updated by the time listeners of that event run.
        Keel::Variables::ChangeGroup group;
        if (JigsawCount) {
            JigsawCount->ApplyChange(1);
        }
        if (IsJigsawLocked && IsJigsawLocked->GetValue()) {
            IsJigsawLocked->SetValue(false);
        }
        if (JigsawProgressData) {
            JigsawProgressData->AddToJigsawRevealed();
        }
    }
    if (PlayJigsawCollectAnimation) {
        PlayJigsawCollectAnimation->Invoke();
    }
    StartRoutine(CloseAfter(0.4f));
    if (JigsawSounds) {
        JigsawSounds->PlayCollectSound();
    }
}

Engine::Routine JigsawCollection::CloseAfter(float seconds) {
    // The state pointer is tested after the wait, not before it.
    co_await Engine::WaitSeconds(seconds);
    if (JigsawCollectionState) {
        JigsawCollectionState->CloseView(UICloseReasons::ResumeGame);
    }
}

// Coins are taken before the piece is granted, and the amount reported to the sink is the amount
// removed. The price is fetched again only after JigsawCollect, when the new count is already in
// place.
void JigsawCollection::PayAndCollect() {
    // A piece that can no longer be found costs nothing.
    if (JigsawProgressData && JigsawProgressData->CanFindPiece() && CoinCount) {
        Keel::Variables::ChangeGroup group;
        CoinCount->Remove("jigsaw_piece_collect", _jigsawCost);
        if (CuurencySink) {
            CuurencySink->JigsawCollect(_jigsawCost);
        }
    }
    JigsawCollect();
    if (JigsawCostData) {
        _jigsawCost = JigsawCostData->SetPrice();
    }
}

void JigsawCollection::JigsawCollectOnPurchase() {
    if (_collected) {
        return;
    }
    // An exact balance is enough: with a price of 50, 50 coins pay at once and 49 open the shop.
    if (CoinCount && CoinCount->GetValue() >= _jigsawCost) {
        PayAndCollect();
        return;
    }
    if (JigsawCollectionState) {
        // The popup may be gone by the time the shop calls back, so the callback holds a handle
        // and not this. The balance is compared again because a purchase may still leave too few
        // coins.
        auto self = HandleAs<JigsawCollection>();
        StartRoutine(JigsawCollectionState->OpenShop(_jigsawCost, [self] {
            if (JigsawCollection* popup = self.Get();
                popup && popup->CoinCount && popup->CoinCount->GetValue() >= popup->_jigsawCost) {
                popup->PayAndCollect();
            }
        }));
    }
}

void JigsawCollection::JigsawCollectOnAd() {
    if (_collected) {
        return;
    }
    Keel::Ads::AdReward reward;
    reward.AdPlacement = PlacementKey ? PlacementKey->GetValue() : std::string();
    reward.RewardName = "jigsaw_piece";
    reward.RewardType = "collection";
    reward.RewardAmount = 1;
    // Nothing is granted here: the piece comes from AdHidden, and only if the video ended with a
    // positive result. If no ad can be shown, the other choices remain open.
    if (!RewardAD || !RewardAD->Show(reward, this)) {
        Engine::Log::Info("[INFO][ADS] No rewarded video for the jigsaw piece; the popup stays open");
    }
}

void JigsawCollection::AdHidden(Keel::Ads::FullScreenAd* /*sender*/, bool result, const std::string& placement) {
    if (!result || _collected) {
        return;
    }
    // Checked before JigsawCollect, which advances the progress and could change the answer for
    // the very piece being logged.
    if (Analytics && JigsawProgressData && JigsawProgressData->CanFindPiece()) {
        Analytics->Log("LogSingleItemCollected", {placement, "Jigsaw", "1"});
    }
    JigsawCollect();
}

void JigsawCollection::FreeJigsawButtonPressed() {
    // Disabled at once, so the button cannot be pressed again while the popup waits to close.
    if (FreeJigsawButton) {
        FreeJigsawButton->SetInteractable(false);
    }
    JigsawCollect();
    if (JigsawCostData) {
        _jigsawCost = JigsawCostData->SetPrice();
    }
    // The tutorial ends only after the piece was granted, so its flag is never set ahead of the
    // reward.
    if (JigsawTutorial) {
        JigsawTutorial->EndTutorial();
    }
}

// Does nothing after a piece was collected, because CloseAfter is already on its way to close the
// popup.
void JigsawCollection::LoseIt() {
    if (!_collected && JigsawCollectionState) {
        JigsawCollectionState->CloseView(UICloseReasons::ResumeGame);
    }
}

// Without a store the routine ends at once and onSuccess is not called, so the popup just stays as
// it was. The source passed on tells purchases made from a full-screen placement apart from those
// of the ordinary popup.
Engine::Routine JigsawCollectionViewState::OpenShop(int32_t price, std::function<void()> onSuccess) {
    if (!StoreSubstate) {
        co_return;
    }
    const auto source = ViewSourceReasonClose == UICloseReasons::FullScreenPlacement
                            ? QM::Monetization::IAPSource::FSPJigsawCollectionView
                            : QM::Monetization::IAPSource::JigsawCollectionView;
    co_await StoreSubstate->Execute(QM::Monetization::OpenReason::JigsawCollectionView, price, source,
                                    std::move(onSuccess));
}

// The shop is opened on top of this view, so it is closed first and does not outlast the popup.
void JigsawCollectionViewState::CloseView() {
    if (StoreSubstate) {
        StoreSubstate->ForceCloseShop();
    }
    UIViewState::CloseView();
}

// A close request is ignored until the tutorial flag is true; a missing flag also keeps the popup
// open.
void JigsawCollectionViewState::CheckForCloseView() {
    if (PieceCollectFTUE && PieceCollectFTUE->GetValue()) {
        CloseView();
    }
}

} // namespace QM::Meta
