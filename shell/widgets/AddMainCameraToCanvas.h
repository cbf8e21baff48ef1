#pragma once

#include "engine/Handle.h"
#include "engine/Object.h"

namespace Engine {
class Camera;
class Canvas;
} // namespace Engine

namespace QM::UI {

// Points a canvas at the main camera when enabled; the camera is looked up once for every canvas and again only
// when it was destroyed.
class AddMainCameraToCanvas : public Engine::Component {
public:
    Engine::Canvas* Canvas = nullptr;

    static void ForgetCachedCamera();

protected:
    void OnEnable() override;

private:
    static Engine::Handle<Engine::Camera>& CachedCamera();
};

} // namespace QM::UI
