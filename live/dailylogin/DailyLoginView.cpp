/*
 * Runs the daily-login popup from opening to claim. Show waits briefly and calls ShowDay, which
 * fills the strip, draws today's reward into RewardValue and arms the claim through _rewardSet.
 * The plain button claims at once, while the video button claims in AdHidden after a watched ad;
 * both end in GiveReward and then AfterClaim, which advances the streak and closes the view.
 * RewardValue carries the reward between these steps: a positive value is a coin amount, a
 * negative one a chest type.
 */
#include "live/dailylogin/DailyLoginView.h"

#include "contracts/RewardHandler.h"
#include "core/helpers/DateTimeExtensions.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "live/dailylogin/DailyLogin.h"
#include "live/liveops/LiveOpsAssets.h"
#include "meta/starchest/StarChestSpawnData.h"

namespace QM::Meta {
namespace {

Engine::TweenSystem& TweensOf(const Engine::Component& c) {
    return Engine::TweenSystem::Of(*c.GetRuntime());
}

void SetText(Engine::Text* text, const std::string& value) {
    if (text && text->GetText() != value) {
        text->SetText(value);
    }
}

// Day 365 stays 365, 366 becomes 365 % 365 + 1 = 1 and 730 becomes 365. Zero and negative days
// pass through unchanged, and SetDay relies on that to leave a cell blank.
int ShownDay(int day) {
    // Days above a year wrap into 1..365.
    return day > 365 ? (day - 1) % 365 + 1 : day;
}

} // namespace

void DayView::SetDay(int day, bool showTick) {
    // Everything is blanked first, so a reused cell keeps nothing from its previous day when the
    // early return is taken. On day 1 the two cells before today get -1 and 0 and stay empty.
    SetText(dayText, "");
    SetText(dayNumberText, "");
    if (tickImage) {
        tickImage->SetActive(false);
    }
    day = ShownDay(day);
    if (day <= 0) {
        return;
    }
    SetText(dayText, "Day");
    SetText(dayNumberText, std::to_string(day));
    if (tickImage) {
        tickImage->SetActive(showTick);
    }
}

void ChestView::SetChest(int type) {
    // The clamp keeps m_chestType - 1 inside the three-element sprite arrays here and in
    // SetChestAsOpened.
    m_chestType = std::clamp(type, 1, 3);
    // Starts at zero size because ShowDay later grows the chest to 0.3 once the panel has finished
    // opening.
    GetObject()->SetLocalScale({0.0f, 0.0f, 1.0f});
    if (tickImage) {
        tickImage->SetActive(false);
    }
    if (particles) {
        particles->SetActive(m_chestType == 3);
    }
    if (chestImage) {
        chestImage->SetSprite(closed[static_cast<size_t>(m_chestType - 1)]);
    }
}

// Call after SetChest, which picks the chest type, puts the closed picture back and hides the
// tick.
void ChestView::SetChestAsOpened() {
    if (chestImage) {
        chestImage->SetSprite(open[static_cast<size_t>(m_chestType - 1)]);
    }
    if (tickImage) {
        tickImage->SetActive(true);
    }
}

// The static local is shared by all instances of the view and lasts until the process ends, unlike
// _claimedHere, which belongs to one instance.
bool& DailyLoginView::RewardClaimed() {
    static bool claimed = false;
    return claimed;
}

// Picks the group of three that d falls into: day 30 still gives 5, 15, 30, while day 31 gives 45,
// 60, 75.
std::array<int, 3> DailyLoginView::MilestoneDays(int d) {
    if (d <= 30) {
        return {5, 15, 30};
    }
    if (d <= 75) {
        return {45, 60, 75};
    }
    if (d <= 120) {
        return {90, 105, 120};
    }
    if (d <= 165) {
        return {135, 150, 165};
    }
    return {180, 195, 210};
}

void DailyLoginView::Awake() {
    if (LoginSystem) {
        LoginSystem->Init();
    }
    if (coinRewardText) {
        coinRewardText->GetObject()->SetActive(false);
    }
}

void DailyLoginView::OnEnable() {
    if (State) {
        State->ClaimReward = [this] { OnClaimRewardBtn(); };
    }
    // An id below zero means not registered, so enabling twice does not add a second handler that
    // would fire on the same click.
    if (claimRewardButton && claimId_ < 0) {
        claimId_ = claimRewardButton->AddOnClick([this] { OnClaimRewardBtn(); });
    }
    if (doubleRewardButton && doubleId_ < 0) {
        doubleId_ = doubleRewardButton->AddOnClick([this] { OnRewardVideoButtonTapped(); });
    }
}

void DailyLoginView::OnDisable() {
    if (claimRewardButton && claimId_ >= 0) {
        claimRewardButton->RemoveOnClick(claimId_);
    }
    if (doubleRewardButton && doubleId_ >= 0) {
        doubleRewardButton->RemoveOnClick(doubleId_);
    }
    // Back to -1 so that the next OnEnable registers the handlers again.
    claimId_ = doubleId_ = -1;
}

Engine::Routine DailyLoginView::Show(bool isResumed) {
    GetObject()->SetActive(true);
    // A resumed popup closes straight away without reaching ShowDay, so it offers no reward.
    if (isResumed) {
        Close();
        co_return;
    }
    if (dailyRewardPanel) {
        // Zero scale hides the panel during the wait; the tween in ShowDay then opens it.
        dailyRewardPanel->SetLocalScale({0.0f, 0.0f, 1.0f});
    }
    co_await Engine::WaitSeconds(0.25);
    ShowDay(LoginSystem ? LoginSystem->StreakDayCount() : 1);
}

void DailyLoginView::ShowDay(int day) {
    const int d = ShownDay(day);
    // The strip gets the unwrapped day because SetDay wraps each neighbour itself: on day 365 the
    // next cell receives 366 and shows 1.
    if (strip[0])
        strip[0]->SetDay(day - 2, day >= 3);
    if (strip[1])
        strip[1]->SetDay(day - 1, day >= 2);
    if (strip[2])
        strip[2]->SetDay(day + 1, false);
    if (strip[3])
        strip[3]->SetDay(day + 2, false);
    SetText(currentDayText, std::to_string(d));
    SetText(dayLabelTxt, "DAY");
    if (dailyRewardPanel && GetRuntime()) {
        dailyRewardPanel->SetActive(true);
        auto& tweens = TweensOf(*this);
        // The chests grow in the completion callback, 0.75 seconds later, by which time the loop
        // at the end of this method has set their type and zero scale.
        Engine::Tweens::Scale(tweens, dailyRewardPanel, 0.77f, 0.75f).SetEase(Engine::Ease::OutBack).OnComplete([this] {
            auto& t = TweensOf(*this);
            if (currentDayRect) {
                Engine::Tweens::PunchScale(t, currentDayRect, {0.5f, 0.5f, 0.0f}, 0.5f);
            }
            for (ChestView* c : chests) {
                if (c) {
                    Engine::Tweens::Scale(t, c->GetObject(), 0.3f, 0.5f).SetEase(Engine::Ease::OutBack);
                }
            }
        });
    }
    // Today's reward: coins, or a chest on chest days.
    RewardValue = CoinRewards[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(CoinRewards.size())))];
    // Uses the wrapped day, so day 370 counts as day 5 and brings a chest again.
    mCanShowChest = IsChestDay(d);
    if (coinRewardText) {
        coinRewardText->GetObject()->SetActive(!mCanShowChest);
    }
    if (mCanShowChest) {
        const int type = d == 5 ? 1 : d == 15 ? 2 : 3;
        // The sign marks a chest and replaces the coin amount drawn above. Day 15 gives type 2,
        // stored as -2, which GiveReward turns into a Rare chest.
        RewardValue = -type;
        if (rewardImage) {
            rewardImage->SetSprite(chestSprites[static_cast<size_t>(type - 1)]);
        }
        if (doubleRewardObject) {
            doubleRewardObject->SetActive(false);
        }
    } else {
        SetText(coinRewardText, std::to_string(RewardValue));
        if (rewardImage) {
            rewardImage->SetSprite(coinSprite);
        }
        if (doubleRewardObject) {
            doubleRewardObject->SetActive(true);
        }
    }
    // From here on a claim is accepted; a tap during the opening wait is ignored because
    // RewardValue is not chosen yet.
    _rewardSet = true;
    // Milestones of the current stretch.
    const auto milestones = MilestoneDays(d);
    // Up to day 30 the three chests rise from type 1 to 3; in later stretches all are type 3.
    const int types[3] = {d > 30 ? 3 : 1, d > 30 ? 3 : 2, 3};
    const int opened = LoginSystem ? LoginSystem->OpenedChests() : 0;
    for (size_t i = 0; i < 3; ++i) {
        SetText(dayTexts[i], "DAY " + std::to_string(milestones[i]));
        if (chests[i]) {
            chests[i]->SetChest(types[i]);
            // OpenedChests counts from the left: with 2, the first two milestones show open and
            // the third closed.
            if (static_cast<int>(i) < opened) {
                chests[i]->SetChestAsOpened();
            }
        }
    }
}

