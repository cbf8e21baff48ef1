#pragma once

#include "core/Asset.h"

#include <string>
#include <vector>

namespace Keel::Store {
class IAPItem;
class IAPStore;
} // namespace Keel::Store

namespace UI::Store {

enum class StoreCardType { BigCard = 0, PremiumCard = 1, SmallCard = 2, RemoveAds = 3, OfferCard = 4 };

// Why the modal shop was opened; it picks the dynamic layout.
enum class OpenReason { Default = 0, GetMoreLives = 1, RefillView = 2, JigsawCollectionView = 3, TilePackUnlockView = 4 };

// One entry of the shop.
struct StoreDataElement {
    bool HasBundleVisual = false;
    // The pack picture (an emoji code).
    std::string BundlePackSprite;
    bool IsPopularBundle = false;
    std::string SKU;
    Keel::Store::IAPItem* Item = nullptr;
    StoreCardType Type = StoreCardType::SmallCard;
};

// The shop's content, in order: "StoreData": [{SKU, Type, BundlePackSprite, IsPopularBundle}].
class StoreDataList : public Keel::Asset {
public:
    std::vector<StoreDataElement> StoreData;

    void Configure(const nlohmann::json& fields) override;
    void ResolveItems(const Keel::Store::IAPStore& store);
};

} // namespace UI::Store
