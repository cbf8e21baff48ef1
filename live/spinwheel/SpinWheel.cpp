/*
 * Runs a prize wheel of two rings: the outer one picks a prize and the inner one multiplies it. A
 * press draws both results first, then spins at once in the tutorial or after a fully watched
 * video. The rings only animate towards indices already chosen, and the controller polls them each
 * update until both rest, then reveals the prize. Claiming pays it into the inventory and closes
 * the view through the linked state. The flags for spinning, spun and claimable keep these steps
 * in order and are reset when the controller is enabled.
 */
#include "live/spinwheel/SpinWheel.h"

#include "core/events/GameEvent.h"
#include "core/helpers/DateTimeExtensions.h"
#include "core/inventory/Inventory.h"
#include "core/variables/DBVariables.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/sound/HapticsSystem.h"
#include "shell/sound/SoundBanks.h"

#include <algorithm>
#include <cstdio>

namespace QM::SpinWheel {
namespace {

using ExtensionMethods::DateTime;

DateTime Now() {
    return ExtensionMethods::DateTimeExtensions::DeviceNow();
}

// Accepts a null object and skips the call when the flag already matches, so callers need no
// checks of their own.
void SetActive(Engine::Object* o, bool on) {
    if (o && o->ActiveSelf() != on) {
        o->SetActive(on);
    }
}

} // namespace

// ---- Cooldown ----

void SpinWheelCooldown::Configure(const nlohmann::json& fields) {
    Keel::Variables::ReadField(fields, "CooldownTimer", CooldownTimer, name());
}

// Enabling drops the time of day, so the cooldown counts from the start of the current day and not
// from an earlier spin.
void SpinWheelCooldown::OnEnable() {
    PreviousDateTime = Now().Date();
}

// Seconds left, never below zero. With a timer of 3600 and 600 seconds elapsed it gives 3000. It
// ignores the premium flag, so a positive value alone does not mean the cooldown applies; ask
// CoolDownActive for that.
int SpinWheelCooldown::GetCoolDownTime() const {
    return static_cast<int>(std::max<int64_t>(CooldownTimer - (Now().seconds - PreviousDateTime.seconds), 0));
}

// Only premium users have a cooldown; a missing flag counts as not premium.
bool SpinWheelCooldown::CoolDownActive() const {
    if (!PremiumUser || !PremiumUser->GetValue()) {
        return false;
    }
    return Now().seconds - PreviousDateTime.seconds < CooldownTimer;
}

void SpinWheelCooldown::SetPreviousTimer() {
    if (PremiumUser && PremiumUser->GetValue()) {
        PreviousDateTime = Now();
    }
}

// Minutes are not folded into hours and seconds are padded to two digits: 65 gives "1:05" and 3600
// gives "60:00".
std::string SpinWheelCooldown::GetTimerLeft() const {
    const int left = GetCoolDownTime();
    char buffer[32];
    std::snprintf(buffer, sizeof(buffer), left % 60 < 10 ? "%d:0%d" : "%d:%d", left / 60, left % 60);
    return buffer;
}

// ---- One ring ----

void SpinWheel::SpinTheWheel(float spinTime, int index, int direction) {
    if (spinning_ || Segments <= 0) {
        return;
    }
    spinning_ = true;
    direction_ = direction < 0 ? -1 : 1;
    // Wraps any index into 0 to Segments - 1, negative ones included: with 12 segments, -1 becomes
    // 11.
    index = ((index % Segments) + Segments) % Segments;
    // A backward turn ends on a negated angle, so the index is mirrored to stop at the same item.
    // With 12 segments of 30 degrees, item 3 becomes 9, and -270 degrees is the same position as
    // 90. Index 0 is left alone, since mirroring it would add a full turn.
    if (direction_ == -1 && index != 0) {
        index = Segments - index;
    }
    itemIndex = index;
    // One full turn per second plus the item's angle: 5 seconds and item 3 at 30 degrees give 1800
    // + 90 = 1890. The time must be a whole number of seconds, or the extra part of a turn shifts
    // the resting item.
    const float target = spinTime * 360.0f + AnglePerItem() * static_cast<float>(index);
    // The turn starts where the wheel rests, whichever way it turns.
    start_ = GetObject()->LocalRotation() * static_cast<float>(direction_);
    span_ = target - start_;
    // The lower limit keeps Update from dividing by zero.
    time_ = std::max(spinTime, 0.01f);
    elapsed_ = 0.0f;
    // The curve is drawn anew for each turn, so two rings started together can slow down
    // differently.
    curve_ =
        animationCurves.empty()
            ? Engine::Ease::OutCubic
            : animationCurves[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(animationCurves.size())))];
}