void DailyLoginView::OnClaimRewardBtn() {
    // One claim per show and per run, plain or doubled.
    if (!_rewardSet || RewardClaimed() || _claimedHere) {
        return;
    }
    // Both flags are set before the reward is given, so a repeated call arriving meanwhile returns
    // early.
    RewardClaimed() = true;
    _claimedHere = true;
    GiveReward(1);
    AfterClaim();
}

void DailyLoginView::OnRewardVideoButtonTapped() {
    // Chest days are refused because RewardValue is negative then and cannot be doubled as coins.
    if (!RewardedAd || mCanShowChest || _claimedHere) {
        return;
    }
    Keel::Ads::AdReward ad;
    ad.AdPlacement = DOUBLE_REWARD_PLACEMENT;
    ad.RewardName = "coin";
    ad.RewardType = "coin";
    // Must match what GiveReward(2) pays: a reward of 25 is announced and paid as 50.
    ad.RewardAmount = 2 * RewardValue;
    if (!RewardedAd->Show(ad, this)) {
        Engine::Log::Info("[INFO][ADS] The daily-login video is not available");
    }
}

void DailyLoginView::AdHidden(Keel::Ads::FullScreenAd*, bool watched, const std::string& placement) {
    // Passing this to Show makes the view the ad's listener; a skipped video or another placement
    // pays nothing and leaves the plain claim open.
    if (watched && placement == DOUBLE_REWARD_PLACEMENT) {
        OnClaimDoubleRewardBtn(true);
    }
}

