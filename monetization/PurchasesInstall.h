#pragma once

namespace QM::Application {

class InstallContext;

// The purchase side of monetization: reward kinds, inventory counts, boosters, the rewards handler, the record
// book, the store over the platform stand-in, the piggy bank and the social promotions.
void CreatePurchases(InstallContext& root);
void WirePurchases(InstallContext& root);
void StartPurchases(InstallContext& root);

} // namespace QM::Application
