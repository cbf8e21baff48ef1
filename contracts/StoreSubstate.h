#pragma once

#include "contracts/IAPSource.h"
#include "core/Asset.h"
#include "engine/Log.h"
#include "engine/Routine.h"

#include <cstdint>
#include <functional>

namespace QM::Monetization {

// Why the shop is opened over another screen.
enum class OpenReason : int32_t {
    MainMenu = 0,
    GetMoreLives = 1,
    PowerUp = 2,
    JigsawCollectionView = 3,
    TilePackUnlockView = 4
};



// The shop opened as a modal substate over the current screen. Until the shop is built it is not available: the
// run ends at once without a purchase, so the callback never runs.
class StoreSubstate : public Keel::Asset {
public:
    virtual Engine::Routine Execute(OpenReason /*openReason*/, int32_t /*requiredAmount*/, IAPSource /*source*/,
                                    std::function<void()> /*purchaseSuccessCallback*/) {
        Engine::Log::Info("[INFO][IAP] The shop is not available");
        co_return;
    }
    virtual void ForceCloseShop() {}
};

} // namespace QM::Monetization
