// The dynamic-difficulty configuration (a remote value).
#include "FuzzSupport.h"
#include "gameplay/difficulty/DynamicDifficultyConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::Quiet();
    (void)QM::GamePlay::DynamicDifficultyConfigData::FromJson(Fuzz::Text(data, size));
    return 0;
}
