/*
 * Runs the popup: it fills the texts, reacts to the buttons and plays the refill. The coin, video
 * and free paths all end in StartRefill, which grants the lives at once and then starts
 * RefillAnimation. From then on the texts show _shownLives, a display count that HeartBounce
 * raises step by step, while the stored count is already final. The animation ends by closing the
 * popup through its state.
 */
#include "meta/getmorelives/GetMoreLivesView.h"

#include "core/variables/ChangeGroup.h"

#include "core/inventory/Inventory.h"
#include "core/ui/UICloseReasons.h"
#include "engine/Runtime.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "meta/getmorelives/GetExtraLifeState.h"
#include "meta/getmorelives/GetMoreLivesFTUE.h"
#include "meta/getmorelives/GetMoreLivesHeartAnimation.h"
#include "meta/getmorelives/GetMoreLivesRefs.h"
#include "meta/lives/EnergySystem.h"
#include "shell/sound/SoundBanks.h"

#include <string>

namespace QM::Meta {
namespace {

void Write(Engine::Text* text, const std::string& value) {
    if (text) {
        text->SetText(value);
    }
}

} // namespace

void GetMoreLivesView::OnEnable() {
    // Every enabling starts the refill sounds at the base pitch again, since the bounces raise it.
    pitch = 1.0f;
    if (TimeMachineTick) {
        TimeMachineTick->Subscribe(this, &GetMoreLivesView::UpdateUI);
    }
}

void GetMoreLivesView::OnDisable() {
    _heartBounceSequence.Kill();
    if (TimeMachineTick) {
        TimeMachineTick->Unsubscribe(this, &GetMoreLivesView::UpdateUI);
    }
}

Engine::Routine GetMoreLivesView::Show(bool isResumed) {
    // Texts and tutorial buttons are set before the panel animates in, so it does not appear with
    // the template's placeholder values.
    SetupUI();
    AddListeners();
    co_await UiPanelInAndOut::Show(isResumed);
}

Engine::Routine GetMoreLivesView::Hide(bool shouldDestroy) {
    // The listeners go before the hiding animation, so a press during it starts nothing.
    RemoveListeners();
    co_await UiPanelInAndOut::Hide(shouldDestroy);
}

void GetMoreLivesView::AddListeners() {
    // Show can run again on a resume; dropping the old listeners first keeps one press from
    // calling a handler twice.
    RemoveListeners();
    if (!Refs) {
        return;
    }
    auto add = [this](Engine::Button* button, void (GetMoreLivesView::*handler)()) {
        if (button) {
            // The id is needed to remove this very listener, and the handle tells RemoveListeners
            // whether the button still exists.
            _listeners.emplace_back(button->HandleAs<Engine::Button>(),
                                    button->AddOnClick([this, handler] { (this->*handler)(); }));
        }
    };
    add(Refs->CoinButton, &GetMoreLivesView::CoinButtonPressed);
    add(Refs->RVButton, &GetMoreLivesView::RVButtonPressed);
    add(Refs->FreeRefillButton, &GetMoreLivesView::FreeRefillButtonPressed);
    add(Refs->CloseButton, &GetMoreLivesView::CloseButtonPressed);
}

void GetMoreLivesView::RemoveListeners() {
    for (auto& [button, id] : _listeners) {
        if (Engine::Button* b = button.Get()) {
            b->RemoveOnClick(id);
        }
    }
    _listeners.clear();
}

void GetMoreLivesView::SetupUI() {
    // The free refill is offered only at exactly zero lives with the flag still set. Otherwise the
    // buttons stay as the template made them.
    if (Refs && Refs->CanShowFreeEnergyTutorial && Refs->CanShowFreeEnergyTutorial->GetValue() &&
        Refs->PlayerLivesCount && Refs->PlayerLivesCount->GetValue() == 0 && EnergyRefillFTUE) {
        EnergyRefillFTUE->ShowRefillFTUE();
    }
    UpdateTexts();
}

void GetMoreLivesView::UpdateTexts() {
    if (!Refs) {
        return;
    }
    // While the hearts fly the count shown climbs towards what was already granted.
    const int32_t count = _refilling ? _shownLives : Refs->PlayerLivesCount ? Refs->PlayerLivesCount->GetValue() : 0;
    const std::string lives = std::to_string(count);
    Write(Refs->TopIconLivesCountText, lives);
    Write(Refs->BigHeartLivesCount, lives);
    Write(Refs->EnergyRefillCostText, Refs->EnergyRefillCost ? std::to_string(Refs->EnergyRefillCost->GetValue()) : "");
    Write(Refs->CoinsCountText, Refs->CoinsCount ? std::to_string(Refs->CoinsCount->GetValue()) : "0");
}

// Runs on each TimeMachineTick, so the countdown and any lives or coins gained meanwhile stay
// current while the popup is open.
void GetMoreLivesView::UpdateUI() {
    UpdateTexts();
    if (Refs && Refs->EnergySystem) {
        const std::string left = Refs->EnergySystem->GetRefillRemainingDuration();
        Write(Refs->PanelTimerText, left);
        Write(Refs->HudTimerText, left);
    }
}

void GetMoreLivesView::CloseButtonPressed() {
    if (Refs && Refs->GetMoreLivesViewClose) {
        Refs->GetMoreLivesViewClose->Raise(static_cast<int>(UICloseReasons::ResumeAny));
    }
}

void GetMoreLivesView::FreeRefillButtonPressed() {
    // Puts the lives and the clearing of the tutorial flag into one change, so the free refill is
    // not stored as granted but still available.
    Keel::Variables::ChangeGroup grant;
    StartRefill();
    if (EnergyRefillFTUE) {
        EnergyRefillFTUE->AnimateOverlayFadeOut();
    }
    if (Refs && Refs->CanShowFreeEnergyTutorial) {
        Refs->CanShowFreeEnergyTutorial->SetValue(false);
    }
}

void GetMoreLivesView::RVButtonPressed() {
    if (!Refs || !Refs->RewardedAd) {
        return;
    }
    Keel::Ads::AdReward reward;
    reward.AdPlacement = Refs->PlacementKey ? Refs->PlacementKey->GetValue() : std::string();
    reward.RewardName = "refill_lives";
    reward.RewardType = "collection";
    // Matches RefilledLives, but the grant does not read it: StartRefill fills up to five by
    // itself.
    reward.RewardAmount = 5;
    // Nothing is granted yet; the view passes itself as listener and waits for AdHidden.
    Refs->RewardedAd->Show(reward, this);
}

void GetMoreLivesView::AdShown(Keel::Ads::FullScreenAd*, bool, const std::string&) {}
void GetMoreLivesView::OnAdLoaded(Keel::Ads::FullScreenAd*, bool) {}

// The refill starts once the video is gone, so the hearts are not flown behind it. A video closed
// without earning the reward changes nothing.
void GetMoreLivesView::AdHidden(Keel::Ads::FullScreenAd* /*sender*/, bool earned, const std::string& /*placement*/) {
    if (earned) {
        StartRefill();
    }
}

void GetMoreLivesView::CoinButtonPressed() {
    if (!Refs || !Refs->CoinsCount) {
        return;
    }
    const int cost = Refs->EnergyRefillCost ? Refs->EnergyRefillCost->GetValue() : 0;
    // Having exactly the cost is enough: with a cost of 100, 100 coins pay at once and 99 lead to
    // the shop.
    if (Refs->CoinsCount->GetValue() < cost) {
        if (Refs->GetMoreLivesState) {
            // The purchase may finish after the popup has gone, so the callback holds a handle and
            // does nothing when the view no longer exists.
            Engine::Handle<GetMoreLivesView> self = HandleAs<GetMoreLivesView>();
            StartRoutine(Refs->GetMoreLivesState->OpenShop(cost, [self, cost] {
                GetMoreLivesView* view = self.Get();
                if (!view || !view->Refs || !view->Refs->CoinsCount) {
                    return;
                }
                // Payment and refill form one change here, just as when the coins were there from
                // the start.
                Keel::Variables::ChangeGroup purchase;
                view->Refs->CoinsCount->Remove("energy_refill", cost);
                view->StartRefill();
            }));
        }
        return;
    }
    Keel::Variables::ChangeGroup purchase;
    Refs->CoinsCount->Remove("energy_refill", cost);
    StartRefill();
}

void GetMoreLivesView::StartRefill() {
    if (_refilling) {
        return;
    }
    // The lives are granted here, with whatever paid for them, in one change: a kill during the hearts' flight
    // must not keep the coins and lose the lives. The flight only shows the count climbing.
    Keel::Variables::ChangeGroup grant;
    // The old count is kept before the stock is raised, as the display climbs from it. With 2
    // lives the stock becomes 5 and the five bounces show 3, 4, 5, 5 and 5.
    _shownLives = Refs && Refs->PlayerLivesCount ? Refs->PlayerLivesCount->GetValue() : 0;
    // A count of five or more is left alone, so a refill never takes lives away.
    if (Refs && Refs->PlayerLivesCount && Refs->PlayerLivesCount->GetValue() < RefilledLives) {
        Refs->PlayerLivesCount->SetValue(RefilledLives);
    }
    // Set before the routine starts, so that UpdateTexts shows the climbing count instead of the
    // granted one.
    _refilling = true;
    StartRoutine(RefillAnimation());
}

Engine::Routine GetMoreLivesView::RefillAnimation() {
    if (Refs && Refs->PopupBgObject) {
        Refs->PopupBgObject->SetActive(false);
    }
    for (GetMoreLivesHeartAnimation* heart : HeartAnimations) {
        // The hearts leave 0.1 seconds apart, so five of them are under way after half a second.
        co_await Engine::WaitSeconds(0.1);
        if (heart) {
            heart->Initialize(SmallHeartRect);
        }
    }
    HeartBounce();
    // Leaves time for the bounces: a 0.1 second delay and five rounds of 0.05 and 0.03 seconds
    // come to 0.5 seconds.
    co_await Engine::WaitSeconds(0.8);
    if (Refs && Refs->GetMoreLivesState) {
        // The overload without a reason also ends a shop this popup left open.
        Refs->GetMoreLivesState->CloseView();
    }
}

void GetMoreLivesView::HeartBounce() {
    Engine::Runtime* rt = GetRuntime();
    _heartBounceSequence.Kill();
    if (!rt || !SmallHeartRect) {
        return;
    }
    Engine::TweenSystem& tweens = Engine::TweenSystem::Of(*rt);
    // Each round grows from the current scale and returns to it, so a heart resting at 1 goes to
    // 1.5 and back.
    const float rest = SmallHeartRect->LocalScale().x;
    Engine::Handle<GetMoreLivesView> self = HandleAs<GetMoreLivesView>();
    _heartBounceSequence = Engine::Tweens::Sequence(tweens).SetTarget(SmallHeartRect);
    _heartBounceSequence.Append(Engine::Tweens::Scale(tweens, SmallHeartRect, rest + 0.5f, 0.05f));
    _heartBounceSequence.Append(Engine::Tweens::Scale(tweens, SmallHeartRect, rest, 0.03f));
    _heartBounceSequence.SetLoops(5).SetDelay(0.1f).OnStepComplete([self] {
        GetMoreLivesView* view = self.Get();
        if (!view || !view->Refs) {
            return;
        }
        // The bounces go on after the count has reached five; only the number stops.
        if (view->_shownLives < RefilledLives) {
            view->_shownLives += 1;
        }
        view->UpdateTexts();
        if (view->RefillSound) {
            view->RefillSound->PlayRefillSound(view->pitch);
        }
        // The sounds climb with the bounces: the first plays at 1.0 and the fifth at about 1.4.
        view->pitch += 0.1f;
    });
}

} // namespace QM::Meta
