#pragma once

#include "core/Asset.h"
#include "core/inventory/IAPReward.h"
#include "core/inventory/Inventory.h"
#include "engine/Log.h"

#include <string>

namespace QM::Monetization {

// Grants rewards to the player's counters. This default pays the coin and power-up kinds; the shop's handler
// takes its place with the timed boosters.
class RewardHandler : public Keel::Asset {
public:
    IAPRewardType* CoinsReward = nullptr;
    IAPRewardType* MagnetReward = nullptr;
    IAPRewardType* ShuffleReward = nullptr;
    IAPRewardType* UndoReward = nullptr;
    Inventory::Coin* Coins = nullptr;
    Inventory::DBPowerUp* Magnet = nullptr;
    Inventory::DBPowerUp* Shuffle = nullptr;
    Inventory::DBPowerUp* Undo = nullptr;

    // Coins from a feature's reward (the daily login).
    virtual void AddCoins(int32_t amount, const std::string& placement) {
        if (Coins && amount > 0) {
            Coins->Add(placement, amount, true);
        }
    }

    // A live-event step's reward.
    virtual void GiveLiveOpsRewards(const IAPReward& reward, const std::string& placement) {
        if (reward.Amount <= 0 || !reward.RewardType) {
            return;
        }
        if (reward.RewardType == CoinsReward && Coins) {
            Coins->Add(placement, reward.Amount, true);
        } else if (reward.RewardType == MagnetReward && Magnet) {
            Magnet->Add(reward.Amount, false);
        } else if (reward.RewardType == ShuffleReward && Shuffle) {
            Shuffle->Add(reward.Amount, false);
        } else if (reward.RewardType == UndoReward && Undo) {
            Undo->Add(reward.Amount, false);
        } else {
            Engine::Log::Error("[ERR][REWARDS] No stock for the reward of " + placement + "; nothing granted");
        }
    }
};

} // namespace QM::Monetization
