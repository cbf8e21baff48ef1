/*
 * Loads the ad unit identifiers of both platforms from a JSON object; AdsMediationInit reads them
 * through the accessors, which return the Android fields.
 */
#include "app/sdk/AppConfig.h"

#include "core/variables/Variables.h"

namespace QM::Application {

// Each key is spelled like the member it fills, so renaming one in the data means changing it here
// too.
void AppConfig::Configure(const nlohmann::json& fields) {
    Keel::Variables::ReadField(fields, "RewardedAdUnitIdAndroid", RewardedAdUnitIdAndroid, name());
    Keel::Variables::ReadField(fields, "RewardedAdUnitIdIos", RewardedAdUnitIdIos, name());
    Keel::Variables::ReadField(fields, "InterstitialAdUnitIdAndroid", InterstitialAdUnitIdAndroid, name());
    Keel::Variables::ReadField(fields, "InterstitialAdUnitIdIos", InterstitialAdUnitIdIos, name());
    Keel::Variables::ReadField(fields, "BannerAdUnitIdAndroid", BannerAdUnitIdAndroid, name());
    Keel::Variables::ReadField(fields, "BannerAdUnitIdIos", BannerAdUnitIdIos, name());
}

} // namespace QM::Application
