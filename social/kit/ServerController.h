#pragma once

#include "engine/Object.h"
#include "social/kit/SocialFeatureEvents.h"

namespace Engine {
class Runtime;
}

namespace Brannock::SocialFeature::Internal {

// The kit's runtime root, on the persistent object "Nakama" that the kit makes before the first scene. It
// answers the facade's start-up and clean-up. With the kit switched off in its settings nothing else of the kit
// is built: the start-up answers at once with one completed record and no save.
class ServerController : public Engine::Component {
public:
    static constexpr const char* ObjectName = "Nakama";

    // Makes the "Nakama" object under the persistent root with its controller, and initialises it.
    static ServerController* OnAppPreInitialize(Engine::Runtime& runtime);

    // Subscribes the start-up and the clean-up to the facade's events.
    void Initialize();
    // Only the first call after Initialize does anything.
    void InitializeSdk(const LoadGameDataCallback& callback);
    // Tears the kit down at once (its object goes with it) and reports true.
    void Cleanup(const BoolCallback& callback);

    bool IsInitialized() const { return m_Initialized; }

protected:
    void OnDestroy() override;

private:
    void TearDown();

    bool m_Initialized = false;
    bool subscribed_ = false;
    int quitSubscription_ = 0;
};

} // namespace Brannock::SocialFeature::Internal
