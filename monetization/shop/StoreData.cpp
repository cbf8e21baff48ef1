/*
 * Turns the shop's JSON list into typed entries, then ties them to the catalogue. Configure has to
 * run before ResolveItems, since the second works on the vector the first filled. Both steps drop
 * and log entries they can't use, so after ResolveItems the remaining entries have a non-null
 * Item.
 */
#include "monetization/shop/StoreData.h"

#include "engine/Log.h"
#include "monetization/store/IAPStore.h"

namespace UI::Store {
namespace {

// Matches the exact, case-sensitive spelling and leaves out untouched when nothing matches, so
// "smallcard" or an empty text is rejected.
bool ParseType(const std::string& text, StoreCardType& out) {
    static const std::pair<const char*, StoreCardType> names[] = {{"BigCard", StoreCardType::BigCard},
                                                                  {"PremiumCard", StoreCardType::PremiumCard},
                                                                  {"SmallCard", StoreCardType::SmallCard},
                                                                  {"RemoveAds", StoreCardType::RemoveAds},
                                                                  {"OfferCard", StoreCardType::OfferCard}};
    for (const auto& [name, type] : names) {
        if (text == name) {
            out = type;
            return true;
        }
    }
    return false;
}

} // namespace

void StoreDataList::Configure(const nlohmann::json& fields) {
    auto list = fields.find("StoreData");
    // Without a usable list the entries from an earlier call stay as they are.
    if (list == fields.end() || !list->is_array()) {
        return;
    }
    StoreData.clear();
    for (const auto& o : *list) {
        StoreDataElement e;
        if (!o.is_object() || !o.contains("SKU") || !o["SKU"].is_string() ||
            !ParseType(o.value("Type", std::string()), e.Type)) {
            Engine::Log::Error("[ERROR][IAP] StoreDataList: an entry without a SKU or a known card type is skipped");
            continue;
        }
        e.SKU = o["SKU"].get<std::string>();
        e.BundlePackSprite = o.value("BundlePackSprite", std::string());
        e.IsPopularBundle = o.value("IsPopularBundle", false);
        StoreData.push_back(std::move(e));
    }
}

void StoreDataList::ResolveItems(const Keel::Store::IAPStore& store) {
    for (auto it = StoreData.begin(); it != StoreData.end();) {
        it->Item = store.GetIAPItem(it->SKU);
        if (!it->Item) {
            Engine::Log::Error("[ERROR][IAP] The shop entry " + it->SKU + " is not in the catalogue; it is left out");
            // erase hands back the next element, so only the kept branch advances the iterator.
            it = StoreData.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace UI::Store
