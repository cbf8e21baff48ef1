#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace Engine {
class Resources;
}

namespace Brannock::SocialFeature {

enum class Environment : int { Live = 0, Dev = 1, Local = 2 };

const char* EnvironmentName(Environment environment);

// The kit's settings, read once from the content asset "SocialFeaturesConfigs" on first use and kept for the run.
class SocialFeaturesConfigs {
public:
    static constexpr std::string_view AssetName = "SocialFeaturesConfigs";

    struct GeneralSection {
        bool EnableSocialKit = true;
        ::Brannock::SocialFeature::Environment Environment = ::Brannock::SocialFeature::Environment::Live;
    };
    struct ServicesSection {
        bool EnableUserProfileService = true;
        bool EnableTeamService = true;
        bool EnableLeaderboardsService = true;
    };

    GeneralSection General;
    ServicesSection Services;

    // Where the asset is read from; set by the composition root before the kit starts.
    static void SetResources(const Engine::Resources* resources);
    // The loaded settings; none (logged once) when the asset is missing or does not parse, and then the kit
    // cannot start.
    static SocialFeaturesConfigs* Instance();
    // Replaces the loaded settings (tests, or a settings text given by hand); null forgets them.
    static void Set(std::unique_ptr<SocialFeaturesConfigs> configs);
    // Parses the settings text; none when it is not a JSON object. Members of the wrong kind keep the defaults.
    static std::unique_ptr<SocialFeaturesConfigs> Parse(std::string_view text);
};

// Static access to the settings by section. Without settings the kit counts as switched off.
class GeneralSettings {
public:
    static bool EnableSocialKit();
    static ::Brannock::SocialFeature::Environment Environment();
    static void SwitchToDev();
    static void SwitchToLive();
};

class ServicesSettings {
public:
    static bool EnableUserProfileService();
    static bool EnableTeamService();
    static bool EnableLeaderboardsService();
};

} // namespace Brannock::SocialFeature