// Angles are kept as if turning forward and get their sign only when written to the object.
void SpinWheel::Update(float deltaTime) {
    if (!spinning_) {
        return;
    }
    elapsed_ += deltaTime;
    // The last step writes the exact target, so the resting angle depends neither on the frame
    // time nor on where the curve ends.
    if (elapsed_ >= time_) {
        GetObject()->SetLocalRotation((span_ + start_) * static_cast<float>(direction_));
        spinning_ = false;
        return;
    }
    GetObject()->SetLocalRotation((span_ * Engine::EvaluateEase(curve_, elapsed_ / time_) + start_) *
                                  static_cast<float>(direction_));
}

// ---- Controller ----

const std::array<const char*, 12> SpinWheelSystem::OuterPrizes = {
    "Shuffle", "Hint", "Hint", "Undo", "Coins 20", "Undo", "Shuffle", "Undo", "Undo", "Undo", "Coins 10", "Shuffle"};
const std::array<int, 12> SpinWheelSystem::InnerPrizes = {3, 3, 2, 1, 1, 1, 1, 1, 1, 1, 10, 5};

// Maps a draw from 0 to 1 to a prize and the outer slots that show it. The limits are cumulative:
// Hint 5%, Undo 25%, Shuffle 10%, Coins 10 40%, Coins 20 20%. A draw of 0.35 is Shuffle, on slot
// 0, 6 or 11. The slots must match OuterPrizes, or the ring stops on a prize other than the one
// paid.
std::vector<int> SpinWheelSystem::RewardBand(float r, std::string& name) {
    if (r <= 0.05f) {
        name = "Hint";
        return {1, 2};
    }
    if (r <= 0.3f) {
        name = "Undo";
        return {3, 5, 7, 8, 9};
    }
    if (r <= 0.4f) {
        name = "Shuffle";
        return {0, 6, 11};
    }
    if (r <= 0.8f) {
        name = "Coins 10";
        return {10};
    }
    name = "Coins 20";
    return {4};
}

// The same scheme for the inner ring: 10 has 1%, 5 has 4%, 3 has 10%, 2 has 15%, and 1 takes the
// remaining 70%. The slots must match InnerPrizes.
std::vector<int> SpinWheelSystem::MultiplierBand(float r, int& multiplier) {
    if (r <= 0.01f) {
        multiplier = 10;
        return {10};
    }
    if (r <= 0.05f) {
        multiplier = 5;
        return {11};
    }
    if (r <= 0.15f) {
        multiplier = 3;
        return {0, 1};
    }
    if (r <= 0.3f) {
        multiplier = 2;
        return {2};
    }
    multiplier = 1;
    return {3, 4, 5, 6, 7, 8, 9};
}

// The band sets the odds; the second draw only picks among slots with the same prize, so adding a
// slot to a band does not make that prize likelier. The prize name is stored as a side effect.
int SpinWheelSystem::GetOuterWheelIndexOnProbability() {
    const float r = Engine::Random::Value01();
    Engine::Log::Info("InnerWheel Probability Value: " + std::to_string(r));
    const auto band = RewardBand(r, selectedRewardName);
    return band[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(band.size())))];
}

