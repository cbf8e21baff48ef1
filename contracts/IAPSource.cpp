/*
 * Converts purchase sources to their names and back through one table, indexed by the enum value
 * in one direction and searched in the other.
 */
#include "contracts/IAPSource.h"

namespace QM::Monetization {
namespace {

// The order must follow the enum, since a value is used directly as the index: 19 gives "FSPShop".
// An entry too few would leave a null pointer at the end, which the name comparison can't take.
constexpr const char* Names[IAPSourceCount] = {
    "Shop",
    "MainMenuShop",
    "DynamicShop",
    "SagaShop",
    "TilePackScrollItem",
    "TilePackUnlockView",
    "EventIAPPanel",
    "MicroBattlePassInvite",
    "ExtraSlotPanel",
    "RefillInAppView",
    "DeluxePackOfferView",
    "PremiumPackOfferView",
    "SuperPackOfferView",
    "RemoveAdsView",
    "RemoveAdsDiscountView",
    "PiggyBankPanel",
    "LimitedOfferPanel",
    "GetMoreLivesView",
    "JigsawCollectionView",
    "FSPShop",
    "FSPDynamicShop",
    "FSPSagaShop",
    "FSPTilePackScrollItem",
    "FSPTilePackUnlockView",
    "FSPEventIAPPanel",
    "FSPMicroBattlePassInvite",
    "FSPExtraSlotPanel",
    "FSPRefillInAppView",
    "FSPDeluxePackOfferView",
    "FSPPremiumPackOfferView",
    "FSPSuperPackOfferView",
    "FSPRemoveAdsView",
    "FSPRemoveAdsDiscountView",
    "FSPPiggyBankPanel",
    "FSPLimitedOfferPanel",
    "FSPGetMoreLivesView",
    "FSPJigsawCollectionView",
};

} // namespace

const char* ToString(IAPSource source) {
    const auto i = static_cast<int32_t>(source);
    return i >= 0 && i < IAPSourceCount ? Names[i] : Names[0];
}

// The match is exact and case-sensitive; on false `out` keeps its old value.
bool TryParseIAPSource(const std::string& name, IAPSource& out) {
    for (int32_t i = 0; i < IAPSourceCount; ++i) {
        if (name == Names[i]) {
            out = static_cast<IAPSource>(i);
            return true;
        }
    }
    return false;
}

} // namespace QM::Monetization
