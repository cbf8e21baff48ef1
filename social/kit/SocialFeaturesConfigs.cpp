/*
 * Loads the kit's settings from a content asset on first use and answers queries from the cached
 * copy. SetResources names the source and empties the cache; the first Instance call then loads
 * and parses the text, and the static getters read through Instance. Set bypasses loading with a
 * ready object. Without settings the switches read as off and the environment as Live.
 */
#include "social/kit/SocialFeaturesConfigs.h"

#include "engine/Log.h"
#include "engine/scene/Resources.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace Brannock::SocialFeature {
namespace {

struct Store {
    const Engine::Resources* resources = nullptr;
    std::unique_ptr<SocialFeaturesConfigs> configs;
    // True once a load was attempted or settings were set by hand, so a missing or broken asset is
    // logged once, not at every query.
    bool tried = false;
};

// A function-local static is built on first use, so the store is ready even for a caller that runs
// during static initialisation.
Store& S() {
    static Store store;
    return store;
}

// A missing member silently keeps the built-in value, while one of the wrong kind keeps it and is
// logged.
void ReadBool(const nlohmann::json& section, const char* member, bool& out) {
    auto it = section.find(member);
    if (it == section.end()) {
        return;
    }
    if (it->is_boolean()) {
        out = it->get<bool>();
    } else {
        Engine::Log::Error(std::string("[ERR][SOCIAL] SocialFeaturesConfigs: \"") + member +
                           "\" is not a boolean; kept the built-in value");
    }
}

// Accepts a name or a number. Names must match exactly: "Dev" is taken, but "dev" matches none and
// ends at the log line with the value unchanged.
void ReadEnvironment(const nlohmann::json& section, Environment& out) {
    auto it = section.find("Environment");
    if (it == section.end()) {
        return;
    }
    if (it->is_string()) {
        const std::string name = it->get<std::string>();
        for (Environment e : {Environment::Live, Environment::Dev, Environment::Local}) {
            if (name == EnvironmentName(e)) {
                out = e;
                return;
            }
        }
    } else if (it->is_number_integer()) {
        const int64_t v = it->get<int64_t>();
        // The range is checked before the cast, so a number such as 3 never becomes an Environment
        // without a name.
        if (v >= 0 && v <= 2) {
            out = static_cast<Environment>(v);
            return;
        }
    }
    Engine::Log::Error("[ERR][SOCIAL] SocialFeaturesConfigs: unknown environment; kept Live");
}

} // namespace

const char* EnvironmentName(Environment environment) {
    switch (environment) {
    case Environment::Live:
        return "Live";
    case Environment::Dev:
        return "Dev";
    case Environment::Local:
        return "Local";
    }
    return "Live";
}

// Pointers handed out earlier by Instance die with the cached settings. Clearing the flag lets the
// next query load again, even after a failed attempt.
void SocialFeaturesConfigs::SetResources(const Engine::Resources* resources) {
    Store& s = S();
    s.resources = resources;
    s.configs.reset();
    s.tried = false;
}

std::unique_ptr<SocialFeaturesConfigs> SocialFeaturesConfigs::Parse(std::string_view text) {
    // The last argument turns exceptions off, so broken text comes back as a discarded value.
    auto parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        return nullptr;
    }
    auto configs = std::make_unique<SocialFeaturesConfigs>();
    // A section that is absent or not an object is skipped, and its settings stay at their
    // built-in values.
    if (auto general = parsed.find("General"); general != parsed.end() && general->is_object()) {
        ReadBool(*general, "EnableSocialKit", configs->General.EnableSocialKit);
        ReadEnvironment(*general, configs->General.Environment);
    }
    if (auto services = parsed.find("Services"); services != parsed.end() && services->is_object()) {
        ReadBool(*services, "EnableUserProfileService", configs->Services.EnableUserProfileService);
        ReadBool(*services, "EnableTeamService", configs->Services.EnableTeamService);
        ReadBool(*services, "EnableLeaderboardsService", configs->Services.EnableLeaderboardsService);
    }
    return configs;
}

SocialFeaturesConfigs* SocialFeaturesConfigs::Instance() {
    Store& s = S();
    if (s.configs || s.tried) {
        return s.configs.get();
    }
    // Marked before loading, so both failures below also count as the one attempt.
    s.tried = true;
    std::optional<std::string> text;
    if (s.resources) {
        text = s.resources->LoadText("assets", AssetName);
    }
    if (!text) {
        Engine::Log::Error(
            "[ERR][SOCIAL] The settings asset SocialFeaturesConfigs is missing; the social kit stays off");
        return nullptr;
    }
    s.configs = Parse(*text);
    if (!s.configs) {
        Engine::Log::Error("[ERR][SOCIAL] The settings asset SocialFeaturesConfigs does not parse; the social kit "
                           "stays off");
    }
    return s.configs.get();
}

// Takes ownership. A null argument counts as loaded, so Instance then returns null without reading
// the asset.
void SocialFeaturesConfigs::Set(std::unique_ptr<SocialFeaturesConfigs> configs) {
    Store& s = S();
    s.configs = std::move(configs);
    s.tried = true;
}

bool GeneralSettings::EnableSocialKit() {
    auto* c = SocialFeaturesConfigs::Instance();
    return c && c->General.EnableSocialKit;
}

::Brannock::SocialFeature::Environment GeneralSettings::Environment() {
    auto* c = SocialFeaturesConfigs::Instance();
    return c ? c->General.Environment : ::Brannock::SocialFeature::Environment::Live;
}

// Changes only the cached copy in memory; the next SetResources or Set discards it. Without
// settings the call does nothing.
void GeneralSettings::SwitchToDev() {
    if (auto* c = SocialFeaturesConfigs::Instance()) {
        c->General.Environment = ::Brannock::SocialFeature::Environment::Dev;
    }
}

void GeneralSettings::SwitchToLive() {
    if (auto* c = SocialFeaturesConfigs::Instance()) {
        c->General.Environment = ::Brannock::SocialFeature::Environment::Live;
    }
}

// Reports the service's own switch alone; the kit's main switch is not consulted, so a caller that
// needs both must ask for both.
bool ServicesSettings::EnableUserProfileService() {
    auto* c = SocialFeaturesConfigs::Instance();
    return c && c->Services.EnableUserProfileService;
}

bool ServicesSettings::EnableTeamService() {
    auto* c = SocialFeaturesConfigs::Instance();
    return c && c->Services.EnableTeamService;
}

bool ServicesSettings::EnableLeaderboardsService() {
    auto* c = SocialFeaturesConfigs::Instance();
    return c && c->Services.EnableLeaderboardsService;
}

} // namespace Brannock::SocialFeature
