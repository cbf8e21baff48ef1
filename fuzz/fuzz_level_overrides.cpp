// The per-level configuration overrides (a remote value).
#include "FuzzSupport.h"
#include "gameplay/difficulty/LevelConfigOverride.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::Quiet();
    const auto overrides = QM::GamePlay::LevelConfigOverrideData::FromJson(Fuzz::Text(data, size));
    // The lookups and ToJson run on whatever FromJson returned, with no check in between, so
    // rejected text must still give a usable object.
    for (int32_t level : {0, 1, 8, 160}) {
        (void)overrides.GetOverrideDataForLevel(level);
    }
    (void)overrides.ToJson();
    return 0;
}
