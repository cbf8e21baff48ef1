#pragma once

#include "engine/Object.h"

#include <string>

namespace Keel::Variables {
class DBString;
}
namespace Platform::Sdk {
class IDeviceIdentity;
class IEventAnalyticsSdk;
class ISocialNetworkSdk;
} // namespace Platform::Sdk

namespace QM::Application {

// Starts the event-analytics SDK with the device's identifier as the user id. Nothing it does can stop the boot:
// a failure is logged and the start-up goes on.
class DDNAInit : public Engine::Component {
public:
    static constexpr int LiveEnvironment = 1;

    Keel::Variables::DBString* DDNAUserId = nullptr;
    Platform::Sdk::IEventAnalyticsSdk* EventAnalytics = nullptr;
    Platform::Sdk::IDeviceIdentity* Device = nullptr;

    // Settings of the event-analytics service, used when the SDK has no configuration asset of its own.
    std::string DevelopmentKey;
    std::string LiveKey;
    std::string CollectUrl;
    std::string EngageUrl;

    void InitializeDDNA();

protected:
    void Awake() override;
};

// Makes sure the social-network SDK is started and reports the app's activation to it.
class FacebookController : public Engine::Component {
public:
    Platform::Sdk::ISocialNetworkSdk* SocialNetwork = nullptr;

    void InitCallback();
    // The game's time stands still while the SDK puts its own screen over it.
    void OnHideGame(bool isGameShown);

protected:
    void Awake() override;
};

} // namespace QM::Application
