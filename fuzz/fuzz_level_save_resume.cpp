// The saved level in progress as the game meets it at a start: in the store, then resumed by the real level state
// (level 8, the first level that saves), which must either resume it or start fresh.
#include "FuzzSupport.h"
#include "platform/MemoryPreferenceStore.h"
#include "tests/gameplay/states/LevelHarness.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::Quiet();
    Platform::MemoryPreferenceStore store;
    store.SetInt("GameLevel", 8);
    store.SetString("GameSaveState", Fuzz::Text(data, size));
    LevelHarness harness(store);
    if (!harness.EnterLevel()) {
        std::abort(); // neither resumed nor started fresh
    }
    harness.Step(30);
    return 0;
}
