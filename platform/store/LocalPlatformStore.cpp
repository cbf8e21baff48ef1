/*
 * Plays the platform store on the desktop, with its answers to the game going through the main
 * loop. InitiatePurchase picks where the answer comes from and posts it to Answer, which either
 * fails the purchase or records it, saves and posts the delivery. A purchase stays unconfirmed
 * until ConfirmPendingPurchase removes it, and Initialize sends the leftovers again. Owned
 * products are kept apart from these, for the duplicate check and for RestoreTransactions. Both
 * lists are loaded by the constructor and written back after a purchase or a confirmation.
 */
#include "platform/store/LocalPlatformStore.h"

#include "engine/Log.h"
#include "platform/Json.h"
#include "platform/Profile.h"
#include "platform/sdk/MainLoopQueue.h"

#include <algorithm>

namespace Platform::Store {

const char* ToString(PurchaseFailureReason reason) {
    switch (reason) {
    case PurchaseFailureReason::UserCancelled:
        return "UserCancelled";
    case PurchaseFailureReason::PaymentDeclined:
        return "PaymentDeclined";
    case PurchaseFailureReason::ProductUnavailable:
        return "ProductUnavailable";
    case PurchaseFailureReason::DuplicateTransaction:
        return "DuplicateTransaction";
    case PurchaseFailureReason::Unknown:
        break;
    }
    // Also reached by a value outside the enum, so the caller gets a printable text for any input.
    return "Unknown";
}

LocalPlatformStore::LocalPlatformStore(MainLoopQueue& loop, std::filesystem::path stateFile)
    : loop_(loop), stateFile_(std::move(stateFile)) {
    // Owned and unconfirmed purchases are known from here on, while the product list stays empty
    // until Initialize has been answered.
    LoadState();
}

void LocalPlatformStore::Initialize(std::vector<ProductDefinition> products, IStoreListener* listener) {
    listener_ = listener;
    loop_.Post(delayFrames_, [this, products = std::move(products)]() {
        // The listener is read when the action runs, so the one set last gets the answer, and a
        // null one leaves the store uninitialised.
        if (!listener_) {
            return;
        }
        if (initializeFails_) {
            listener_->OnInitializeFailed("PurchasingUnavailable");
            return;
        }
        products_.clear();
        for (const ProductDefinition& definition : products) {
            Product product;
            product.definition = definition;
            // Metadata is looked up now, not when Initialize was called, so prices set in between
            // still count. An id without metadata stays in the list but cannot be bought.
            auto it = metadata_.find(definition.id);
            if (it != metadata_.end()) {
                product.metadata = it->second;
                product.availableToPurchase = true;
            }
            products_.push_back(std::move(product));
        }
        // Set before the listener is told, so a purchase started from inside OnInitialized is not
        // refused as unavailable.
        initialized_ = true;
        // Iterates over a copy because the listener may confirm a purchase while it is being
        // delivered, which erases from unconfirmed_ and would break a loop over it.
        listener_->OnInitialized();
        // What the game never confirmed (it was killed mid-purchase) is delivered again, like on a phone.
        const std::vector<Delivery> again = unconfirmed_;
        for (const Delivery& delivery : again) {
            Deliver(delivery);
        }
    });
}

// The pointer leads into products_, which Initialize's answer clears and refills, so it must not
// be kept across frames.
const Product* LocalPlatformStore::GetProduct(const std::string& id) const {
    for (const Product& product : products_) {
        if (product.definition.id == id) {
            return &product;
        }
    }
    return nullptr;
}

bool LocalPlatformStore::Owns(const std::string& id) const { return owned_.count(id) != 0; }

void LocalPlatformStore::InitiatePurchase(const std::string& id) {
    ++purchaseRequests_;
    const Product* product = GetProduct(id);
    // These refusals, and the duplicate one below, come before the scripted answers, so a refused
    // request leaves the script queue untouched.
    if (!initialized_ || !product || !product->availableToPurchase) {
        loop_.Post(delayFrames_, [this, id]() { Fail(id, PurchaseFailureReason::ProductUnavailable); });
        return;
    }
    // A subscription counts as owned just like a non-consumable; a consumable can be bought again
    // and again.
    if (product->definition.type != ProductType::Consumable && Owns(id)) {
        loop_.Post(delayFrames_, [this, id]() { Fail(id, PurchaseFailureReason::DuplicateTransaction); });
        return;
    }
    if (!scripted_.empty()) {
        const PurchaseAnswer answer = scripted_.front();
        scripted_.pop_front();
        loop_.Post(delayFrames_, [this, id, answer]() { Answer(id, answer); });
        return;
    }
    if (presenter_) {
        // The presenter may keep its product on screen for many frames, so it is given a copy
        // rather than a reference into products_.
        Product shown = *product;
        presenter_(shown, [this, id](PurchaseAnswer answer) {
            // The reply goes through the loop as well, so a presenter may answer at once. With a
            // delay of 1, a reply in frame 10 reaches Answer in frame 11 and a completed purchase
            // reaches the listener in frame 12.
            loop_.Post(delayFrames_, [this, id, answer]() { Answer(id, answer); });
        });
        return;
    }
    loop_.Post(delayFrames_, [this, id]() { Answer(id, PurchaseAnswer::Complete); });
}

void LocalPlatformStore::Answer(const std::string& id, PurchaseAnswer answer) {
    switch (answer) {
    case PurchaseAnswer::Complete: {
        Delivery delivery = NewDelivery(id);
        const Product* product = GetProduct(id);
        // An id missing from the product list has no known type, so it is delivered but not
        // recorded as owned.
        if (product && product->definition.type != ProductType::Consumable) {
            owned_[id] = delivery;
        }
        // Recorded and saved before the delivery is posted: if the game dies in between, the
        // purchase is on file and Initialize delivers it again.
        unconfirmed_.push_back(delivery);
        SaveState();
        // The store has taken the money; its answer reaches the game a frame later.
        loop_.Post(1, [this, delivery]() { Deliver(delivery); });
        return;
    }
    case PurchaseAnswer::Cancel:
        Fail(id, PurchaseFailureReason::UserCancelled);
        return;
    case PurchaseAnswer::Decline:
        Fail(id, PurchaseFailureReason::PaymentDeclined);
        return;
    case PurchaseAnswer::Unavailable:
        Fail(id, PurchaseFailureReason::ProductUnavailable);
        return;
    case PurchaseAnswer::Unknown:
        Fail(id, PurchaseFailureReason::Unknown);
        return;
    // The listener hears nothing and nothing is recorded, so the request stays open on the game's
    // side.
    case PurchaseAnswer::NoAnswer:
        return;
    }
}

LocalPlatformStore::Delivery LocalPlatformStore::NewDelivery(const std::string& id) {
    Delivery delivery;
    delivery.id = id;
    // With the counter at 7 the purchase becomes DESKTOP.7 and the next one DESKTOP.8. Numbers
    // must not repeat, since a confirmation removes every entry with its transaction id.
    delivery.transactionID = "DESKTOP." + std::to_string(nextTransaction_++);
    nlohmann::ordered_json receipt;
    receipt["Store"] = "DesktopStore";
    receipt["TransactionID"] = delivery.transactionID;
    receipt["Payload"] = "desktop-receipt:" + id + ":" + delivery.transactionID;
    delivery.receipt = Json::Dump(receipt);
    return delivery;
}

void LocalPlatformStore::Deliver(const Delivery& delivery) {
    if (!listener_) {
        return;
    }
    delivering_ = Product{};
    if (const Product* known = GetProduct(delivery.id)) {
        delivering_ = *known;
    } else {
        // A saved purchase can name a product that is no longer in the list; the listener then
        // gets just the id, with no metadata and the default type.
        delivering_.definition.id = delivery.id;
    }
    delivering_.transactionID = delivery.transactionID;
    delivering_.receipt = delivery.receipt;
    listener_->ProcessPurchase(delivering_);
}

void LocalPlatformStore::Fail(const std::string& id, PurchaseFailureReason reason) {
    if (!listener_) {
        return;
    }
    Product failed;
    if (const Product* known = GetProduct(id)) {
        failed = *known;
    } else {
        failed.definition.id = id;
    }
    listener_->OnPurchaseFailed(failed, reason);
}

// Skips the request checks and the answer sources. The purchase is recorded and saved inside this
// call, and only its delivery waits a frame.
void LocalPlatformStore::InjectDeferredPurchase(const std::string& id) { Answer(id, PurchaseAnswer::Complete); }

void LocalPlatformStore::ConfirmPendingPurchase(const std::string& transactionID) {
    const auto before = unconfirmed_.size();
    unconfirmed_.erase(std::remove_if(unconfirmed_.begin(), unconfirmed_.end(),
                                      [&](const Delivery& d) { return d.transactionID == transactionID; }),
                       unconfirmed_.end());
    // An unknown or already confirmed transaction changes nothing and causes no write. That is the
    // usual case for a restored purchase, which carries its first transaction id.
    if (unconfirmed_.size() != before) {
        SaveState();
    }
}

void LocalPlatformStore::RestoreTransactions(std::function<void(bool)> done) {
    loop_.Post(delayFrames_, [this, done = std::move(done)]() {
        if (!initialized_) {
            if (done) {
                done(false);
            }
            return;
        }
        // Copied first, so a listener that causes a new owned entry during a delivery cannot
        // disturb the loop. Restored purchases are not added to unconfirmed_.
        std::vector<Delivery> owned;
        for (const auto& entry : owned_) {
            owned.push_back(entry.second);
        }
        for (const Delivery& delivery : owned) {
            Deliver(delivery);
        }
        if (done) {
            done(true);
        }
    });
}

namespace {

nlohmann::ordered_json ToJson(const std::string& id, const std::string& transaction, const std::string& receipt) {
    nlohmann::ordered_json o;
    o["id"] = id;
    o["transaction"] = transaction;
    o["receipt"] = receipt;
    return o;
}

} // namespace

void LocalPlatformStore::LoadState() {
    if (stateFile_.empty() || !std::filesystem::exists(stateFile_)) {
        return;
    }
    auto parsed = Json::ReadFile(stateFile_, "the desktop store's purchases");
    if (!parsed || !parsed->is_object()) {
        Engine::Log::Error("[ERROR][IAP] The desktop store's purchase file is damaged; starting with no purchases");
        return;
    }
    // Accepts an entry only if all three fields are strings. A missing key yields null, which is
    // no string, so one bad entry is dropped and the others still load. The object test comes
    // first because value() throws on anything else.
    auto read = [](const nlohmann::ordered_json& o, Delivery& out) {
        if (!o.is_object() || !o.value("id", nlohmann::ordered_json()).is_string() ||
            !o.value("transaction", nlohmann::ordered_json()).is_string() ||
            !o.value("receipt", nlohmann::ordered_json()).is_string()) {
            return false;
        }
        out.id = o["id"].get<std::string>();
        out.transactionID = o["transaction"].get<std::string>();
        out.receipt = o["receipt"].get<std::string>();
        return true;
    };
    // Without a usable number the counter stays at 1.
    if (auto it = parsed->find("next"); it != parsed->end() && it->is_number_unsigned()) {
        nextTransaction_ = it->get<uint64_t>();
    }
    if (auto it = parsed->find("owned"); it != parsed->end() && it->is_array()) {
        for (const auto& o : *it) {
            Delivery d;
            if (read(o, d)) {
                owned_[d.id] = d;
            }
        }
    }
    if (auto it = parsed->find("unconfirmed"); it != parsed->end() && it->is_array()) {
        for (const auto& o : *it) {
            Delivery d;
            if (read(o, d)) {
                unconfirmed_.push_back(d);
            }
        }
    }
}

void LocalPlatformStore::SaveState() const {
    if (stateFile_.empty()) {
        return;
    }
    nlohmann::ordered_json root;
    // Saved along with the lists so that transaction ids go on from the last run instead of
    // starting over.
    root["next"] = nextTransaction_;
    root["owned"] = nlohmann::ordered_json::array();
    for (const auto& entry : owned_) {
        root["owned"].push_back(ToJson(entry.second.id, entry.second.transactionID, entry.second.receipt));
    }
    root["unconfirmed"] = nlohmann::ordered_json::array();
    for (const Delivery& d : unconfirmed_) {
        root["unconfirmed"].push_back(ToJson(d.id, d.transactionID, d.receipt));
    }
    // A failed write is only logged: the lists in memory stay valid for this run, but the next
    // start sees the older file.
    if (!WriteOwnerOnlyFile(stateFile_, Json::Dump(root, 1))) {
        Engine::Log::Error("[ERROR][IAP] The desktop store could not keep its purchases");
    }
}

} // namespace Platform::Store
