// The social kit's settings.
#include "FuzzSupport.h"
#include "social/kit/SocialFeaturesConfigs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::Quiet();
    (void)Brannock::SocialFeature::SocialFeaturesConfigs::Parse(Fuzz::Text(data, size));
    // Zero whatever Parse made of the text, since a rejected input is no failure.
    return 0;
}
