#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Platform::Store {

enum class ProductType { Consumable, NonConsumable, Subscription };

struct ProductDefinition {
    std::string id;
    ProductType type = ProductType::Consumable;
};

// What the store knows of a product in the player's country.
struct ProductMetadata {
    std::string isoCurrencyCode;
    // The price as a decimal text ("4.99").
    std::string localizedPrice;
    std::string localizedTitle;
};

struct Product {
    ProductDefinition definition;
    bool availableToPurchase = false;
    std::optional<ProductMetadata> metadata;
    // Filled while a purchase of it is being delivered.
    std::string transactionID;
    std::string receipt;
};

enum class PurchaseFailureReason {
    UserCancelled,
    PaymentDeclined,
    ProductUnavailable,
    DuplicateTransaction,
    Unknown,
};

const char* ToString(PurchaseFailureReason reason);

// What the game hears from the store; every call arrives on the main loop, never inside the call that caused it.
class IStoreListener {
public:
    virtual ~IStoreListener() = default;
    virtual void OnInitialized() = 0;
    virtual void OnInitializeFailed(const std::string& reason) = 0;
    // A purchase was delivered (bought now, re-delivered after a kill, restored, or deferred). The game answers
    // with ConfirmPendingPurchase once it has recorded it; until then it is delivered again at the next start.
    virtual void ProcessPurchase(const Product& product) = 0;
    virtual void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) = 0;
};

// The platform's in-app purchase service as the purchase layer sees it.
class IPlatformStore {
public:
    virtual ~IPlatformStore() = default;
    virtual void Initialize(std::vector<ProductDefinition> products, IStoreListener* listener) = 0;
    // Null when the store does not know the id (or is not initialised).
    virtual const Product* GetProduct(const std::string& id) const = 0;
    virtual void InitiatePurchase(const std::string& id) = 0;
    virtual void ConfirmPendingPurchase(const std::string& transactionID) = 0;
    // Re-delivers each owned non-consumable, then calls done(true).
    virtual void RestoreTransactions(std::function<void(bool)> done) = 0;
};

} // namespace Platform::Store
