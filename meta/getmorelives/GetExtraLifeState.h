#pragma once

#include "core/ui/UIViewState.h"
#include "engine/Routine.h"

#include <functional>

namespace QM::Monetization {
class StoreSubstate;
}

namespace QM::Meta {

// The get-more-lives popup state. Its close without a reason first ends a shop this popup left open.
class GetExtraLifeState : public UIViewState {
public:
    QM::Monetization::StoreSubstate* StoreSubstate = nullptr;

    void CloseView() override;
    using UIViewState::CloseView;
    // Opens the shop for the coins a refill lacks; the callback runs once they were bought.
    Engine::Routine OpenShop(int cost, std::function<void()> purchaseSuccessCallback);
};

} // namespace QM::Meta
