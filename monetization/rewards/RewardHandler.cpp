/*
 * Turns reward lines into changes of stocks, flags and timed boosters. GiveReward is the centre:
 * it compares the line's kind pointer with the wired kinds and calls the matching setter or
 * StartTimed. The public grant methods wrap it, storing the placement first because AddCoins
 * passes it on, and then either raise the save event (purchases) or log the item (live ops and
 * battle pass). Targets that are not wired are skipped without an error.
 */
#include "monetization/rewards/RewardHandler.h"

#include "analytics/AnalyticsSystem.h"
#include "core/variables/ChangeGroup.h"
#include "monetization/rewards/TimedBonus.h"
#include "monetization/store/IAPItem.h"

namespace QM::Monetization {

const char* ToString(AnalyticsRewardType type) {
    switch (type) {
    case AnalyticsRewardType::Jigsaw:
        return "Jigsaw";
    case AnalyticsRewardType::Magnet:
        return "Magnet";
    case AnalyticsRewardType::Shuffle:
        return "Shuffle";
    case AnalyticsRewardType::Undo:
        return "Undo";
    case AnalyticsRewardType::Coin:
        return "Coin";
    }
    return "Shuffle";
}

void RewardHandlerImpl::GiveReward(const IAPReward& reward) {
    const IAPRewardType* kind = reward.RewardType;
    // Kinds that are not wired are null as well, so a line without a kind would match each of them
    // and set off their grants.
    if (!kind) {
        return;
    }
    Keel::Variables::ChangeGroup group;
    // Independent tests, in this order: a kind wired twice is granted twice.
    if (kind == CoinsReward) {
        AddCoins(reward.Amount);
    }
    if (kind == MagnetReward) {
        AddMagnets(reward.Amount);
    }
    if (kind == UndoReward) {
        AddUndos(reward.Amount);
    }
    if (kind == ShuffleReward) {
        AddShuffles(reward.Amount);
    }
    if (kind == RemoveAdsIAP) {
        SetRemoveAds(true);
    }
    if (kind == PremiumSlotIAP) {
        SetPremiumSlot(true);
    }
    if (kind == DoublePiggyBonus) {
        StartTimed(PiggyBoosterDuration, PiggyBooster, reward.Amount);
    }
    if (kind == InfiniteLivesBonus) {
        StartTimed(InfiniteLivesBoosterDuration, InfiniteLivesBooster, reward.Amount);
    }
    if (kind == DoubleTiles) {
        StartTimed(DoubleTilesBoosterDuration, DoubleTilesTimedBonus, reward.Amount);
    }
}

// The amount of a timed reward is its length in seconds. It is stored first because OnPurchase
// reads the length from BonusDuration, which is pointed at this variable if the booster has none
// yet.
void RewardHandlerImpl::StartTimed(Keel::Variables::Int* duration, TimedBonus* booster, int32_t seconds) {
    if (duration) {
        duration->SetValue(seconds);
    }
    if (booster) {
        if (!booster->BonusDuration) {
            booster->BonusDuration = duration;
        }
        booster->OnPurchase();
    }
}

void RewardHandlerImpl::GiveIAPRewards(const Keel::Store::IAPItem& item) {
    {
        // The group ends with this block, so the save event below is raised only after all the
        // lines are applied and the group is closed.
        Keel::Variables::ChangeGroup group;
        _placement = "InApp_Purchase";
        for (const IAPReward& reward : item.Rewards) {
            GiveReward(reward);
        }
    }
    if (TriggerSaveState) {
        TriggerSaveState->Invoke();
    }
}

// Grants again only what can be set twice without gain: the remove-ads and premium-slot flags. A
// bundle of 500 coins and remove-ads sets the flag and adds no coins. The stored placement stays
// as it was, since no coins are added.
void RewardHandlerImpl::GiveDuplicateIAPRewards(const Keel::Store::IAPItem& item) {
    {
        Keel::Variables::ChangeGroup group;
        for (const IAPReward& reward : item.Rewards) {
            GiveRewardDuplicate(reward);
        }
    }
    if (TriggerSaveState) {
        TriggerSaveState->Invoke();
    }
}

void RewardHandlerImpl::GiveRewardDuplicate(const IAPReward& reward) {
    if (!reward.RewardType) {
        return;
    }
    if (reward.RewardType == RemoveAdsIAP) {
        SetRemoveAds(true);
    }
    if (reward.RewardType == PremiumSlotIAP) {
        SetPremiumSlot(true);
    }
}

void RewardHandlerImpl::LogItem(const char* placement, const IAPReward& reward) {
    _analyticsRewardType = GetAnalyticReward(reward);
    if (Analytics) {
        Analytics->Log("LogSingleItemCollected",
                       {placement, ToString(_analyticsRewardType), std::to_string(reward.Amount)});
    }
}

// Unlike the purchase grants, this does not raise TriggerSaveState. The given placement goes to
// the coin stock, while the log line carries the fixed "live_ops_reward".
void RewardHandlerImpl::GiveLiveOpsRewards(const IAPReward& reward, const std::string& placement) {
    _placement = placement;
    GiveReward(reward);
    LogItem("live_ops_reward", reward);
}

void RewardHandlerImpl::GiveInventoryMicroBattlePassReward(const IAPReward& reward) {
    _placement = "micro_battlepass_reward";
    GiveReward(reward);
    LogItem("micro_battlepass_reward", reward);
}

// Only coins, magnets and undos have their own answer; other kinds, such as remove-ads or a timed
// booster, are reported as Shuffle. The null tests keep a line without a kind from matching a kind
// that is not wired.
AnalyticsRewardType RewardHandlerImpl::GetAnalyticReward(const IAPReward& reward) const {
    const IAPRewardType* kind = reward.RewardType;
    if (kind && kind == CoinsReward) {
        return AnalyticsRewardType::Coin;
    }
    if (kind && kind == MagnetReward) {
        return AnalyticsRewardType::Magnet;
    }
    if (kind && kind == UndoReward) {
        return AnalyticsRewardType::Undo;
    }
    return AnalyticsRewardType::Shuffle;
}

void RewardHandlerImpl::AddCoins(int32_t amount) {
    if (Coins) {
        Coins->Add(_placement, amount, true);
    }
}

void RewardHandlerImpl::AddMagnets(int32_t amount) {
    if (Magnet) {
        Magnet->Add(amount, true);
    }
}

void RewardHandlerImpl::AddUndos(int32_t amount) {
    if (Undo) {
        Undo->Add(amount, true);
    }
}

void RewardHandlerImpl::AddShuffles(int32_t amount) {
    if (Shuffle) {
        Shuffle->Add(amount, true);
    }
}

void RewardHandlerImpl::SetRemoveAds(bool state) {
    if (RemoveAds) {
        RemoveAds->SetValue(state);
    }
}

void RewardHandlerImpl::SetPremiumSlot(bool state) {
    if (PremiumSlot) {
        PremiumSlot->SetValue(state);
    }
}

void RewardHandlerImpl::AddPiggyCoins(int32_t amount) {
    if (PiggyCoins) {
        PiggyCoins->ApplyChange(amount);
    }
}

void RewardHandlerImpl::AddLives(int32_t amount) {
    if (LivesCount) {
        LivesCount->ApplyChange(amount);
    }
}

void RewardHandlerImpl::SetUserLevel(int32_t level) {
    if (GameLevel) {
        GameLevel->SetValue(level);
    }
}

} // namespace QM::Monetization
