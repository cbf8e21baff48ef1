// The store-purchase record, as stored (or restored from a server copy), then extended by one purchase.
#include "FuzzSupport.h"
#include "core/inventory/Inventory.h"
#include "core/variables/DBManager.h"
#include "platform/MemoryPreferenceStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::Quiet();
    Platform::MemoryPreferenceStore store;
    Keel::Variables::DBManager::Reset();
    Keel::Variables::DBManager::SetStore(&store);
    QM::Inventory::IAPPurchasesRecord record;
    record.Key = "IAPPurchasesRecord";
    record.Value = Fuzz::Text(data, size);
    record.Init();
    (void)record.GetIAPLevelDistribution();
    record.InAppPurchased(7, "coins_small");
    (void)record.GetPurchaseBreakdown();
    Keel::Variables::DBManager::Reset();
    return 0;
}
