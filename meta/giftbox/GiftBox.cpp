/*
 * Opens gift boxes at the end of a level and pays out their contents. A free box pays coins at
 * once; a rewarded box first shows a video and pays coins and a second reward when it was watched.
 * An opened box tells the panel, which moves the boxes not chosen on to their next state, while
 * GiftBoxState finds the panel and passes on the request to leave. Each box remembers in
 * _hasGottenGift that it has paid, and that flag guards both ways of opening.
 */
#include "meta/giftbox/GiftBox.h"

#include "core/inventory/Inventory.h"
#include "core/variables/ChangeGroup.h"
#include "core/variables/Variables.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/tween/Animator.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "meta/jigsaw/JigsawProgressData.h"
#include "shell/sound/HapticsSystem.h"
#include "shell/sound/SoundBanks.h"

#include <exception>

namespace QM::Meta {
namespace {

constexpr const char* CoinPlacement = "level_complete_reward";

void Light(const Keel::Variables::Bool* vibration) {
    if (vibration && vibration->GetValue()) {
        QM::Sounds::HapticsSystem::PlayLightHaptic();
    }
}

} // namespace

// Shows the amount just under the target and moves the reward's picture there. The amount comes
// first, so it is shown even when the index has no picture.
void Rewards::TweenRewards(int index, int32_t value, Engine::Vec2 target) {
    if (_value) {
        _value->SetText("X" + std::to_string(value));
        _value->GetObject()->Rect().anchoredPosition = {target.x, target.y - 95.0f};
        _value->GetObject()->SetActive(true);
    }
    if (index < 0 || static_cast<size_t>(index) >= _rewardImages.size() || !_rewardImages[index]) {
        return;
    }
    Engine::Object* icon = _rewardImages[index];
    icon->SetActive(true);
    Engine::Runtime* rt = GetRuntime();
    if (!rt) {
        // Without a runtime there are no tweens, so the icon is put straight at its target.
        icon->Rect().anchoredPosition = target;
        return;
    }
    Engine::TweenSystem& tweens = Engine::TweenSystem::Of(*rt);
    PopOutSequence.Kill();
    BounceSequence.Kill();
    PopOutSequence = Engine::Tweens::Sequence(tweens)
                         .AppendInterval(WaitToTween)
                         .Append(Engine::Tweens::AnchorPos(tweens, icon, target, 0.5f))
                         .Join(Engine::Tweens::Scale(tweens, icon, 1.0f, 0.5f))
                         .OnComplete([this, icon, target] {
                             Engine::TweenSystem& t = Engine::TweenSystem::Of(*GetRuntime());
                             BounceSequence =
                                 Engine::Tweens::Sequence(t)
                                     .Append(Engine::Tweens::AnchorPosY(t, icon, target.y + yBounceOffset, 1.0f)
                                                 .SetEase(Engine::Ease::InSine))
                                     .Append(Engine::Tweens::AnchorPosY(t, icon, target.y, 1.0f)
                                                 .SetEase(Engine::Ease::OutSine))
                                     .SetLoops(-1);
                         });
}

// Both sequences must end here: the completion callback uses this component and its runtime, and
// the bobbing has no end of its own.
void Rewards::OnDisable() {
    PopOutSequence.Kill();
    BounceSequence.Kill();
}

// A missing premium flag counts as not premium.
GiftBoxSO* BoxState::GetBoxReward() const {
    return IsPremiumUser && IsPremiumUser->GetValue() ? PremiumReward : FremiumReward;
}

// The look of a free box that was not chosen: its first box and button give way to the unselected
// picture. The panel calls this on the others when one is opened.
void BoxState::ShowUnselected() {
    if (_initialGiftBox) {
        _initialGiftBox->SetActive(false);
    }
    if (_initialButton) {
        _initialButton->SetActive(false);
    }
    if (_unselectedGiftBox) {
        _unselectedGiftBox->SetActive(true);
    }
}

void BoxState::PlayOpen() {
    if (_giftBoxAnimator) {
        _giftBoxAnimator->Play("GiftBoxOpen_02");
    }
    if (_buttonAnimator) {
        _buttonAnimator->Play("B-GreenClick");
    }
}

void BoxState::GiveCoins(int32_t coins, Engine::Vec2 target) {
    if (_rewards) {
        _rewards->TweenRewards(0, coins, target);
    }
    // The spawn position is written before the coins are added, so whoever reacts to the new
    // amount can already read where they come from.
    if (CoinSpawnPosition && CoinSpawn) {
        const Engine::Vec2 at = CoinSpawn->Rect().anchoredPosition;
        CoinSpawnPosition->SetValue(Engine::Vec3{at.x, at.y, 0.0f});
    }
    if (Coins) {
        Coins->Add(CoinPlacement, coins, true);
    }
}

// The common end of both ways of opening. The flag stops a second payout, and the button is locked
// so that it no longer invites a press.
void BoxState::Finish() {
    if (GiftBoxSound) {
        GiftBoxSound->PlaySound();
    }
    Light(VibrationToggle);
    _hasGottenGift = true;
    if (GiftBoxButton) {
        GiftBoxButton->SetInteractable(false);
    }
}

void BoxState::Open() {
    if (_hasGottenGift) {
        return;
    }
    GiftBoxSO* table = GetBoxReward();
    // Without a reward table the box still opens, with the default reward data.
    const LERewardData data = table ? table->GetFreeBoxReward() : LERewardData{};
    PlayOpen();
    if (_initialButton) {
        _initialButton->SetActive(false);
    }
    // Lets the panel turn the other boxes before this one pays out.
    if (_giftBoxListner) {
        _giftBoxListner->Open(this);
    }
    GiveCoins(data.coinValue, centerTween);
    Finish();
}

// Only asks for the video. The box pays in AdHidden, so a failed show leaves it closed and free to
// be tried again.
void RewardedBoxState::Open() {
    if (_hasGottenGift) {
        return;
    }
    Keel::Ads::AdReward reward;
    reward.AdPlacement = _placementKey ? _placementKey->GetValue() : std::string();
    reward.RewardName = "gift_box";
    reward.RewardType = "collection";
    reward.RewardAmount = 1;
    if (!_rewardedAd || !_rewardedAd->Show(reward, this)) {
        Engine::Log::Info("[INFO][ADS] No rewarded video for the gift box; it stays closed");
    }
}

void RewardedBoxState::AdHidden(Keel::Ads::FullScreenAd* /*sender*/, bool result, const std::string& /*placement*/) {
    // A video not watched to its reward pays nothing, and a repeated call for a box already paid
    // is ignored.
    if (!result || _hasGottenGift) {
        return;
    }
    // An exception from the grant is logged here and does not travel back into the ad code that
    // made the call.
    try {
        GrantRewardedBox();
    } catch (const std::exception& e) {
        Engine::Log::Warning(std::string("Ad Exception ") + e.what());
    }
}

void RewardedBoxState::GrantRewardedBox() {
    GiftBoxSO* table = GetBoxReward();
    // A second box draws from its own entry of the table, so the two videos can pay differently.
    const LERewardData data = table ? (IsSecond() ? table->GetSecondRewardedVideoBoxReward()
                                                  : table->GetRewardedVideoBoxReward())
                                    : LERewardData{};
    // Only a first rewarded box moves the others on. A second one is already that next step, and
    // telling the panel again would restart it.
    if (!IsSecond() && _giftBoxListner) {
        _giftBoxListner->SecondOpen(this);
    }
    if (_rewardButton) {
        _rewardButton->SetActive(false);
    }
    PlayOpen();
    // Coins and the second reward are stored as one change, so neither is kept without the other.
    Keel::Variables::ChangeGroup group;
    GiveCoins(data.coinValue, leftTween);
    if (_secondReward) {
        // The picture index is the reward's value plus one, so value 2 takes picture 3. The coins
        // stand to the left and this reward to the right.
        _secondReward->TweenRewards(static_cast<int>(data.powerup) + 1, data.powerupCount, rightTween);
    }
    // A jigsaw piece has no power-up stock; it goes to the jigsaw progress instead.
    if (data.powerup == GiftBoxRewardType::Jigsaw) {
        if (JigsawProgress) {
            JigsawProgress->AddToJigsawRevealed();
        }
    } else if (QM::Inventory::DBPowerUp* stock = PowerUpAmount[static_cast<size_t>(data.powerup) - 1]) {
        stock->Add(data.powerupCount, false);
    }
    if (Glow) {
        Glow->SetActive(true);
    }
    Finish();
}

void GiftBoxPanel::Awake() {
    if (CheckPointsCompleted && GameLevel) {
        // Whole division gives the number of full groups of five levels: level 12 raises 2, and
        // level 4 raises 0.
        CheckPointsCompleted->Raise(GameLevel->GetValue() / 5);
    }
    for (BoxState* box : GiftBoxes) {
        box->SetListener(this);
    }
    for (RewardedBoxState* box : RewardedGiftBoxes) {
        box->SetListener(this);
        if (box->NextState) {
            // The follow-up box is not in the list itself, so it gets its listener through the box
            // that leads to it.
            box->NextState->SetListener(this);
        }
    }
}

// Once a free box is opened, the others become video boxes. Box i belongs to state machine i, so
// the two lists must be in the same order; a box beyond the last machine only changes its look.
void GiftBoxPanel::Open(BoxState* opened) {
    if (GetRewardText) {
        GetRewardText->SetActive(false);
    }
    if (ContinueText) {
        ContinueText->SetActive(true);
    }
    for (size_t i = 0; i < GiftBoxes.size(); ++i) {
        if (GiftBoxes[i] == opened) {
            continue;
        }
        GiftBoxes[i]->ShowUnselected();
        if (i < GiftBoxStateMachines.size()) {
            GiftBoxStateMachines[i]->SetState(GiftBoxes[i]->RewardedState);
        }
    }
}

// After the first video, the rewarded boxes left over move on to their follow-up states, paired
// with the machines by index as in Open.
void GiftBoxPanel::SecondOpen(BoxState* opened) {
    for (size_t i = 0; i < RewardedGiftBoxes.size(); ++i) {
        if (RewardedGiftBoxes[i] == opened) {
            continue;
        }
        if (i < GiftBoxStateMachines.size()) {
            GiftBoxStateMachines[i]->SetState(RewardedGiftBoxes[i]->GetNextState());
        }
    }
}

// Leaving without having opened a free box opens the first one instead, so the player does not
// miss the gift. The view stays open for that, and the next request closes it.
void GiftBoxPanel::CheckForCloseView() {
    for (BoxState* box : GiftBoxes) {
        if (box->HasGottenGift()) {
            CloseView();
            return;
        }
    }
    if (!GiftBoxes.empty()) {
        GiftBoxes.front()->Open();
    }
}

void GiftBoxPanel::CloseView() {
    if (CoinSpawnedPostion) {
        // The spawn position goes back to zero so that it does not outlast the panel.
        CoinSpawnedPostion->SetValue(Engine::Vec3{});
    }
    if (GiftBoxState) {
        GiftBoxState->CloseView(UICloseReasons::Home);
    }
}

Engine::Routine GiftBoxState::Init(Keel::StateMachine::IState* listener) {
    // The base state comes first, as the view object is looked up right after it.
    co_await UIViewState::Init(listener);
    // Forgets the panel of an earlier run, so a view without one leaves the handle empty.
    panel_.Reset();
    if (Engine::Object* o = ViewObject()) {
        if (GiftBoxPanel* panel = o->GetComponentInChildren<GiftBoxPanel>(true)) {
            panel_ = panel->GetHandle();
        }
    }
}

GiftBoxPanel* GiftBoxState::Panel() const {
    // The cast holds because Init stores nothing but a GiftBoxPanel in this handle. When the panel
    // is gone the result is null, and CheckForCloseView then does nothing.
    return static_cast<GiftBoxPanel*>(panel_.Get());
}

void GiftBoxState::CheckForCloseView() {
    if (GiftBoxPanel* panel = Panel()) {
        panel->CheckForCloseView();
    }
}

} // namespace QM::Meta
