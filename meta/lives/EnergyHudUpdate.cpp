/*
 * Paints the lives widget from EnergySystem and the infinite-lives variables, and answers taps on
 * its button. UpdateUI is the full repaint: it runs on enable, on the tick while subscribed, and
 * once more on disable. It picks one of three states, infinite, full or refilling, and leaves the
 * infinite text to ShowInfiniteTimer. UpdateBoosterTag follows the infinite-lives event instead of
 * the tick, and it can write the count back to the system.
 */
#include "meta/lives/EnergyHudUpdate.h"

#include "core/ui/UICloseReasons.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "meta/lives/EnergySystem.h"
#include "shell/floaters/GenericFloaterSpawnData.h"
#include "shell/sound/SoundBanks.h"

#include <string>

namespace QM::Meta {
namespace {

void Show(Engine::Object* o, bool on) {
    if (o) {
        o->SetActive(on);
    }
}
// Switches the whole object that owns the component, so other components on it go with it.
void Show(Engine::Component* c, bool on) {
    if (c) {
        c->GetObject()->SetActive(on);
    }
}
void Write(Engine::Text* text, const std::string& value) {
    if (text) {
        text->SetText(value);
    }
}

} // namespace

void EnergyHudUpdate::OnEnable() {
    UpdateUI();
    if (TimeMachineTick) {
        TimeMachineTick->Subscribe(this, &EnergyHudUpdate::UpdateUI);
    }
    if (HudButton) {
        // The handler is a lambda, so the returned id is the only handle OnDisable has to remove
        // it.
        _clickId = HudButton->AddOnClick([this] { HudButtonPressed(); });
    }
    if (IsInfiniteLivesActive) {
        IsInfiniteLivesActive->AddListener(
            Keel::Events::GameEventHandler::Bind(this, &EnergyHudUpdate::UpdateBoosterTag));
    }
}

void EnergyHudUpdate::OnDisable() {
    UpdateUI();
    if (TimeMachineTick) {
        TimeMachineTick->Unsubscribe(this, &EnergyHudUpdate::UpdateUI);
    }
    if (HudButton && _clickId) {
        HudButton->RemoveOnClick(_clickId);
        _clickId = 0;
    }
    if (IsInfiniteLivesActive) {
        // This handler is bound anew, so it must name the same object and method as the one added
        // in OnEnable.
        IsInfiniteLivesActive->RemoveListener(
            Keel::Events::GameEventHandler::Bind(this, &EnergyHudUpdate::UpdateBoosterTag));
    }
}

void EnergyHudUpdate::ShowInfiniteTimer() {
    // The social flag replaces the countdown with a fixed word and swaps the normal container for
    // the event one.
    if (SocialInfinite()) {
        Show(ContainerImage, false);
        Show(Eventcontainer, true);
        Write(infiniteEnergyTimerText, "UNLIMITED");
        Show(currentEnergyTxt, false);
        if (HeartImage) {
            HeartImage->SetSprite(InfiniteHeartIconSprite);
        }
    } else {
        Write(infiniteEnergyTimerText, InfiniteLivesRemainingTime ? InfiniteLivesRemainingTime->GetValue() : "");
    }
}

void EnergyHudUpdate::UpdateUI() {
    if (!EnergySystem) {
        return;
    }
    // Undoes the container swap of an earlier ShowInfiniteTimer; without it the event container
    // would stay up after the social flag drops.
    Show(ContainerImage, true);
    Show(Eventcontainer, false);
    const bool infinite = Infinite();
    if (infinite) {
        Show(currentEnergyTxt, false);
        if (HeartImage) {
            HeartImage->SetSprite(InfiniteHeartIconSprite);
        }
    } else {
        Show(currentEnergyTxt, true);
        Write(currentEnergyTxt, std::to_string(EnergySystem->GetEnergyCount()));
        if (HeartImage) {
            HeartImage->SetSprite(HeartIconSprite);
        }
    }
    Show(timerText, !infinite);
    Show(infiniteEnergyTimerText, infinite);
    if (infinite) {
        Show(plusIcon, false);
        if (HudButton) {
            HudButton->SetInteractable(false);
        }
        ShowInfiniteTimer();
    } else if (EnergySystem->GetEnergyCount() >= EnergySystem->GetMaxEnergyCount()) {
        Show(plusIcon, false);
        Write(timerText, "FULL");
    } else {
        Show(plusIcon, true);
        Write(timerText, EnergySystem->GetRefillRemainingDuration());
    }
}

void EnergyHudUpdate::HudButtonPressed() {
    if (!EnergySystem) {
        return;
    }
    // The same test as in UpdateUI, so a tap opens the popup only when lives are missing; a full
    // count gets the floater and no click sound.
    if (EnergySystem->GetEnergyCount() >= EnergySystem->GetMaxEnergyCount()) {
        if (ShowGenericFloater) {
            ShowGenericFloater->Raise({400.0f, "You have Max Life"});
        }
        return;
    }
    if (UISounds) {
        UISounds->PlaySound();
    }
    if (ShowMoreLivesView) {
        ShowMoreLivesView->Raise(static_cast<int>(UICloseReasons::Home));
    }
}

void EnergyHudUpdate::UpdateBoosterTag() {
    if (!EnergySystem) {
        return;
    }
    const bool infinite = Infinite();
    if (!infinite) {
        // Sets the count rather than adding to it, so the number agrees with the "FULL" written
        // below; the text is refreshed here without waiting for a tick.
        EnergySystem->SetEnergyCount(EnergySystem->GetMaxEnergyCount());
        Write(currentEnergyTxt, std::to_string(EnergySystem->GetEnergyCount()));
    }
    Show(plusIcon, false);
    Show(timerText, !infinite);
    Show(infiniteEnergyTimerText, infinite);
    ShowInfiniteTimer();
    Write(timerText, "FULL");
    if (HudButton) {
        HudButton->SetInteractable(false);
    }
}

} // namespace QM::Meta
