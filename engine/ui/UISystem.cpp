/*
 * Registers the input and draw systems with the runtime on construction and removes them on
 * destruction, before the members themselves are destroyed.
 */
#include "engine/ui/UISystem.h"

#include "engine/Runtime.h"

namespace Engine {

UISystem::UISystem(Runtime& runtime)
    : runtime_(runtime), collector_(runtime, layers_), input_(runtime, collector_), renderer_(collector_) {
    runtime_.AddSystem(FramePhase::Input, &input_);
    runtime_.AddSystem(FramePhase::Draw, &renderer_);
}

UISystem::~UISystem() {
    runtime_.RemoveSystem(&input_);
    runtime_.RemoveSystem(&renderer_);
}

} // namespace Engine
