/*
 * Runs the press of one power-up button and keeps its look in step with the stock, the level and a
 * few flags. A press either starts the power-up's own routine or opens a rewarded video, and a
 * rewarded close adds one unit and presses again. Update refreshes the display on each call and a
 * stock change does so at once, so the setters remember what they last showed and skip equal
 * values. OnEnable and OnDisable mirror each other: the listener, the stock subscription and the
 * click action taken in one are given back in the other.
 */
#include "gameplay/powerups/PowerUpButton.h"

#include "shell/floaters/GenericFloaterSpawnData.h"
#include "shell/widgets/ButtonClick.h"
#include "core/inventory/Inventory.h"
#include "gameplay/powerups/Undo.h"
#include "gameplay/hint/AutoHintSystem.h"

#include "engine/Runtime.h"
#include "engine/tween/Animator.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <charconv>

using QM::GamePlay::PowerUps::PowerUpType;
using State = PowerUpButtonBadgeRefs::PowerUpState;

namespace {

constexpr const char* RefillPlacementPrefix = "direct_refill_";
constexpr const char* RefillRewardType = "booster";

} // namespace

void PowerUpButton::Awake() {
    if (PowerUp && Label) {
        Label->SetText(PowerUp->Name);
    }
    if (HintHandShake) {
        HintHandShake->SetActive(false);
    }
    // Remembers the untinted colour, which UpdatePowerUpState puts back when the unlimited-undo
    // tint ends.
    if (BGImage) {
        _bgOriginal = BGImage->GetColor();
    }
}

void PowerUpButton::OnEnable() {
    if (PowerUp) {
        PowerUp->Listener = this;
        // The flag keeps a second OnEnable without an OnDisable between them from subscribing
        // twice, which would refresh the button twice per change.
        if (PowerUp->Count && !_subscribed) {
            PowerUp->Count->ValueChanged->Subscribe(this, &PowerUpButton::OnStockChanged);
            _subscribed = true;
        }
    }
    if (Button && !_listener) {
        _listener = QM::UI::BindPressAction(Button, ButtonClickAnimationConfig, [this] { Execute(); }, UISounds);
    }
    UpdatePowerUpState();
}

void PowerUpButton::OnDisable() {
    if (PowerUp) {
        // Another button may have registered itself on the same power-up since; its registration
        // must stay, so only our own is cleared.
        if (PowerUp->Listener == this) {
            PowerUp->Listener = nullptr;
        }
        if (PowerUp->Count && _subscribed) {
            PowerUp->Count->ValueChanged->Unsubscribe(this, &PowerUpButton::OnStockChanged);
        }
    }
    _subscribed = false;
    if (Button && _listener) {
        Button->RemoveOnClick(_listener);
    }
    _listener = 0;
    // The delayed call that would hide the hand dies with the tween, so the hand is hidden
    // directly below.
    m_shakeTween.Kill();
    if (HintHandShake) {
        HintHandShake->SetActive(false);
    }
}

void PowerUpButton::Update(float /*deltaTime*/) {
    UpdatePowerUpState();
    UpdatePowerUpButtonBehaviour();
}

void PowerUpButton::Execute() {
    if (!PowerUp || PowerUp->IsRunning()) {
        return;
    }
    // Only an empty stock with video refill on, no premium and no free use goes on to the ad. With
    // a stock of 0 and refill off, for example, the routine still starts, and Shuffle and Undo
    // then open the refill view themselves when CanUse says no.
    if (PowerUp->Stock() > 0 || !On(RefillRVEnabled) || Premium() || _free) {
        StartRoutine(PowerUp->Execute());
        UpdatePowerUpState();
        return;
    }
    // With no settled tile to take back, a watched video would buy nothing, so the player is told
    // so before any ad opens.
    if (PowerUp->Type == PowerUpType::Undo) {
        auto* undo = dynamic_cast<QM::GamePlay::PowerUps::Undo*>(PowerUp);
        if (undo && !undo->HasTileInTray()) {
            undo->ShowNothingToUndo();
            return;
        }
    }
    if (PowerUpRewardedAd) {
        PowerUpRewardedAd->Show(RefillPlacementPrefix + PowerUp->Name, this, PowerUp->Name, RefillRewardType, 1);
    }
}

