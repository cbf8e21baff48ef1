/*
 * Reads the product catalogue, starts purchases on the platform store and turns the platform's
 * answers into grants, records and listener calls. Configure and ResolveRewardKinds fill the
 * catalogue, then Initialize hands it to the platform, and purchases are refused until
 * OnInitialized has run. A purchase stores its listener and SKU, and the answer comes back through
 * ProcessPurchase or OnPurchaseFailed. New deliveries and records left waiting by an earlier run
 * share ReportPurchaseSuccess, while repeated transactions get only the duplicate rewards.
 */
#include "monetization/store/IAPStore.h"

#include "analytics/AnalyticsSystem.h"
#include "core/helpers/DateTimeExtensions.h"
#include "core/variables/ChangeGroup.h"
#include "engine/Log.h"
#include "gameplay/difficulty/DynamicDifficultyInt.h"
#include "monetization/rewards/RewardHandler.h"
#include "platform/Json.h"

#include <charconv>

namespace Keel::Store {

using QM::Monetization::IAPSource;

std::string FormatDollars(float price) {
    char buffer[32];
    // The float overload gives the shortest text that reads back as the same float; widening to
    // double first would expose digits such as 4.98999977 for 4.99. to_chars writes no terminator,
    // so the string is built from the end pointer.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, price);
    if (ec != std::errc()) {
        return "0";
    }
    return std::string(buffer, end);
}

std::string IAPItem::GetLocalizePrice() const {
    std::string text = "$" + FormatDollars(Price);
    if (Product && Product->metadata) {
        return Product->metadata->isoCurrencyCode + " " + Product->metadata->localizedPrice;
    }
    return text;
}

namespace {

Platform::Store::ProductType ParseProductType(const std::string& text) {
    if (text == "NonConsumable") {
        return Platform::Store::ProductType::NonConsumable;
    }
    if (text == "Subscription") {
        return Platform::Store::ProductType::Subscription;
    }
    // Missing or unknown type names fall back to Consumable.
    return Platform::Store::ProductType::Consumable;
}

int64_t Now() { return ExtensionMethods::DateTimeExtensions::DeviceNow().seconds; }

} // namespace

void IAPStore::Configure(const nlohmann::json& fields) {
    if (auto it = fields.find("ResetInterstitialTimerOnPurchase"); it != fields.end() && it->is_boolean()) {
        ResetInterstitialTimerOnPurchase = it->get<bool>();
    }
    if (auto it = fields.find("IAPSourcePlacements"); it != fields.end() && it->is_object()) {
        for (auto p = it->begin(); p != it->end(); ++p) {
            IAPSource source;
            if (!p.value().is_string() || !QM::Monetization::TryParseIAPSource(p.key(), source)) {
                Engine::Log::Error("[ERROR][IAP] IAPSourcePlacements: skipping the entry " + p.key());
                continue;
            }
            IAPSourcePlacements[source] = p.value().get<std::string>();
        }
    }
    auto items = fields.find("IAPItems");
    if (items == fields.end()) {
        return;
    }
    if (!items->is_array()) {
        Engine::Log::Error("[ERROR][IAP] IAPItems is not a list; the catalogue is empty");
        return;
    }
    for (const auto& o : *items) {
        // The order of the tests matters: indexing a const JSON object by a key it lacks is
        // undefined, so contains has to come before the lookups.
        if (!o.is_object() || !o.contains("SKU") || !o["SKU"].is_string() || o["SKU"].get<std::string>().empty()) {
            Engine::Log::Error("[ERROR][IAP] A catalogue entry without a SKU is skipped");
            continue;
        }
        auto item = std::make_unique<IAPItem>();
        item->SKU = o["SKU"].get<std::string>();
        item->Title = o.value("Title", std::string());
        if (auto p = o.find("Price"); p != o.end() && p->is_number()) {
            item->Price = p->get<float>();
        }
        item->ProductType = ParseProductType(o.value("ProductType", std::string("Consumable")));
        // Collects the kind names in step with the item's Rewards. A reward line skipped below
        // adds to neither list, so index j means the same line in both when ResolveRewardKinds
        // pairs them.
        std::vector<std::string> kinds;
        if (auto r = o.find("Rewards"); r != o.end() && r->is_array()) {
            for (const auto& line : *r) {
                if (!line.is_object() || !line.contains("RewardType") || !line["RewardType"].is_string()) {
                    Engine::Log::Error("[ERROR][IAP] " + item->SKU + ": a reward line without a kind is skipped");
                    continue;
                }
                QM::Monetization::IAPReward reward;
                if (auto a = line.find("Amount"); a != line.end() && a->is_number_integer()) {
                    reward.Amount = a->get<int32_t>();
                }
                item->Rewards.push_back(reward);
                kinds.push_back(line["RewardType"].get<std::string>());
            }
        }
        // The item and its kind names are appended together, which keeps IAPItems and
        // _pendingKinds parallel.
        IAPItems.push_back(std::move(item));
        _pendingKinds.push_back(std::move(kinds));
    }
}

void IAPStore::ResolveRewardKinds(
    const std::function<QM::Monetization::IAPRewardType*(const std::string&)>& find) {
    for (size_t i = 0; i < IAPItems.size() && i < _pendingKinds.size(); ++i) {
        auto& rewards = IAPItems[i]->Rewards;
        for (size_t j = 0; j < rewards.size() && j < _pendingKinds[i].size(); ++j) {
            // An unknown kind leaves RewardType null and the line stays in the list with its
            // amount, so code that walks Rewards has to expect a null kind.
            rewards[j].RewardType = find(_pendingKinds[i][j]);
            if (!rewards[j].RewardType) {
                Engine::Log::Error("[ERROR][IAP] " + IAPItems[i]->SKU + ": no reward kind " + _pendingKinds[i][j]);
            }
        }
    }
}

void IAPStore::Initialize() {
    if (_ready || _initializing || !Platform) {
        return;
    }
    // Set before the call because the platform may answer from inside Initialize; setting it
    // afterwards would leave the flag stuck on and block a later start.
    _initializing = true;
    std::vector<Platform::Store::ProductDefinition> definitions;
    definitions.reserve(IAPItems.size());
    for (const auto& item : IAPItems) {
        definitions.push_back({item->SKU, item->ProductType});
    }
    Platform->Initialize(std::move(definitions), this);
}

void IAPStore::OnInitialized() {
    _initializing = false;
    // RestorePurchases below returns at once unless this is set.
    _ready = true;
    AssignProductsToItems();
    // A record still waiting here was saved by a run that ended before its grant was marked. It is
    // granted before the restore, so that the same transaction coming back is found claimed and
    // takes the duplicate path.
    if (IAPRecordBook) {
        auto pending = IAPRecordBook->GetPendingRecords();
        if (!pending.empty()) {
            Keel::Variables::ChangeGroup change;
            ReportPurchaseSuccess(*pending.front());
        }
    }
    RestorePurchases();
}

void IAPStore::OnInitializeFailed(const std::string& reason) {
    // With the flag cleared and _ready still false, Initialize can be called again to retry.
    _initializing = false;
    Engine::Log::Error("[ERROR][IAP] The store did not start: " + reason);
}

void IAPStore::AssignProductsToItems() {
    for (auto& item : IAPItems) {
        item->Product = Platform ? Platform->GetProduct(item->SKU) : nullptr;
    }
}

bool IAPStore::PurcahseItem(IAPItem* item, IAPSource source, IItemPurchase* listener) {
    if (!item || !_ready || _purchaseListener) {
        // A refused purchase leaves the running one's source as it is.
        return false;
    }
    // Stored before the purchase starts, because LogPurchase reads it when the delivery arrives.
    _iapSource = source;
    return PurchaseItemWithId(item->SKU, listener);
}

bool IAPStore::PurchaseItemWithId(const std::string& id, IItemPurchase* listener) {
    if (!_ready || _purchaseListener || !listener || !Platform) {
        return false;
    }
    // Listener and SKU are in place before the platform is called, so an answer that comes back
    // immediately still finds them. True means only that the purchase was started; its outcome
    // reaches the listener.
    _purchaseListener = listener;
    _purchaseSku = id;
    Platform->InitiatePurchase(id);
    return true;
}

IAPItem* IAPStore::GetIAPItem(const std::string& id) const {
    // The first match wins, so with a repeated SKU the later entry is not found by id.
    for (const auto& item : IAPItems) {
        if (item->SKU == id) {
            return item.get();
        }
    }
    return nullptr;
}

const Platform::Store::Product* IAPStore::GetProduct(const std::string& id) const {
    const IAPItem* item = GetIAPItem(id);
    return item ? item->Product : nullptr;
}

std::string IAPStore::GetLocalizePrice(const std::string& id) const { return GetLocalizePrice(GetProduct(id)); }

std::string IAPStore::GetLocalizePrice(const Platform::Store::Product* product) {
    if (!product || !product->metadata) {
        return "$ 0.00";
    }
    return product->metadata->isoCurrencyCode + " " + product->metadata->localizedPrice;
}

void IAPStore::RestorePurchases() {
    if (!Platform || !_ready) {
        return;
    }
    Platform->RestoreTransactions([](bool) {});
}

std::string IAPStore::PlacementOf(IAPSource source) const {
    auto it = IAPSourcePlacements.find(source);
    // A source without a configured placement is reported under its own name.
    return it != IAPSourcePlacements.end() ? it->second : std::string(QM::Monetization::ToString(source));
}

// Comparing the SKU as well keeps a delivery of another product, such as a restored one, from
// ending the purchase the player is waiting for.
bool IAPStore::ListenerWaitsFor(const std::string& id) const { return _purchaseListener && _purchaseSku == id; }

void IAPStore::ClearListener() {
    // Callers copy the listener first, clear, and only then notify it. A listener may therefore
    // start its next purchase from within its callback, which PurchaseItemWithId would refuse
    // while the old one is still set.
    _purchaseListener = nullptr;
    _purchaseSku.clear();
}

void IAPStore::ProcessPurchase(const Platform::Store::Product& product) {
    const std::string& id = product.definition.id;
    // Three paths follow: a product outside the catalogue is refused, a claimed transaction gets
    // its duplicate rewards, and a new or still waiting one is granted.
    IAPRecord* existing = IAPRecordBook ? IAPRecordBook->FindTransaction(product.transactionID) : nullptr;
    IAPItem* item = GetIAPItem(id);

    if (!item) {
        Engine::Log::Error("[ERROR][IAP] A purchase of the unknown product " + id + " is refused");
        if (IAPRecordBook && !existing && !product.transactionID.empty()) {
            IAPRecord record;
            record.TransactionID = product.transactionID;
            record.SkuId = id;
            // Written as claimed so that GetPendingRecords does not pick up a record whose product
            // cannot be granted.
            record.Status = ToString(IAPRecordStatus::RewardClaimed);
            record.Time = FormatRecordTime(Now());
            IAPRecordBook->AddRecord(record);
        }
        if (ListenerWaitsFor(id)) {
            IItemPurchase* listener = _purchaseListener;
            ClearListener();
            listener->PurchaseFail(nullptr);
        }
        if (Platform) {
            // Confirmed even though it was refused, which ends the transaction on the platform's
            // side.
            Platform->ConfirmPendingPurchase(product.transactionID);
        }
        return;
    }

    if (existing && ParseRecordStatus(existing->Status) == IAPRecordStatus::RewardClaimed) {
        // A transaction already granted (a restore, or a delivery repeated after a kill): only the permanent flags.
        if (ListenerWaitsFor(id)) {
            IItemPurchase* listener = _purchaseListener;
            ClearListener();
            listener->PurchaseSuccess(item);
        }
        if (RewardHandler) {
            RewardHandler->GiveDuplicateIAPRewards(*item);
        }
        if (Platform) {
            Platform->ConfirmPendingPurchase(product.transactionID);
        }
        return;
    }

    {
        // The inner block ends this change before the confirmation below; moving the confirmation
        // inside would report the purchase complete before the change has closed.
        Keel::Variables::ChangeGroup change;
        // A record already waiting for this transaction is reused, so a repeated delivery does not
        // add a second one.
        IAPRecord* record = existing;
        if (!record && IAPRecordBook) {
            IAPRecord fresh;
            fresh.TransactionID = product.transactionID;
            fresh.SkuId = id;
            fresh.Status = ToString(IAPRecordStatus::IAPCallbackRecieved);
            fresh.Time = FormatRecordTime(Now());
            // The receipt is JSON with the payload as a string member. If either is unreadable,
            // Payload stays empty: the grant below still runs, but GetPendingRecords would drop
            // such a record if it were left waiting.
            if (auto receipt = Platform::Json::Parse(product.receipt, "a purchase receipt");
                receipt && receipt->is_object() && receipt->contains("Payload") && (*receipt)["Payload"].is_string()) {
                fresh.Payload = (*receipt)["Payload"].get<std::string>();
            }
            record = IAPRecordBook->AddRecord(fresh);
        }
        if (record) {
            ReportPurchaseSuccess(*record);
        } else {
            // Without a record book the purchase is still granted, through a temporary record. Its
            // empty transaction id makes ReportPurchaseSuccess skip the status update.
            IAPRecord transient;
            transient.SkuId = id;
            ReportPurchaseSuccess(transient);
        }
    }
    if (Platform) {
        Platform->ConfirmPendingPurchase(product.transactionID);
    }
}

// Grants one record and marks it claimed. Rewards come first, then the bookkeeping for a purchase
// someone waits for, then the status, and the listener last, so it sees the finished state and may
// start another purchase.
void IAPStore::ReportPurchaseSuccess(IAPRecord& record) {
    Keel::Variables::ChangeGroup change;
    if (ResetInterstitialTimerOnPurchase && LastAdShowTime) {
        LastAdShowTime->SetValue(static_cast<int32_t>(Now()));
    }
    if (PremiumUser) {
        PremiumUser->SetValue(true);
        if (FirebasePremiumUser) {
            FirebasePremiumUser->SetValue(true);
        }
    }
    IAPItem* item = GetIAPItem(record.SkuId);
    if (item) {
        if (RewardHandler) {
            RewardHandler->GiveIAPRewards(*item);
        }
        if (ItemGranted) {
            ItemGranted(*item);
        }
    } else {
        // The record is still marked claimed below, so a product that has left the catalogue is
        // not tried again at every start.
        Engine::Log::Error("[ERROR][IAP] A record names the unknown product " + record.SkuId + "; nothing granted");
    }
    IItemPurchase* listener = nullptr;
    // Difficulty, analytics and spending count only when a listener is waiting for this SKU. A
    // record recovered at start, or a delivery whose listener was forgotten, is granted without
    // them.
    if (item && ListenerWaitsFor(record.SkuId)) {
        listener = _purchaseListener;
        if (DynamicDifficulty) {
            DynamicDifficulty->ItemPurchased();
        }
        LogPurchase(*item);
        if (TotalSpending) {
            // Adds the catalogue's dollar price whatever currency was paid, so an item with Price
            // 4.99 adds 4.99 even when it was charged in euros.
            TotalSpending->ApplyChange(item->Price);
        }
        ClearListener();
    }
    if (IAPRecordBook && !record.TransactionID.empty()) {
        IAPRecordBook->UpdateRecordStatus(record, IAPRecordStatus::RewardClaimed);
    }
    if (listener) {
        // Runs while the change opened at the top of this method is still alive, so values the
        // listener sets fall within it.
        listener->PurchaseSuccess(item);
    }
}

void IAPStore::LogPurchase(const IAPItem& item) {
    if (!Analytics) {
        return;
    }
    std::string currency = "USD";
    std::string price = FormatDollars(item.Price);
    // Currency and price are replaced together, so a localized amount is never logged as USD.
    // Without metadata, a Price of 4.99 is logged as "4.99" with "USD".
    if (item.Product && item.Product->metadata) {
        currency = item.Product->metadata->isoCurrencyCode;
        price = item.Product->metadata->localizedPrice;
    }
    Analytics->Log("LogInAppPurchased", {PlacementOf(_iapSource), item.SKU, price, currency});
}

void IAPStore::OnPurchaseFailed(const Platform::Store::Product& product,
                                Platform::Store::PurchaseFailureReason reason) {
    const std::string& id = product.definition.id;
    IAPItem* item = GetIAPItem(id);
    Engine::Log::Info(std::string("[INFO][IAP] Purchase of ") + id + " failed: " + Platform::Store::ToString(reason));
    // Null when the failure belongs to another product or nobody waits; the running purchase then
    // keeps its listener.
    IItemPurchase* listener = ListenerWaitsFor(id) ? _purchaseListener : nullptr;
    if (listener) {
        ClearListener();
    }
    // The platform reports that this purchase was already made, so the listener hears success and
    // only the duplicate rewards are given, not the full grant. For a SKU outside the catalogue
    // the listener receives a null item.
    if (reason == Platform::Store::PurchaseFailureReason::DuplicateTransaction) {
        if (listener) {
            listener->PurchaseSuccess(item);
        }
        if (item && RewardHandler) {
            RewardHandler->GiveDuplicateIAPRewards(*item);
        }
        return;
    }
    if (listener) {
        listener->PurchaseFail(item);
    }
}

} // namespace Keel::Store
