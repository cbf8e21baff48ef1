#pragma once

#include "engine/ui/InputSystem.h"
#include "engine/ui/SortingLayers.h"
#include "engine/ui/UICollector.h"
#include "engine/ui/UIRenderer.h"

namespace Engine {

class Runtime;

// The UI, world-sprite and input layer of one runtime: the sorting layers, the input system (Input phase) and the
// draw-list builder (Draw phase). Make it after the runtime and let it go first; unload the scenes before it goes
// when their components still talk to it.
class UISystem {
public:
    explicit UISystem(Runtime& runtime);
    ~UISystem();
    UISystem(const UISystem&) = delete;
    UISystem& operator=(const UISystem&) = delete;

    SortingLayers& Layers() { return layers_; }
    InputSystem& Input() { return input_; }
    UIRenderer& Renderer() { return renderer_; }
    UICollector& Collector() { return collector_; }
    // The draw list of the last step.
    const DrawList& List() const { return renderer_.List(); }

private:
    Runtime& runtime_;
    SortingLayers layers_;
    UICollector collector_;
    InputSystem input_;
    UIRenderer renderer_;
};

} // namespace Engine
