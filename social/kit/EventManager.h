#pragma once

#include "social/kit/SocialFeatureEvents.h"

namespace Brannock::SocialFeature {

// The kit's internal traffic. Only the broadcast that the kit has finished starting is carried so far: every
// bound service hears it.
class EventManager {
public:
    using SignatureMethod2 = Keel::Events::Delegate<void>;

    static void SdkInitialised() { RaiseSocialEvent(OnSdkInitialised); }

    static inline SocialEvent<SignatureMethod2> OnSdkInitialised;
};

} // namespace Brannock::SocialFeature
