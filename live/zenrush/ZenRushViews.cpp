/*
 * Drives the Zen Rush invite, the home page icon and the countdown text. Pressing start in the
 * invite plays a heart flight; when it ends, or at once if it cannot be played, the event is
 * started through the config, the texts are refreshed and the view is closed. The flag animating_
 * spans that whole stretch and blocks a second start or a manual close. The icon and the countdown
 * subscribe to a tick event while enabled and read the config and timer afresh on each tick.
 * Clicks and tick subscriptions taken in OnEnable are given back in OnDisable.
 */
#include "live/zenrush/ZenRushViews.h"

#include "core/events/GameEvent.h"
#include "core/ui/UIViewState.h"
#include "core/variables/Variables.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "live/liveops/LiveOpsAssets.h"
#include "live/zenrush/ZenRushWeekdayConfig.h"
#include "shell/floaters/GenericFloaterSpawnData.h"

namespace QM::ZenRush {
namespace {

// Dereferences the runtime, so callers have to check GetRuntime() first.
Engine::TweenSystem& TweensOf(const Engine::Component& c) {
    return Engine::TweenSystem::Of(*c.GetRuntime());
}

// Writes only when the text differs, so refreshing on every tick does not set the same string
// again. A null label is ignored.
void SetText(Engine::Text* text, const std::string& value) {
    if (text && text->GetText() != value) {
        text->SetText(value);
    }
}

// A missing member, a value that is not a string or an unknown ease name leaves out untouched, so
// the default survives.
void ReadEase(const nlohmann::json& f, const char* member, Engine::Ease& out) {
    auto it = f.find(member);
    if (it != f.end() && it->is_string()) {
        if (auto ease = Engine::EaseFromName(it->get<std::string>())) {
            out = *ease;
        }
    }
}

} // namespace

// Eases are stored by name and go through ReadEase; the other values are read directly into their
// fields.
void ZenRushVisualazation::Configure(const nlohmann::json& f) {
    using Keel::Variables::ReadField;
    ReadField(f, "DurationScaleIn", DurationScaleIn, name());
    ReadEase(f, "ScaleInEase", ScaleInEase);
    ReadField(f, "DurationMovement", DurationMovement, name());
    ReadEase(f, "DurationEase", DurationEase);
    ReadField(f, "ScaleFactor", ScaleFactor, name());
    ReadField(f, "TextFadeDuration", TextFadeDuration, name());
    ReadField(f, "OverlayAlpha", OverlayAlpha, name());
    ReadField(f, "OverlayDuration", OverlayDuration, name());
}

// ---- Invite ----

void ZenRushInviteView::OnEnable() {
    // A negative id means no listener is held, so enabling twice does not register the click
    // twice.
    if (StartButton && startId_ < 0) {
        startId_ = StartButton->AddOnClick([this] { OnStartPressed(); });
    }
    if (CloseButton && closeId_ < 0) {
        closeId_ = CloseButton->AddOnClick([this] {
            // Closing is refused during the flight, because FinishAnimation starts the event and
            // closes the view itself.
            if (State && !animating_) {
                State->CloseView(UICloseReasons::Home);
            }
        });
    }
    Refresh();
}

void ZenRushInviteView::OnDisable() {
    if (StartButton && startId_ >= 0) {
        StartButton->RemoveOnClick(startId_);
    }
    if (CloseButton && closeId_ >= 0) {
        CloseButton->RemoveOnClick(closeId_);
    }
    // Back to -1, or the next OnEnable would take the old ids for live listeners and leave the
    // buttons dead.
    startId_ = closeId_ = -1;
}

// Brings button, texts and icons in line with the active event. It can be called at any time, and
// without an event the grant and duration texts keep their last values.
void ZenRushInviteView::Refresh() {
    if (StartButton) {
        StartButton->SetInteractable(true);
    }
    ZenRushEventData* entry = Config ? Config->GetActiveEvent() : nullptr;
    // Any status other than NotStarted counts as accepted, not just InProgress.
    const bool accepted = entry && entry->Status != ZenRushEventStatus::NotStarted;
    if (accepted) {
        SetText(StartText, "ACTIVATED");
        if (Timer) {
            SetText(TimerText, Timer->GetTimerValueInTimeFormat());
        }
    } else {
        SetText(StartText, "START");
    }
    // Runs for both branches above and has the last word: while the timer is stopped, the clock
    // shows the expiration time, even if the event was accepted.
    if (Timer && !Timer->IsTimerActive()) {
        SetText(TimerText, Timer->GetExpirationTime());
    }
    if (entry) {
        SetText(DurationText, ZenRushTimer::TimeText(entry->Duration));
        SetText(GrantsText, entry->Type == ZenRushEventType::MaxLives ? "Unlimited lives"
                            : entry->Type == ZenRushEventType::NoAds  ? "No ads"
                                                                      : "Unlimited lives and no ads");
        // An event granting both gifts passes both tests and shows both icons; MaxLives hides the
        // no-ads icon and NoAds hides the heart.
        if (LivesIcon) {
            LivesIcon->SetActive(entry->Type != ZenRushEventType::NoAds);
        }
        if (NoAdsIcon) {
            NoAdsIcon->SetActive(entry->Type != ZenRushEventType::MaxLives);
        }
    }
}

Engine::Routine ZenRushInviteView::Show(bool /*isResumed*/) {
    GetObject()->SetActive(true);
    Refresh();
    // The flight's pieces are put back to their resting state, so nothing from an earlier run
    // shows when the view opens again.
    if (DurationText) {
        DurationText->SetAlpha(0.0f);
    }
    if (Heart) {
        Heart->SetActive(false);
    }
    if (Overlay) {
        Overlay->SetAlpha(0.0f);
        Overlay->SetBlocksRaycasts(false);
    }
    if (Panel && GetRuntime()) {
        Panel->SetLocalScale({0.0f, 0.0f, 1.0f});
        Engine::Tweens::Scale(TweensOf(*this), Panel, 1.0f, 0.5f).SetEase(Engine::Ease::OutBack);
        // The wait equals the tween's length, so the routine ends when the panel has reached full
        // size. Without a runtime the panel appears at once.
        co_await Engine::WaitSeconds(0.5);
    }
}

Engine::Routine ZenRushInviteView::Hide(bool shouldDestroy) {
    if (Panel && GetRuntime()) {
        Engine::Tweens::Scale(TweensOf(*this), Panel, 0.0f, 0.25f).SetEase(Engine::Ease::InBack);
        // Waits for the panel to shrink before the object is destroyed or switched off, otherwise
        // the animation would be cut.
        co_await Engine::WaitSeconds(0.25);
    }
    if (shouldDestroy) {
        GetObject()->Destroy();
    } else {
        GetObject()->SetActive(false);
    }
}

// Leads to the flight only for an event that has not started. An event already accepted just
// raises a floater.
void ZenRushInviteView::OnStartPressed() {
    ZenRushEventData* entry = Config ? Config->GetActiveEvent() : nullptr;
    if (!entry || animating_) {
        return;
    }
    if (entry->Status != ZenRushEventStatus::NotStarted) {
        if (ShowFloater) {
            ShowFloater->Raise(QM::UI::GenericFloaterSpawnData(0.0f, "Event Already Activated"));
        }
        return;
    }
    if (Sounds) {
        Sounds->PlayClip(Sounds->EventStart);
    }
    if (StartButton) {
        // The event is started only after the flight, so its status alone would not stop a second
        // tap in the meantime.
        StartButton->SetInteractable(false);
    }
    PlayHeartAnimation();
}

// Queues the flight: the heart grows, the duration fades in, then the heart moves along the path
// while it rescales and the duration fades out.
void ZenRushInviteView::PlayHeartAnimation() {
    animating_ = true;
    // The animation is optional, the event is not: with no runtime or heart, go straight to the
    // end so that the event still starts.
    if (!GetRuntime() || !Heart) {
        FinishAnimation();
        return;
    }
    const ZenRushVisualazation defaults;
    // May refer to the local defaults, so values are taken from v now and no callback may capture
    // it; the tweens outlive this method.
    const ZenRushVisualazation& v = Visual ? *Visual : defaults;
    auto& tweens = TweensOf(*this);
    if (Overlay) {
        // Catches taps during the flight so they do not reach the panel beneath.
        Overlay->SetBlocksRaycasts(true);
        Overlay->SetAlpha(0.0f);
        Engine::Tweens::Fade(tweens, Overlay, v.OverlayAlpha, v.OverlayDuration);
    }
    if (DurationText) {
        DurationText->SetAlpha(0.0f);
    }
    Heart->SetLocalPosition({0.0f, 0.0f, 0.0f});
    Heart->Rect().anchoredPosition = {0.0f, 0.0f};
    Heart->SetLocalScale({0.0f, 0.0f, 1.0f});
    Heart->SetActive(true);
    // The flight passes through the path's points, taken where they stand now.
    std::vector<Engine::Vec2> points;
    // Positions are copied, so the tween does not touch the path objects later. Entries in Path
    // must not be null.
    for (Engine::Object* p : Path) {
        points.push_back(p->Rect().anchoredPosition);
    }
    auto seq = Engine::Tweens::Sequence(tweens).SetTarget(Heart);
    seq.Append(Engine::Tweens::Scale(tweens, Heart, 1.0f, v.DurationScaleIn).SetEase(v.ScaleInEase));
    if (DurationText) {
        seq.Append(Engine::Tweens::Fade(tweens, DurationText, 1.0f, v.TextFadeDuration));
    }
    Engine::Object* heart = Heart;
    const Engine::Vec2 start{0.0f, 0.0f};
    // Tweens a plain number from 0 to 1 and turns it into a position on the curve. The lambda
    // holds its own copy of the points, since the local vector is gone by the time it runs.
    seq.Append(Engine::Tweens::To<float>(
                   tweens, [] { return 0.0f; },
                   [heart, start, points](float t) {
                       if (points.empty()) {
                           return;
                       }
                       // A smooth curve through the points: a Catmull-Rom spline from the start.
                       std::vector<Engine::Vec2> all{start};
                       all.insert(all.end(), points.begin(), points.end());
                       // Spreads t evenly over the stretches between points. With three path
                       // points there are four in all and three stretches: t = 0.5 gives 1.5, so i
                       // = 1 and u = 0.5, midway through the second stretch.
                       const float segment = t * static_cast<float>(all.size() - 1);
                       // Without the limit, t = 1 would give i = 3 and p2 would read past the end.
                       // Limited to 2, u becomes 1 and the heart lands exactly on the last point.
                       const size_t i = std::min(static_cast<size_t>(segment), all.size() - 2);
                       const float u = segment - static_cast<float>(i);
                       // The curve needs a neighbour on either side of the stretch; at the ends,
                       // where there is none, the first or last point is used twice.
                       const Engine::Vec2 p0 = all[i == 0 ? 0 : i - 1], p1 = all[i], p2 = all[i + 1],
                                          p3 = all[std::min(i + 2, all.size() - 1)];
                       const float u2 = u * u, u3 = u2 * u;
                       heart->Rect().anchoredPosition =
                           (p1 * 2.0f + (p2 - p0) * u + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * u2 +
                            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * u3) *
                           0.5f;
                   },
                   1.0f, v.DurationMovement)
                   .SetEase(v.DurationEase)
                   .SetTarget(Heart));
    // Joined and not appended, so the fade runs along with the flight and does not wait for it.
    if (DurationText) {
        seq.Join(Engine::Tweens::Fade(tweens, DurationText, 0.0f, v.TextFadeDuration));
    }
    // Takes as long as the movement, so the heart reaches its final size as it arrives.
    seq.Join(Engine::Tweens::Scale(tweens, Heart, v.ScaleFactor, v.DurationMovement));
    seq.OnComplete([this] { FinishAnimation(); });
}

// Common end for the played and the skipped animation. The event is started before Refresh, so
// that the button and clock show the new status.
void ZenRushInviteView::FinishAnimation() {
    if (Overlay) {
        Overlay->SetBlocksRaycasts(false);
        Overlay->SetAlpha(0.0f);
    }
    if (DurationText) {
        DurationText->SetAlpha(0.0f);
    }
    if (Heart) {
        Heart->SetActive(false);
    }
    if (Config) {
        Config->StartEvent();
    }
    Refresh();
    // animating_ stays true until this runs. Refresh has just made the start button pressable
    // again, so the flag is what still holds off taps during the short delay.
    auto close = [this] {
        animating_ = false;
        if (State) {
            State->CloseView(UICloseReasons::Home);
        }
    };
    if (GetRuntime()) {
        // The 0.3 second pause leaves the refreshed panel visible for a moment before the view
        // closes.
        Engine::Tweens::DelayedCall(TweensOf(*this), 0.3f, close).SetTarget(GetObject());
    } else {
        close();
    }
}

// ---- Icon ----

void ZenRushEventIcon::OnEnable() {
    if (TapButton && tapId_ < 0) {
        tapId_ = TapButton->AddOnClick([this] {
            if (Config) {
                Config->ShowInviteView();
            }
        });
    }
    if (TimeMachineTick) {
        TimeMachineTick->Subscribe(this, &ZenRushEventIcon::Tick);
    }
    ZenRushEventData* entry = Config ? Config->GetActiveEvent() : nullptr;
    // An entry can exist only if Config does, so the last test needs no null check of its own.
    const bool shown = entry && entry->Status != ZenRushEventStatus::InActive && !Config->IsEventExpired();
    if (shown && WeeklyOfferObject) {
        // The weekly offer is switched off when the event icon is shown; nothing here switches it
        // back on.
        WeeklyOfferObject->SetActive(false);
    }
    if (TapButton) {
        TapButton->GetObject()->SetActive(shown);
    }
    // Checks at once and does not wait for the first tick, so an event that is already over does
    // not leave its icon up.
    Tick();
}

void ZenRushEventIcon::OnDisable() {
    if (TapButton && tapId_ >= 0) {
        TapButton->RemoveOnClick(tapId_);
    }
    tapId_ = -1;
    if (TimeMachineTick) {
        TimeMachineTick->Unsubscribe(this, &ZenRushEventIcon::Tick);
    }
}

// Only ever hides the button. Showing it is left to OnEnable, so a new event appears when the icon
// is next enabled.
void ZenRushEventIcon::Tick() {
    if (!Config || !TapButton) {
        return;
    }
    ZenRushEventData* entry = Config->GetActiveEvent();
    // A stopped timer means the end only for an event in progress; one that has not started yet
    // has no running timer and must stay visible.
    const bool over = Config->IsEventExpired() ||
                      (entry && entry->Status == ZenRushEventStatus::InProgress && Timer && !Timer->IsTimerActive());
    if (over && TapButton->GetObject()->ActiveSelf()) {
        TapButton->GetObject()->SetActive(false);
    }
}

// ---- Timer text ----

void ZenRushTimerVisualisation::OnEnable() {
    if (TimerTick) {
        TimerTick->Subscribe(this, &ZenRushTimerVisualisation::UpdateText);
    }
    // Fills the caption right away, or it would stay blank or outdated until the next tick.
    UpdateText();
}

void ZenRushTimerVisualisation::OnDisable() {
    if (TimerTick) {
        TimerTick->Unsubscribe(this, &ZenRushTimerVisualisation::UpdateText);
    }
}

// Shows the remaining time while the timer runs and the expiration time otherwise, the same choice
// the invite makes in Refresh.
void ZenRushTimerVisualisation::UpdateText() {
    if (!Timer) {
        return;
    }
    SetText(TimerText, Timer->IsTimerActive() ? Timer->GetTimerValueInTimeFormat() : Timer->GetExpirationTime());
}

} // namespace QM::ZenRush
