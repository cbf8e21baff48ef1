#pragma once

#include <cstdint>
#include <string>

namespace QM::Monetization {

// Where a purchase started; it selects the analytics placement text. A view opened by the full-screen placement
// scheduler passes the FSP twin of its own source.
enum class IAPSource : int32_t {
    Shop = 0,
    MainMenuShop = 1,
    DynamicShop = 2,
    SagaShop = 3,
    TilePackScrollItem = 4,
    TilePackUnlockView = 5,
    EventIAPPanel = 6,
    MicroBattlePassInvite = 7,
    ExtraSlotPanel = 8,
    RefillInAppView = 9,
    DeluxePackOfferView = 10,
    PremiumPackOfferView = 11,
    SuperPackOfferView = 12,
    RemoveAdsView = 13,
    RemoveAdsDiscountView = 14,
    PiggyBankPanel = 15,
    LimitedOfferPanel = 16,
    GetMoreLivesView = 17,
    JigsawCollectionView = 18,
    FSPShop = 19,
    FSPDynamicShop = 20,
    FSPSagaShop = 21,
    FSPTilePackScrollItem = 22,
    FSPTilePackUnlockView = 23,
    FSPEventIAPPanel = 24,
    FSPMicroBattlePassInvite = 25,
    FSPExtraSlotPanel = 26,
    FSPRefillInAppView = 27,
    FSPDeluxePackOfferView = 28,
    FSPPremiumPackOfferView = 29,
    FSPSuperPackOfferView = 30,
    FSPRemoveAdsView = 31,
    FSPRemoveAdsDiscountView = 32,
    FSPPiggyBankPanel = 33,
    FSPLimitedOfferPanel = 34,
    FSPGetMoreLivesView = 35,
    FSPJigsawCollectionView = 36,
};

inline constexpr int32_t IAPSourceCount = 37;

// The value's name ("FSPShop"); "Shop" for a value out of range.
const char* ToString(IAPSource source);
// The value of a name; false when no value has it.
bool TryParseIAPSource(const std::string& name, IAPSource& out);

} // namespace QM::Monetization
