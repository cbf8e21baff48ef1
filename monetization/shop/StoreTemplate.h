/*
 * Describes the inputs of the shop's templates and the names they are registered under. Register
 * keeps a reference to the ShopAssets it is given instead of copying it, and the builders read it
 * when a shop is created and again when cards are made.
 */
#pragma once

#include <cstdint>
#include <functional>

namespace Engine {
class TemplateFactory;
}
namespace Keel::Events {
class GameEvent;
class GameEventWithBool;
} // namespace Keel::Events
namespace Keel::Store {
class IAPStore;
}
namespace Keel::Variables {
class Bool;
class Int;
} // namespace Keel::Variables
namespace QM::Inventory {
class Coin;
}
namespace QM::Monetization {
class PiggyBankDataImpl;
}
namespace QM::UI {
class GameEventWithGenericFloaterData;
class ViewBuilder;
} // namespace QM::UI

namespace UI::Store {

class StoreDataList;
class StoreSounds;
class StoreViewState;
struct CardServices;

// What the shop's templates are built from.
struct ShopAssets {
    // Must be set before a shop is built, since the builders dereference it straight away.
    const QM::UI::ViewBuilder* Views = nullptr;
    const CardServices* Services = nullptr;
    StoreDataList* Data = nullptr;
    StoreSounds* Sounds = nullptr;
    QM::Inventory::Coin* Coins = nullptr;
    Keel::Events::GameEvent* UpdateCoinValue = nullptr;
    Keel::Variables::Bool* RemoveAds = nullptr;
    Keel::Variables::Bool* PremiumUser = nullptr;
    QM::Monetization::PiggyBankDataImpl* PiggyBankData = nullptr;
    Keel::Variables::Int* GetMoreLivesCost = nullptr;
    // Goes to the popup only; the page's view is built with a null state.
    StoreViewState* ViewState = nullptr;
    Keel::Events::GameEvent* PurchaseSuccessEvent = nullptr;
};

// "StoreView": the popup and modal shop; "StoreShopPage": the main menu's Store page.
struct StoreTemplate {
    static constexpr const char* Name = "StoreView";
    static constexpr const char* PageName = "StoreShopPage";
    static void Register(Engine::TemplateFactory& templates, const ShopAssets& assets);
};

} // namespace UI::Store