int SpinWheelSystem::GetInnerWheelIndexOnProbability() {
    const float r = Engine::Random::Value01();
    Engine::Log::Info("OuterWheel Probability Value: " + std::to_string(r));
    const auto band = MultiplierBand(r, selectedRewardMultiplier);
    return band[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(band.size())))];
}

// The number paid, shown and passed to the ad. With multiplier 3, "Coins 10" gives 15, "Coins 20"
// gives 30 and a booster gives 3.
int SpinWheelSystem::RewardAmount() const {
    if (selectedRewardName == "Coins 10") {
        return selectedRewardMultiplier * 5;
    }
    if (selectedRewardName == "Coins 20") {
        return selectedRewardMultiplier * 10;
    }
    return selectedRewardMultiplier;
}

bool SpinWheelSystem::Tutorial() const {
    return SpinWheelTutorial && SpinWheelTutorial->GetValue();
}

// Prepares a fresh round. The tutorial hides the close button and the "AD" label, as its spin
// needs no video. The id checks prevent a second registration of the same click handler.
void SpinWheelSystem::OnEnable() {
    hasStartedSpinning = hasSpun = false;
    canPressBackbutton = true;
    if (State) {
        State->IsSpinning = false;
    }
    SetActive(TutorialHand, Tutorial());
    if (CloseButton) {
        SetActive(CloseButton->GetObject(), !Tutorial());
    }
    if (PlayButtonAdText) {
        PlayButtonAdText->SetText(Tutorial() ? "" : "AD");
    }
    SetActive(SpinReward, false);
    if (PlayButton && playId_ < 0) {
        playId_ = PlayButton->AddOnClick([this] { ShowSpinRV(); });
    }
    if (CloseButton && closeId_ < 0) {
        closeId_ = CloseButton->AddOnClick([this] { CloseButtonPressed(); });
    }
    if (ClaimRewardButton && claimId_ < 0) {
        claimId_ = ClaimRewardButton->AddOnClick([this] { ClaimRewardButtonPressed(); });
    }
}

void SpinWheelSystem::OnDisable() {
    if (PlayButton && playId_ >= 0)
        PlayButton->RemoveOnClick(playId_);
    if (CloseButton && closeId_ >= 0)
        CloseButton->RemoveOnClick(closeId_);
    if (ClaimRewardButton && claimId_ >= 0)
        ClaimRewardButton->RemoveOnClick(claimId_);
    // Clearing the ids lets the next OnEnable register the handlers again.
    playId_ = closeId_ = claimId_ = -1;
    rewardCollectionTweenSequence_.Kill();
}

void SpinWheelSystem::ShowSpinRV() {
    if (hasStartedSpinning || hasSpun) {
        return;
    }
    // Drawn before the video, because the ad request carries the prize's name and amount.
    outerIndex = GetOuterWheelIndexOnProbability();
    innerIndex = GetInnerWheelIndexOnProbability();
    if (Tutorial()) {
        SpinRandom();
        if (Timer) {
            Timer->SetPreviousTimer();
        }
        if (SpinWheelRvPressed) {
            SpinWheelRvPressed->Invoke();
        }
        return;
    }
    Keel::Ads::AdReward ad;
    ad.AdPlacement = PlacementKey ? PlacementKey->GetValue() : std::string();
    ad.RewardName = selectedRewardName;
    ad.RewardType = selectedRewardName.find("Coins") != std::string::npos ? "coin" : "booster";
    ad.RewardAmount = RewardAmount();
    if (!RewardedAd || !RewardedAd->Show(ad, this)) {
        Engine::Log::Info("[Info][SpinWheel] The spin video is not available");
    }
}