void PowerUpButton::AdHidden(Keel::Ads::FullScreenAd* /*sender*/, bool rewarded, const std::string& /*placement*/) {
    if (!rewarded || !PowerUp || !PowerUp->Count) {
        return;
    }
    // The unit is added before the second press so that Execute finds stock and does not offer
    // another video. If the power-up is running by then, Execute returns and the unit stays in
    // stock.
    PowerUp->Count->Add(1, false);
    Execute();
}

void PowerUpButton::SetupForFree() {
    _free = true;
    UpdatePowerUpState();
}

void PowerUpButton::ShakePowerUpIcon() {
    // Dropping the earlier countdown lets a repeated call start a full ShakeTime again instead of
    // having the hand hidden early by the old one.
    m_shakeTween.Kill();
    if (On(IsAnyTutorialRunning)) {
        return;
    }
    if (HintHandShake) {
        HintHandShake->SetActive(true);
    }
    Engine::Runtime* runtime = GetObject()->GetRuntime();
    if (!runtime) {
        return;
    }
    // The callback holds a handle instead of `this` because the button may be destroyed before the
    // delay ends; the handle then gives null and nothing is touched.
    Engine::Handle<PowerUpButton> self = HandleAs<PowerUpButton>();
    m_shakeTween = Engine::Tweens::DelayedCall(Engine::TweenSystem::Of(*runtime), ShakeTime, [self] {
                       PowerUpButton* button = self.Get();
                       if (!button) {
                           return;
                       }
                       if (button->AutoHintSystem) {
                           button->AutoHintSystem->ResetAutoHintTimer(false);
                       }
                       if (button->HintHandShake) {
                           button->HintHandShake->SetActive(false);
                       }
                   })
                       .SetRealTime();
    if (Icon) {
        // The icon's punch lasts as long as the hand stays up, 1.8 seconds, so both end together.
        Engine::Tweens::PunchRotation(Engine::TweenSystem::Of(*runtime), Icon->GetObject(), 14.0f, ShakeTime, 9, 0.6f)
            .SetRealTime();
    }
}

// ---- Display ----------------------------------------------------------------------------------------------------

void PowerUpButton::Show(Engine::Object* object, bool on) {
    if (object && object->ActiveSelf() != on) {
        object->SetActive(on);
    }
}

void PowerUpButton::ShowText(Engine::Text* text, bool on) {
    if (text) {
        Show(text->GetObject(), on);
    }
}

void PowerUpButton::SetCount(int32_t value) {
    if (!Count || _shownCount == value) {
        return;
    }
    // Twelve characters hold the longest int32_t, the 11 of -2147483648. to_chars writes no
    // terminator, so the length comes from the end pointer.
    char digits[12];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    Count->SetText(std::string_view(digits, ec == std::errc() ? static_cast<size_t>(end - digits) : 0));
    _shownCount = value;
}

void PowerUpButton::ClearCount() {
    // -2 stands for a blanked label and -1 for one not written yet. Neither equals a stock of zero
    // or more, so the next SetCount writes its digits again.
    if (Count && _shownCount != -2) {
        Count->SetText("");
        _shownCount = -2;
    }
}

void PowerUpButton::SetLabel(bool name) {
    const int8_t want = name ? 1 : 0;
    if (!Label || _shownLabel == want) {
        return;
    }
    Label->SetText(name && PowerUp ? std::string_view(PowerUp->Name) : std::string_view());
    _shownLabel = want;
}

void PowerUpButton::SetPrice(int32_t cost) {
    if (!PriceLabel || _shownPrice == cost) {
        return;
    }
    char digits[12];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, cost);
    PriceLabel->SetText(std::string_view(digits, ec == std::errc() ? static_cast<size_t>(end - digits) : 0));
    _shownPrice = cost;
}

