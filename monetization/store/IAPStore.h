#pragma once

#include "contracts/IAPSource.h"
#include "core/Asset.h"
#include "core/variables/DBVariables.h"
#include "monetization/store/IAPItem.h"
#include "monetization/store/IAPRecordBook.h"
#include "platform/store/PlatformStore.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace QM::Analytics {
class AnalyticsSystem;
}
namespace QM::GamePlay {
class DynamicDifficultyInt;
}
namespace QM::Monetization {
class RewardHandlerImpl;
}

namespace Keel::Store {

// The purchase layer over the platform store: the catalogue, one purchase at a time for one listener, the saved
// purchase records, the grants and the price texts. A delivered purchase, its record, its grant and its claimed
// status reach the save in one change, and the platform hears "complete" only after it, so a kill at any moment
// grants a purchase exactly once: before the change the platform delivers it again, after it the transaction is
// known as claimed and only its permanent flags are restored.
class IAPStore : public Keel::Asset, public Platform::Store::IStoreListener {
public:
    std::vector<std::unique_ptr<IAPItem>> IAPItems;
    Keel::Store::IAPRecordBook* IAPRecordBook = nullptr;
    // The saved premium flag, and its run-time mirror for the user properties.
    Keel::Variables::Bool* PremiumUser = nullptr;
    Keel::Variables::Bool* FirebasePremiumUser = nullptr;
    QM::GamePlay::DynamicDifficultyInt* DynamicDifficulty = nullptr;
    bool ResetInterstitialTimerOnPurchase = true;
    Keel::Variables::Int* LastAdShowTime = nullptr;
    QM::Monetization::RewardHandlerImpl* RewardHandler = nullptr;
    Keel::Variables::DBFloat* TotalSpending = nullptr;
    std::map<QM::Monetization::IAPSource, std::string> IAPSourcePlacements;
    QM::Analytics::AnalyticsSystem* Analytics = nullptr;
    Platform::Store::IPlatformStore* Platform = nullptr;
    // Runs after the grant of every completed purchase, listener or not (the piggy bank pays out here).
    std::function<void(const IAPItem&)> ItemGranted;

    // Reads "IAPItems" (SKU, Title, Price, ProductType, Rewards of {RewardType, Amount}),
    // "ResetInterstitialTimerOnPurchase" and "IAPSourcePlacements".
    void Configure(const nlohmann::json& fields) override;
    // Links the reward lines to their kinds, by the kinds' asset names.
    void ResolveRewardKinds(const std::function<QM::Monetization::IAPRewardType*(const std::string&)>& find);

    virtual void Initialize();
    bool IsInitialized() const { return _ready; }
    virtual bool IAPInProgress() const { return _purchaseListener != nullptr; }

    bool PurcahseItem(IAPItem* item, QM::Monetization::IAPSource source, IItemPurchase* listener);
    bool PurchaseItemWithId(const std::string& id, IItemPurchase* listener);
    IAPItem* GetIAPItem(const std::string& id) const;
    const Platform::Store::Product* GetProduct(const std::string& id) const;
    std::string GetLocalizePrice(const std::string& id) const;
    static std::string GetLocalizePrice(const Platform::Store::Product* product);
    void RestorePurchases();
    void AssignProductsToItems();

    QM::Monetization::IAPSource LastSource() const { return _iapSource; }
    // A listener that goes away while its purchase runs; the purchase still completes and is granted.
    void ForgetListener(IItemPurchase* listener) {
        if (_purchaseListener == listener) {
            _purchaseListener = nullptr;
            _purchaseSku.clear();
        }
    }
    std::string PlacementOf(QM::Monetization::IAPSource source) const;

    // The platform store's answers.
    void OnInitialized() override;
    void OnInitializeFailed(const std::string& reason) override;
    void ProcessPurchase(const Platform::Store::Product& product) override;
    void OnPurchaseFailed(const Platform::Store::Product& product, Platform::Store::PurchaseFailureReason reason) override;

private:
    void ReportPurchaseSuccess(IAPRecord& record);
    void LogPurchase(const IAPItem& item);
    bool ListenerWaitsFor(const std::string& id) const;
    void ClearListener();

    bool _ready = false;
    bool _initializing = false;
    IItemPurchase* _purchaseListener = nullptr;
    std::string _purchaseSku;
    QM::Monetization::IAPSource _iapSource = QM::Monetization::IAPSource::Shop;
    // The kind name of every reward line, parallel to each item's Rewards, until the kinds are resolved.
    std::vector<std::vector<std::string>> _pendingKinds;
};

// The settings button that asks the store to restore earlier purchases.
class RestoreButtonAction {
public:
    IAPStore* Store = nullptr;
    void OnClick() {
        if (Store) {
            Store->RestorePurchases();
        }
    }
};

} // namespace Keel::Store