// An unwatched video changes nothing, so the player can press again. A watched one spins to the
// indices drawn before the ad.
void SpinWheelSystem::AdHidden(Keel::Ads::FullScreenAd*, bool watched, const std::string&) {
    if (!watched) {
        return;
    }
    if (Timer) {
        Timer->SetPreviousTimer();
    }
    if (SpinWheelRvPressed) {
        SpinWheelRvPressed->Invoke();
    }
    SpinRandom();
}

void SpinWheelSystem::SpinRandom() {
    if (SpinWheelUsed) {
        SpinWheelUsed->Invoke();
    }
    // The tutorial replaces the drawn result with a fixed one: outer slot 10 and inner slot 8,
    // which is "Coins 10" times 1, so 5 coins. Clearing the flag here makes later spins need a
    // video.
    if (Tutorial()) {
        SetActive(TutorialHand, false);
        SpinWheelTutorial->SetValue(false);
        outerIndex = 10;
        innerIndex = 8;
        selectedRewardName = "Coins 10";
        selectedRewardMultiplier = 1;
    }
    Spin(innerIndex, outerIndex);
    SetRewardIconAndText();
}

void SpinWheelSystem::Spin(int inner, int outer) {
    if (Sounds) {
        Sounds->PlaySound();
    }
    if (PlayButton) {
        PlayButton->SetInteractable(false);
    }
    if (CloseButton) {
        SetActive(CloseButton->GetObject(), false);
    }
    hasStartedSpinning = true;
    if (State) {
        State->IsSpinning = true;
    }
    Engine::Log::Info("[Info][SpinWheel] Inner: " + std::to_string(inner) + " / Outer: " + std::to_string(outer));
    if (OuterSpinWheel) {
        OuterSpinWheel->SpinTheWheel(outer);
    }
    if (InnerSpinWheel) {
        InnerSpinWheel->SpinTheWheel(inner);
    }
}

void SpinWheelSystem::SetRewardIconAndText() {
    Engine::Log::Info("[Info][SpinWheel] RewardName: " + selectedRewardName);
    // Icons must hold Hint, Undo, Shuffle and coins in that order. Index 3 also selects the coin
    // wording below, such as "15 Coins" against "3 Hint".
    size_t icon = 3;
    if (selectedRewardName == "Hint") {
        icon = 0;
    } else if (selectedRewardName == "Undo") {
        icon = 1;
    } else if (selectedRewardName == "Shuffle") {
        icon = 2;
    }
    if (RewardIcon) {
        RewardIcon->SetSprite(Icons[icon]);
    }
    if (RewardText) {
        RewardText->SetText(icon == 3 ? std::to_string(RewardAmount()) + " Coins"
                                      : std::to_string(selectedRewardMultiplier) + " " + selectedRewardName);
    }
}

void SpinWheelSystem::Update(float) {
    if (hasStartedSpinning) {
        CheckForCompletion();
    }
}

// Waits for the slower ring. A missing ring, or one that refused the turn, counts as resting.
// Clearing hasStartedSpinning makes the reveal run once, and hasSpun blocks another spin until the
// next OnEnable.
void SpinWheelSystem::CheckForCompletion() {
    if ((OuterSpinWheel && OuterSpinWheel->Spinning()) || (InnerSpinWheel && InnerSpinWheel->Spinning())) {
        return;
    }
    if (Sounds) {
        Sounds->PlaySucessSound();
    }
    QM::Sounds::HapticsSystem::PlayLightHaptic();
    hasStartedSpinning = false;
    if (State) {
        State->IsSpinning = false;
    }
    hasSpun = true;
    if (PlayButton) {
        SetActive(PlayButton->GetObject(), false);
    }
    if (CloseButton) {
        SetActive(CloseButton->GetObject(), false);
    }
    SetActive(SpinReward, true);
    if (SpinReward && GetRuntime()) {
        SpinReward->SetLocalScale({0.0f, 0.0f, 1.0f});
        Engine::Tweens::Scale(Engine::TweenSystem::Of(*GetRuntime()), SpinReward, 1.0f, 0.4f)
            .SetEase(Engine::Ease::OutBack);
    }
}

