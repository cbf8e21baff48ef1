#pragma once

#include "monetization/placement/FullScreenPlacement.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Keel::Variables {
class Bool;
class DBInt;
class Int;
} // namespace Keel::Variables
namespace QM::LiveOps {
class MicroBattlePassConfig;
}
namespace QM::Meta {
class WorldMapData;
}
namespace QM::Monetization {
class PiggyBankData;
}
namespace QM::UI {
class LimitedOfferTimeInt;
class StackIAPData;
} // namespace QM::UI

namespace QM::Application {

// The daily-challenge invitation: offered at a few level milestones and then every fifth level beyond 60, at most
// once a day and never on the first look of a day.
class DailyChallengeFullScreenPlacement : public FullScreenPlacement {
public:
    static constexpr int32_t LevelTriggers[] = {30, 50, 70};

    Keel::Variables::DBInt* GameLevel = nullptr;
    Keel::Variables::DBInt* LastCurrentDate = nullptr;
    Meta::WorldMapData* WorldMapData = nullptr;

    bool IsValid(FullScreenPlacementSource source) override;
    bool WasDailyChallengeFSPShownToday();
    bool IsValidGameLevel();
    // Logs the levels from 1 to 200 on which the invitation may appear.
    void TestValidGameLevel() const;
    static bool IsTriggerLevel(int32_t wonLevel);
};

// The extra tray slot offered in a daily challenge.
class ExtraSlotDailyChallengeFullScreenPlacement : public FullScreenPlacement {
public:
    Keel::Variables::Bool* PremiumUser = nullptr;
    Keel::Variables::Bool* isDailyChallengeTimerExpired = nullptr;
    Keel::Variables::DBBool* ExtraSlotUnlockedUsingRV = nullptr;
    Keel::Variables::DBBool* ExtraSlotUnlockedUsingIAP = nullptr;

    bool IsValid(FullScreenPlacementSource source) override;
    void Show() override;
};

// The extra tray slot offered after a lost level: on the first, third, fifth ... retry of the same level.
class ExtraSlotFullScreenPlacement : public FullScreenPlacement {
public:
    Keel::Variables::Bool* PremiumUser = nullptr;
    Keel::Variables::Bool* SlotUnlockedUsingIAP = nullptr;

    bool CanShow(int32_t level, UICloseReasons reason, FullScreenPlacementSource source) override;
    void Show() override;

private:
    int32_t _level = 0;
    int32_t _retryCount = 0;
};

// The limited-time offer, or the pack ladder once the offer is over, bought or held back by the battle pass.
class OfferFullScreenPlacement : public FullScreenPlacement {
public:
    // Index 0 the limited-time offer popup, 1 to 3 the pack-ladder popups.
    std::vector<UIViewState*> AllOfferStates;
    UI::LimitedOfferTimeInt* LimitedOfferTime = nullptr;
    Keel::Variables::DBBool* LimitedOfferPurchased = nullptr;
    LiveOps::MicroBattlePassConfig* MicroBattlePassConfig = nullptr;
    UI::StackIAPData* StackIAPData = nullptr;

    void Configure(const nlohmann::json& fields) override;
    void Wire(const AssetFinder& find) override;
    bool IsValid(FullScreenPlacementSource source) override;
    UIViewState* ViewState() override;

protected:
    bool HasSomethingToShow() const override;

private:
    std::vector<std::string> offerStateNames_;
    int32_t _index = 0;
};

// The piggy bank, offered once it is full.
class PiggyFullScreenPlacement : public FullScreenPlacement {
public:
    Monetization::PiggyBankData* PiggyBankData = nullptr;

    bool IsValid(FullScreenPlacementSource source) override;

protected:
    // The piggy bank says whether it is full once it keeps its coins.
    virtual bool IsPiggyBankFull() const { return false; }
};

// The follow-up of the power-up refill popup; a full piggy bank is offered in its place once per run.
class RefillPowerupFullScreenPlacement : public FullScreenPlacement {
public:
    Monetization::PiggyBankData* PiggyBankData = nullptr;
    UIViewState* PiggyViewState = nullptr;
    Keel::Variables::Bool* FirebasePremiumUser = nullptr;

    void Configure(const nlohmann::json& fields) override;
    void Wire(const AssetFinder& find) override;
    bool IsValid(FullScreenPlacementSource source) override;
    UIViewState* ViewState() override;

protected:
    bool HasSomethingToShow() const override;
    virtual bool IsPiggyBankFull() const { return false; }

private:
    std::string piggyStateName_;
    bool _showPiggy = false;
    bool _piggyShown = false;
};

// The remove-ads popup, or its discounted form from a given level on.
class RemoveAdsFullScreenPlacement : public FullScreenPlacement {
public:
    int32_t LevelToShowDiscountedAd = 0;
    Keel::Variables::Bool* RemoveAds = nullptr;
    Keel::Variables::Bool* NoAdsBoosterActive = nullptr;
    Keel::Variables::Int* GameLevel = nullptr;
    UIViewState* DiscountedRemoveAdState = nullptr;
    Keel::Variables::Int* DisableRemoveAdsInApp = nullptr;

    void Configure(const nlohmann::json& fields) override;
    void Wire(const AssetFinder& find) override;
    bool IsValid(FullScreenPlacementSource source) override;
    UIViewState* ViewState() override;

protected:
    bool HasSomethingToShow() const override;

private:
    std::string discountedStateName_;
};

} // namespace QM::Application
