/*
 * Runs the chest reveal popup, from picking the chest to closing the view. Enabling the component
 * opens the chest once: it loads the rewards and pictures, then grants the rewards before any tap.
 * Each tap goes through ShowReward, which counts down rewardCount and starts a routine that shows
 * the card at rewardIndex. When no cards remain, the collection is reported and StarChestState
 * closes the view. A standalone chest takes its rewards by category from the shared spawn record,
 * and a star-track chest takes them from the step at the saved index.
 */
#include "meta/starchest/StarChest.h"

#include "analytics/AnalyticsSystem.h"
#include "shell/sound/HapticsSystem.h"
#include "shell/sound/SoundBanks.h"
#include "meta/starchest/StarChestSpawnData.h"
#include "contracts/TimeBasedBonus.h"
#include "core/inventory/Inventory.h"
#include "core/variables/ChangeGroup.h"
#include "core/variables/DBVariables.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/tween/Animator.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gameplay/tiles/TileCollectionHub.h"
#include "meta/starchest/ChestSpriteSet.h"
#include "meta/starchest/StarChestStandaloneData.h"
#include "meta/starchest/StarChestTrack.h"

#include <string>

namespace QM::Chest {
namespace {

// The three timed rewards are divided by 60 and cut to a whole number, so 1800 reads "30M" and 90
// reads "1M". The others show a count, such as "x3".
std::string AmountText(const ChestReward& reward) {
    switch (reward.Type) {
    case ChestRewardType::InfiniteLives:
    case ChestRewardType::PiggyBoost:
    case ChestRewardType::DoubleTiles:
        return std::to_string(reward.Amount / 60) + "M";
    default:
        return "x" + std::to_string(reward.Amount);
    }
}

void SetSprite(Engine::Image* image, Engine::SpriteId sprite) {
    if (image) {
        image->SetSprite(sprite);
    }
}

} // namespace

void StarChestRewardCard::SetRewardCardInfo(Engine::SpriteId icon, const std::string& amountText) {
    if (RewardIcon) {
        RewardIcon->SetSprite(icon);
    }
    if (RewardAmountText) {
        RewardAmountText->SetText(amountText);
    }
    if (Engine::Runtime* rt = GetRuntime()) {
        // The previous slide is stopped first, so that a card filled twice is not moved by two
        // tweens at once.
        _move.Kill();
        _move = Engine::Tweens::AnchorPos(Engine::TweenSystem::Of(*rt), GetObject(), MoveOffset, MoveDuration);
    }
}

// GrantAll uses this to hold back the last reward and ShowReward to end one card early, so both
// must get the same answer for a chest.
bool StarChest::IsZoneChest() const {
    return ChestSpawnData && !ChestSpawnData->IsRVChest && ChestSpawnData->Category == ChestCategory::TilePack;
}

void StarChest::OnEnable() {
    // Once granted, the chest is not opened again when the component is re-enabled. The saved
    // index has already moved on by then, so opening again would load the next step in the middle
    // of the reveal.
    if (!granted_) {
        Open();
    }
    if (TapToContinueButton) {
        continueId_ = TapToContinueButton->AddOnClick([this] { ContinueButtonPressed(); });
    }
    if (LoseItButton) {
        loseItId_ = LoseItButton->AddOnClick([this] { LoseItButtonPressed(); });
    }
}

void StarChest::Open() {
    if (ChestSounds) {
        ChestSounds->PlayChestEntry();
    }
    Engine::SpriteId closed = Engine::NoSprite;
    Engine::SpriteId opened = Engine::NoSprite;
    // With no spawn record, or with one marked IsRVChest, the chest belongs to the star track.
    // GrantAll repeats this test to decide whether to advance the index.
    const bool starTrack = !ChestSpawnData || ChestSpawnData->IsRVChest;
    if (starTrack) {
        if (ChestSpawnData) {
            ChestSpawnData->ResetPlacement();
        }
        if (StarChestModuleData) {
            currentStarChestData = StarChestModuleData->StepAt(StarChestDataIndex ? StarChestDataIndex->GetValue() : 0);
        }
        if (ChestSprites) {
            closed = ChestSprites->GetCurrentChestSprite();
            opened = ChestSprites->GetCurrentChestOpenSprite();
        }
    } else {
        StarChestRewardRef rewards;
        if (StandaloneData) {
            switch (ChestSpawnData->Category) {
            case ChestCategory::TilePack:
                rewards = StandaloneData->GetZoneChestReward();
                break;
            case ChestCategory::Jigsaw:
                rewards = StandaloneData->JigsawChestReward;
                break;
            case ChestCategory::DailyLogin:
                rewards = StandaloneData->GetDailyLoginChestReward(ChestSpawnData->Type);
                break;
            default:
                rewards = StandaloneData->GetStarChestReward(ChestSpawnData->Type);
                break;
            }
        }
        // A standalone chest is wrapped as a step that needs 0 stars, so the rest of the class
        // handles both sorts alike. Missing rewards become an empty list.
        currentStarChestData = StarChestData(0, rewards ? rewards : std::make_shared<StarChestReward>());
        if (LoseItButton) {
            LoseItButton->GetObject()->SetActive(false);
        }
        if (RVButtonObject) {
            RVButtonObject->SetActive(false);
        }
        if (TapToContinueButton) {
            TapToContinueButton->GetObject()->SetActive(true);
        }
        if (TapToContinueButtonText) {
            TapToContinueButtonText->SetText("Tap To Open");
        }
        closed = ChestSpawnData->GetCurrentChestClosedSprite();
        opened = ChestSpawnData->GetCurrentChestOpenedSprite();
    }
    // GrantAll, CheckAndUpdateRewards and ReportCollected dereference ChestRewards without a test,
    // so a step that has no chest gets an empty one here.
    if (!currentStarChestData.ChestRewards) {
        currentStarChestData.ChestRewards = std::make_shared<StarChestReward>();
    }
    rewardCount = currentStarChestData.GetTotalRewardsCount();
    if (RewardsCountCardText) {
        RewardsCountCardText->SetText(std::to_string(rewardCount));
    }
    SetSprite(ChestClosedImage, closed);
    SetSprite(ChestOpenedImage, opened);
    isAllRewardCollected = false;
    // Must stay last. Granting advances the track index, and both the step and its pictures above
    // are read through that index.
    GrantAll();
}

void StarChest::OnDisable() {
    if (TapToContinueButton) {
        TapToContinueButton->RemoveOnClick(continueId_);
    }
    if (LoseItButton) {
        LoseItButton->RemoveOnClick(loseItId_);
    }
}

// Nothing sets granted_ back to false, so one component pays out one chest in its lifetime.
void StarChest::GrantAll() {
    if (granted_) {
        return;
    }
    granted_ = true;
    // Lives until the function returns, so the rewards and the index advance fall within the same
    // group.
    Keel::Variables::ChangeGroup group;
    const auto& list = currentStarChestData.ChestRewards->ChestPowerUpRewardsList;
    // The last entry of a zone chest is the tile pack that the unlock popup grants after the chest.
    const size_t count = IsZoneChest() && !list.empty() ? list.size() - 1 : list.size();
    for (size_t i = 0; i < count; ++i) {
        Grant(list[i]);
    }
    if (ChestSpawnData == nullptr || ChestSpawnData->IsRVChest) {
        if (StarChestDataIndex) {
            StarChestDataIndex->ApplyChange(1);
        }
    }
}

// Countable rewards are added to what the player has. For a timed reward the amount replaces the
// value of the duration variable, and the booster is then triggered.
void StarChest::Grant(const ChestReward& reward) {
    const int32_t amount = reward.Amount;
    switch (reward.Type) {
    case ChestRewardType::Magnet:
        if (HintCount) {
            HintCount->Add(amount, false);
        }
        break;
    case ChestRewardType::Shuffle:
        if (ShuffleCount) {
            ShuffleCount->Add(amount, false);
        }
        break;
    case ChestRewardType::Undo:
        if (UndoCount) {
            UndoCount->Add(amount, false);
        }
        break;
    case ChestRewardType::Coin:
        if (CoinsCount) {
            CoinsCount->Add(ChestSpawnData ? ChestSpawnData->CoinPlacement : StarChestSpawnData::LevelCompletePlacement,
                            amount, false);
        }
        break;
    case ChestRewardType::InfiniteLives:
        if (InfiniteLivesDuration) {
            // OnPurchase takes no arguments, so the amount is put in the duration variable before
            // the call. The other two timed rewards keep the same order.
            InfiniteLivesDuration->SetValue(amount);
        }
        if (InfiniteLivesBooster) {
            InfiniteLivesBooster->OnPurchase();
        }
        break;
    case ChestRewardType::PiggyBoost:
        if (PiggyBoosterPercentage) {
            // The percentage is fixed; the reward's Amount sets only the duration.
            PiggyBoosterPercentage->SetValue(20);
        }
        if (PiggyBoosterDuration) {
            PiggyBoosterDuration->SetValue(amount);
        }
        if (PiggyBooster) {
            PiggyBooster->OnPurchase();
        }
        break;
    case ChestRewardType::DoubleTiles:
        if (DoubleTilesDuration) {
            DoubleTilesDuration->SetValue(amount);
        }
        if (DoubleTilesBooster) {
            DoubleTilesBooster->OnPurchase();
        }
        break;
    }
}

void StarChest::ContinueButtonPressed() {
    ShowReward();
}

// Called from the two ending branches of ShowReward, before ResetPlacement, because the first
// argument is the record's CoinPlacement. The rest are pairs such as "Coin:50". The whole list is
// sent, including a zone chest's last entry, which is not granted here.
void StarChest::ReportCollected() {
    if (!Analytics) {
        return;
    }
    std::vector<std::string> args{ChestSpawnData ? ChestSpawnData->CoinPlacement : "Chest_LevelComplete"};
    for (const ChestReward& reward : currentStarChestData.ChestRewards->ChestPowerUpRewardsList) {
        args.push_back(std::string(ChestRewardTypeName(reward.Type)) + ":" + std::to_string(reward.Amount));
    }
    Analytics->Log("LogChestCollected", std::move(args));
}

// One call per tap. A track chest with two rewards shows a card on taps one and two, and closes on
// tap three. A zone chest with three entries also shows two cards, then closes on tap three with
// the pack's entry still uncounted.
void StarChest::ShowReward() {
    // Set on both ending branches, so further taps while the view closes neither report nor close
    // again.
    if (isAllRewardCollected) {
        return;
    }
    // The one remaining entry is the tile pack, which gets no card. The close reason is set before
    // CloseView so that it is in place when the view closes.
    if (rewardCount == 1 && IsZoneChest()) {
        isAllRewardCollected = true;
        if (StarChestAnimator) {
            StarChestAnimator->Play("A-Chest-Click");
        }
        if (StarChestState) {
            StarChestState->ViewSourceReasonClose = UICloseReasons::TilePackUnlockView;
        }
        ReportCollected();
        if (ChestSpawnData) {
            ChestSpawnData->ResetPlacement();
        }
        if (StarChestState) {
            StarChestState->CloseView();
        }
        return;
    }
    if (rewardCount == 1 && TapToContinueButtonText) {
        TapToContinueButtonText->SetText("Tap To Continue");
    }
    // All cards have been shown, or the chest was empty from the start, in which case the first
    // tap lands here.
    if (rewardCount <= 0) {
        isAllRewardCollected = true;
        ReportCollected();
        if (ChestSpawnData) {
            ChestSpawnData->ResetPlacement();
        }
        LoseItButtonPressed();
        return;
    }
    rewardCount -= 1;
    if (RewardsCountCardText) {
        RewardsCountCardText->SetText(std::to_string(rewardCount));
    }
    // The first tap opens the lid, and its card waits 0.6 seconds; later cards have no delay.
    // rewardIndex is still 0 here because ShowRewardCard raises it only after its wait.
    if (rewardIndex == 0) {
        if (TapToContinueButtonText) {
            TapToContinueButtonText->SetText("Tap To Open");
        }
        soundIndex = 0;
        if (ChestSounds) {
            ChestSounds->PlaySound();
        }
        if (VibrationToggle && VibrationToggle->GetValue()) {
            QM::Sounds::HapticsSystem::PlayLightHaptic();
        }
        rewardCardShowDelay = 0.6f;
        if (StarChestAnimator) {
            StarChestAnimator->Play("A-Chest-Open");
        }
    } else {
        if (StarChestAnimator) {
            StarChestAnimator->Play("A-Chest-Click");
        }
        rewardCardShowDelay = 0.0f;
    }
    CheckAndUpdateRewards();
}

void StarChest::CheckAndUpdateRewards() {
    const auto& list = currentStarChestData.ChestRewards->ChestPowerUpRewardsList;
    // rewardCount starts at the list's size, so taps alone stay in range; the test guards the list
    // access below.
    if (rewardIndex < 0 || static_cast<size_t>(rewardIndex) >= list.size()) {
        return;
    }
    const ChestReward& reward = list[static_cast<size_t>(rewardIndex)];
    Engine::SpriteId icon = Engine::NoSprite;
    if (RewardIcons) {
        switch (reward.Type) {
        case ChestRewardType::Magnet:
            icon = RewardIcons->MagnetIcon;
            soundIndex = 1;
            break;
        case ChestRewardType::Shuffle:
            icon = RewardIcons->ShuffleIcon;
            soundIndex = 2;
            break;
        case ChestRewardType::Undo:
            icon = RewardIcons->UndoIcon;
            soundIndex = 3;
            break;
        case ChestRewardType::InfiniteLives:
            icon = RewardIcons->InfiniteLives;
            break;
        case ChestRewardType::PiggyBoost:
            icon = RewardIcons->PiggyBoost;
            break;
        case ChestRewardType::DoubleTiles:
            icon = RewardIcons->DoubleTilesBoost;
            break;
        default:
            icon = RewardIcons->CoinIcon;
            break;
        }
    } else if (reward.Type == ChestRewardType::Magnet || reward.Type == ChestRewardType::Shuffle ||
               reward.Type == ChestRewardType::Undo) {
        // Gives the same numbers as the switch above, so the sound does not depend on the icons:
        // Magnet is 0 and gives 1, Undo is 2 and gives 3.
        soundIndex = static_cast<int>(reward.Type) + 1;
    }
    StartRoutine(ShowRewardCard(rewardCardShowDelay, icon, AmountText(reward)));
}

// The text is taken by value because the coroutine goes on after its caller has returned, when a
// reference to the caller's temporary string would dangle.
Engine::Routine StarChest::ShowRewardCard(float delay, Engine::SpriteId icon, std::string text) {
    // Taps are blocked until rewardIndex has moved on; a tap during the wait would lower
    // rewardCount and start the same card again.
    if (TapToContinueButton) {
        TapToContinueButton->SetInteractable(false);
    }
    StarChestRewardCard* card = static_cast<size_t>(rewardIndex) < StarChestRewardCards.size()
                                    ? StarChestRewardCards[static_cast<size_t>(rewardIndex)]
                                    : nullptr;
    // The card is filled while the wait is still ahead and switched on after it. With too few
    // cards the reveal still advances, so the chest can be finished.
    if (card) {
        card->SetRewardCardInfo(icon, text);
    } else {
        Engine::Log::Warning("[WARN][CHEST] No card for reward " + std::to_string(rewardIndex) + "; shown nowhere");
    }
    co_await Engine::WaitSeconds(delay);
    if (ChestSounds) {
        ChestSounds->PlayRewardCardSound(soundIndex);
    }
    if (VibrationToggle && VibrationToggle->GetValue()) {
        QM::Sounds::HapticsSystem::PlayLightHaptic();
    }
    if (card) {
        card->GetObject()->SetActive(true);
    }
    rewardIndex += 1;
    if (TapToContinueButton) {
        TapToContinueButton->SetInteractable(true);
    }
}

// Reached from the button, from the back key and from ShowReward after the last card. Leaving
// early costs no rewards, since they were granted on opening.
void StarChest::LoseItButtonPressed() {
    // The step advance of a star-track chest was saved with its rewards when the chest opened.
    if (ChestSpawnData && ChestSpawnData->CloseReason == UICloseReasons::DailyLogin) {
        if (StarChestState) {
            StarChestState->CloseView(UICloseReasons::DailyLogin);
        }
        return;
    }
    if (StarChestState) {
        StarChestState->CloseView();
    }
}

void StarChest::CheckForCloseView() {
    if (LoseItButton && LoseItButton->Enabled() && LoseItButton->Interactable()) {
        // Turned off before closing, so a second back press during the close does nothing.
        LoseItButton->SetInteractable(false);
        LoseItButtonPressed();
    }
}

Engine::Routine StarChestState::Init(Keel::StateMachine::IState* listener) {
    // The base Init is awaited before ViewObject is read, and the old handle is cleared so that a
    // view without a chest does not keep the previous one.
    co_await UIViewState::Init(listener);
    chest_.Reset();
    if (Engine::Object* o = ViewObject()) {
        if (StarChest* chest = o->GetComponentInChildren<StarChest>(true)) {
            chest_ = chest->GetHandle();
        }
    }
}

StarChest* StarChestState::Chest() const {
    // The cast is valid because Init fills the handle only from a StarChest.
    return static_cast<StarChest*>(chest_.Get());
}

void StarChestState::CheckForCloseView() {
    if (StarChest* chest = Chest()) {
        chest->CheckForCloseView();
    }
}

Engine::Routine StarChestPanelAnimation::Hide(bool shouldDestroy) {
    if (StarChestState) {
        StarChestState->ViewSourceReasonClose = TileCollectionHub && TileCollectionHub->HasUnlockAblePack()
                                                    ? UICloseReasons::TilePackUnlockView
                                                    : UICloseReasons::Home;
    }
    // This branch destroys the panel whatever shouldDestroy says. The wait matches the 0.2 second
    // fade, so the panel is gone from sight before it is destroyed.
    if (SpawnData && SpawnData->Category == ChestCategory::TilePack) {
        if (Engine::Runtime* rt = GetRuntime(); rt && CanvasGroup) {
            Engine::Tweens::Fade(Engine::TweenSystem::Of(*rt), CanvasGroup, 0.0f, 0.2f);
        }
        co_await Engine::WaitSeconds(0.2);
        // Any category other than TilePack makes IsZoneChest false; this has to follow the test
        // above, which needs the old value.
        SpawnData->Category = ChestCategory::Jigsaw;
        GetObject()->Destroy();
        co_return;
    }
    co_await UiPanelInAndOut::Hide(shouldDestroy);
}

} // namespace QM::Chest