void SpinWheelSystem::ClaimRewardButtonPressed() {
    if (!canPressBackbutton || !hasSpun) {
        return;
    }
    // Closing is delayed below, so this stops a second press from paying the prize twice.
    canPressBackbutton = false;
    SetActive(CollectionParticlesObject, false);
    const int amount = RewardAmount();
    if (selectedRewardName.rfind("Coins", 0) == 0) {
        if (CoinsCount) {
            CoinsCount->Add("Spin_Wheel", amount, true);
        }
    } else {
        // Any name other than Hint or Undo falls through to Shuffle, so a new booster needs its
        // own branch here.
        Inventory::DBPowerUp* stock = selectedRewardName == "Hint"   ? HintCount
                                      : selectedRewardName == "Undo" ? UndoCount
                                                                     : ShuffleCount;
        if (stock) {
            stock->Add(amount, false);
        }
    }
    auto close = [this] {
        if (State) {
            State->IsSpinning = false;
            State->CloseView(UICloseReasons::ResumeGame);
        }
    };
    if (!GetRuntime() || !RewardImageTransform) {
        close();
        return;
    }
    auto& tweens = Engine::TweenSystem::Of(*GetRuntime());
    rewardCollectionTweenSequence_.Kill();
    rewardCollectionTweenSequence_ = Engine::Tweens::Scale(tweens, RewardImageTransform, 0.2f, 1.0f);
    // The view closes after 0.5 seconds, halfway through the one-second shrink.
    Engine::Tweens::DelayedCall(tweens, 0.5f, close).SetTarget(GetObject());
}

// Checks nothing itself; it relies on the button being hidden during the tutorial and from the
// start of a spin.
void SpinWheelSystem::CloseButtonPressed() {
    if (State) {
        State->CloseView(UICloseReasons::ResumeGame);
    }
}

// After a spin, leaving claims the prize so that it is not lost. During a spin or the tutorial the
// request is ignored.
void SpinWheelSystem::CheckForCloseView() {
    if (hasSpun) {
        ClaimRewardButtonPressed();
    } else if (State && !hasStartedSpinning && !Tutorial()) {
        State->CloseView();
    }
}

// ---- State and panel ----

Engine::Routine SpinWheelState::Init(Keel::StateMachine::IState* listener) {
    // The base must finish first, since the view object is looked up right after it. Without the
    // link set here the controller cannot close its view.
    co_await UIViewState::Init(listener);
    if (Engine::Object* o = ViewObject()) {
        spinWheelSystem = o->GetComponentInChildren<SpinWheelSystem>(true);
        if (spinWheelSystem) {
            spinWheelSystem->State = this;
        }
    }
}

Engine::Routine SpinWheelView::Show(bool /*isResumed*/) {
    GetObject()->SetActive(true);
    if (Panel && GetRuntime()) {
        Panel->SetLocalScale({0.0f, 0.0f, 1.0f});
        Engine::Tweens::Scale(Engine::TweenSystem::Of(*GetRuntime()), Panel, 1.0f, 0.5f).SetEase(Engine::Ease::OutBack);
        // Matches the tween's length, so the routine ends when the panel has fully opened.
        co_await Engine::WaitSeconds(0.5);
    }
}

Engine::Routine SpinWheelView::Hide(bool shouldDestroy) {
    if (Panel && GetRuntime()) {
        Engine::Tweens::Scale(Engine::TweenSystem::Of(*GetRuntime()), Panel, 0.0f, 0.25f).SetEase(Engine::Ease::InBack);
        // Lets the shrink play out before the object is destroyed or switched off.
        co_await Engine::WaitSeconds(0.25);
    }
    if (shouldDestroy) {
        GetObject()->Destroy();
    } else {
        GetObject()->SetActive(false);
    }
}

} // namespace QM::SpinWheel
