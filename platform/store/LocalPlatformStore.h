#pragma once

#include "platform/store/PlatformStore.h"

#include <deque>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace Platform {
class MainLoopQueue;
}

namespace Platform::Store {

// How the stand-in answers one purchase.
enum class PurchaseAnswer {
    Complete,
    Cancel,
    Decline,
    Unavailable,
    Unknown,
    NoAnswer,
};

// The desktop stand-in of the platform store. Products are described by a table the game hands over (the shop's
// catalogue of prices in dollars); ids missing from it are unknown to the store. Owned non-consumables and the
// purchases the game has not confirmed yet live in a file of the player's profile, so a purchase is delivered
// again after a kill and a second purchase of an owned product answers a duplicate transaction.
//
// A purchase is answered by the next scripted answer when a test queued one, else by a presenter (the on-screen
// confirmation panel), else it completes.
class LocalPlatformStore final : public IPlatformStore {
public:
    using Presenter = std::function<void(const Product& product, std::function<void(PurchaseAnswer)> answer)>;

    LocalPlatformStore(MainLoopQueue& loop, std::filesystem::path stateFile);

    void SetMetadata(const std::string& id, ProductMetadata metadata) { metadata_[id] = std::move(metadata); }
    void SetInitializeFails(bool fails) { initializeFails_ = fails; }
    void SetDelayFrames(int frames) { delayFrames_ = frames < 1 ? 1 : frames; }
    void ScriptAnswer(PurchaseAnswer answer) { scripted_.push_back(answer); }
    void SetPresenter(Presenter presenter) { presenter_ = std::move(presenter); }
    // A purchase that completes outside the game's request (a deferred payment).
    void InjectDeferredPurchase(const std::string& id);

    void Initialize(std::vector<ProductDefinition> products, IStoreListener* listener) override;
    const Product* GetProduct(const std::string& id) const override;
    void InitiatePurchase(const std::string& id) override;
    void ConfirmPendingPurchase(const std::string& transactionID) override;
    void RestoreTransactions(std::function<void(bool)> done) override;

    bool Owns(const std::string& id) const;
    size_t UnconfirmedCount() const { return unconfirmed_.size(); }
    int PurchaseRequests() const { return purchaseRequests_; }

private:
    struct Delivery {
        std::string id;
        std::string transactionID;
        std::string receipt;
    };

    void Answer(const std::string& id, PurchaseAnswer answer);
    void Deliver(const Delivery& delivery);
    void Fail(const std::string& id, PurchaseFailureReason reason);
    Delivery NewDelivery(const std::string& id);
    void LoadState();
    void SaveState() const;

    MainLoopQueue& loop_;
    std::filesystem::path stateFile_;
    IStoreListener* listener_ = nullptr;
    bool initialized_ = false;
    bool initializeFails_ = false;
    int delayFrames_ = 1;
    int purchaseRequests_ = 0;
    uint64_t nextTransaction_ = 1;
    std::map<std::string, ProductMetadata> metadata_;
    std::vector<Product> products_;
    std::deque<PurchaseAnswer> scripted_;
    Presenter presenter_;
    // Owned non-consumable id -> its transaction.
    std::map<std::string, Delivery> owned_;
    std::vector<Delivery> unconfirmed_;
    // A scratch product handed to the listener, so a delivery never points into products_ while it changes.
    Product delivering_;
};

} // namespace Platform::Store