void DailyLoginView::OnClaimDoubleRewardBtn(bool isWatched) {
    if (!isWatched || !_rewardSet || _claimedHere) {
        return;
    }
    _claimedHere = true;
    RewardClaimed() = true;
    GiveReward(2);
    AfterClaim();
}

void DailyLoginView::GiveReward(int multiplier) {
    // Chests ignore the multiplier and return before the coin code, which would otherwise add a
    // negative amount.
    if (RewardValue < 0) {
        if (ShowStarChestEvent) {
            const auto type = RewardValue == -1   ? QM::Chest::ChestType::Common
                              : RewardValue == -2 ? QM::Chest::ChestType::Rare
                                                  : QM::Chest::ChestType::Epic;
            ShowStarChestEvent->Raise(QM::Chest::StarChestSpawnData(
                false, type, "Chest_DailyLoginView", UICloseReasons::DailyLogin, QM::Chest::ChestCategory::DailyLogin));
        }
        return;
    }
    if (RewardHandler) {
        RewardHandler->AddCoins(multiplier * RewardValue, "DailyLogin");
    }
    if (Sounds) {
        Sounds->PlayClip(Sounds->RewardCollect);
    }
}

void DailyLoginView::AfterClaim() {
    if (LoginSystem) {
        LoginSystem->SetStreakDayCount(LoginSystem->StreakDayCount() + 1);
        if (mCanShowChest) {
            const int opened = LoginSystem->OpenedChests() + 1;
            // The count runs 0, 1, 2 and returns to 0 with the third chest, so the next stretch
            // starts with all its chests closed.
            LoginSystem->SetOpenedChests(opened > 2 ? 0 : opened);
        }
        if (LoginSystem->DailyLoginLastSavedDay) {
            // Despite its name, the variable receives a time in seconds, not a day number.
            LoginSystem->DailyLoginLastSavedDay->SetValue(
                static_cast<int32_t>(ExtensionMethods::DateTimeExtensions::DeviceNow().seconds));
        }
    }
    Close();
}

void DailyLoginView::Close() {
    if (dailyRewardPanel && GetRuntime()) {
        Engine::Object* panel = dailyRewardPanel;
        Engine::Tweens::Scale(TweensOf(*this), panel, 0.0f, 0.25f).SetEase(Engine::Ease::InBack);
    }
    if (State) {
        State->CloseView(UICloseReasons::DailyLogin);
    }
}

Engine::Routine DailyLoginView::Hide(bool shouldDestroy) {
    // The wait equals the 0.25 second shrink started in Close, which would be cut off if the
    // object went away sooner.
    co_await Engine::WaitSeconds(0.25);
    if (shouldDestroy) {
        GetObject()->Destroy();
    } else {
        GetObject()->SetActive(false);
    }
}

} // namespace QM::Meta