void PowerUpButton::UpdatePowerUpState() {
    if (!PowerUp) {
        return;
    }
    // Free use outranks stock, price and tint: it returns before any of them is looked at.
    if (_free) {
        Show(CountContainer, false);
        Show(FreeContainer, true);
        return;
    }
    Show(FreeContainer, false);
    const int32_t stock = PowerUp->Stock();
    const bool seen = LevelFTUESeen && LevelFTUESeen->GetValue();
    if (stock > 0 && seen) {
        ShowText(Label, true);
        Show(CoinImageObject, false);
        Show(CountContainer, true);
        SetCount(stock);
        SetLabel(true);
    } else if (PowerUp->UnlockLevel < Level()) {
        // The comparison is strict. With an UnlockLevel of 5 this branch starts at level 6; level
        // 5 itself falls to the last branch, which shows the name alone, unless there is stock and
        // the tutorial was seen.
        Show(CountContainer, false);
        if (Premium()) {
            // UpdatePowerUpButtonBehaviour returns early for premium users and would leave an old
            // ad badge up, so the ad badges are taken down here.
            if (BadgeRefs) {
                BadgeRefs->DisableAds();
            }
            ShowText(Label, false);
            Show(CoinImageObject, true);
            ClearCount();
            SetPrice(PowerUp->Cost);
        } else if (On(RefillRVEnabled)) {
            ShowText(Label, true);
            Show(CoinImageObject, false);
        } else {
            // Neither a video nor the premium price applies: a use costs coins, so the price shows.
            ShowText(Label, true);
            Show(CoinImageObject, true);
            SetPrice(PowerUp->Cost);
        }
    } else {
        ShowText(Label, true);
        Show(CountContainer, false);
        Show(CoinImageObject, false);
        SetLabel(true);
    }
    // Runs after the layout above because it overrides it: an unlimited undo needs neither count
    // nor price. _bgTinted limits the colour change to the moments when the tint starts and ends.
    const bool tint = On(UnlimitedUnlock) && PowerUp->Type == PowerUpType::Undo;
    if (tint) {
        if (BGImage && !_bgTinted) {
            BGImage->SetColor(BGColor);
        }
        Show(CoinImageObject, false);
        Show(CountContainer, false);
        SetLabel(false);
        ClearCount();
    } else if (_bgTinted && BGImage) {
        BGImage->SetColor(_bgOriginal);
    }
    _bgTinted = tint;
}

void PowerUpButton::UpdatePowerUpButtonBehaviour() {
    if (!PowerUp || !On(RefillRVEnabled) || Premium()) {
        return;
    }
    const int32_t level = Level();
    const int32_t unlock = PowerUp->UnlockLevel;
    const State previous = PowerUpState;
    State next;
    // The order of these tests sets the priority. With an unlock level of 5, level 4 is Locked
    // even when free, level 5 is Free if set up so and Locked otherwise, and from level 6 the
    // stock, the network and the ad decide.
    if (level < unlock) {
        next = State::Locked;
    } else if (_free) {
        next = State::Free;
    } else if (level == unlock) {
        next = State::Locked;
    } else if (PowerUp->Stock() > 0) {
        SetCount(PowerUp->Stock());
        next = State::Default;
    } else if (NetworkReachable && !NetworkReachable->GetValue()) {
        next = State::NoWifi;
    } else if (!PowerUpRewardedAd || !PowerUpRewardedAd->IsAdLoaded()) {
        next = State::AdLoading;
        // The load is requested on entering AdLoading only; later passes in the same state would
        // otherwise ask again each time.
        if (previous != State::AdLoading && PowerUpRewardedAd) {
            PowerUpRewardedAd->Load();
        }
    } else {
        next = State::AdAvailable;
    }
    PowerUpState = next;
    if (BadgeRefs) {
        BadgeRefs->TransitionBadge(previous, next);
    }
}
