// Animator controllers: parameters, states, steps and transitions.
#include "FuzzSupport.h"
#include "engine/tween/AnimatorController.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::Quiet();
    (void)Engine::AnimatorController::FromText(Fuzz::Text(data, size), "fuzz");
    return 0;
}
