#pragma once

#include "core/Asset.h"
#include "core/inventory/IAPReward.h"
#include "platform/store/PlatformStore.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Keel::Store {

using QM::Monetization::IAPReward;
using QM::Monetization::IAPRewardType;

// One product of the catalogue: its store id, title, dollar price and what a purchase grants, in order.
class IAPItem {
public:
    std::string SKU;
    std::string Title;
    float Price = 0.0f;
    Platform::Store::ProductType ProductType = Platform::Store::ProductType::Consumable;
    std::vector<IAPReward> Rewards;
    // The store's product once the store is ready; carries the localized metadata.
    const Platform::Store::Product* Product = nullptr;

    // The store's "ISO price" when it knows the product, else "$" and the dollar price ("$4.99").
    std::string GetLocalizePrice() const;
};

// Hears the end of one purchase: exactly one of the two calls.
class IItemPurchase {
public:
    virtual ~IItemPurchase() = default;
    virtual void PurchaseSuccess(IAPItem* item) = 0;
    virtual void PurchaseFail(IAPItem* item) = 0;
};

// The dollar price in the shortest default form: 4.99 -> "4.99", 5 -> "5".
std::string FormatDollars(float price);

} // namespace Keel::Store
