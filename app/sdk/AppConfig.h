#pragma once

#include "core/Asset.h"

#include <string>

namespace QM::Application {

// The ad unit identifiers of each platform: settings, empty in the desktop build.
class AppConfig : public Keel::Asset {
public:
    std::string RewardedAdUnitIdAndroid;
    std::string RewardedAdUnitIdIos;
    std::string InterstitialAdUnitIdAndroid;
    std::string InterstitialAdUnitIdIos;
    std::string BannerAdUnitIdAndroid;
    std::string BannerAdUnitIdIos;

    void Configure(const nlohmann::json& fields) override;

    const std::string& InterstitialAdUnit() const { return InterstitialAdUnitIdAndroid; }
    const std::string& RewardedAdUnit() const { return RewardedAdUnitIdAndroid; }
    const std::string& BannerAdUnit() const { return BannerAdUnitIdAndroid; }
};

} // namespace QM::Application
