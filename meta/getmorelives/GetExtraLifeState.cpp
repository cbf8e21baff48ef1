/*
 * Sends a player short of coins to the store substate and, on a close without a reason, shuts that
 * shop before the base state closes.
 */
#include "meta/getmorelives/GetExtraLifeState.h"

#include "contracts/StoreSubstate.h"

namespace QM::Meta {

void GetExtraLifeState::CloseView() {
    if (StoreSubstate) {
        StoreSubstate->ForceCloseShop();
    }
    UIViewState::CloseView();
}

Engine::Routine GetExtraLifeState::OpenShop(int cost, std::function<void()> purchaseSuccessCallback) {
    if (!StoreSubstate) {
        co_return;
    }
    // The store is told whether a full-screen placement brought the popup up.
    const auto source = ViewSourceReasonClose == UICloseReasons::FullScreenPlacement
                            ? QM::Monetization::IAPSource::FSPGetMoreLivesView
                            : QM::Monetization::IAPSource::GetMoreLivesView;
    co_await StoreSubstate->Execute(QM::Monetization::OpenReason::GetMoreLives, cost, source,
                                    std::move(purchaseSuccessCallback));
}

} // namespace QM::Meta
