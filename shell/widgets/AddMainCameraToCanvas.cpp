/*
 * Gives a canvas the main camera on enable, using one static handle shared by all instances, so
 * the search runs only while that handle is empty.
 */
#include "shell/widgets/AddMainCameraToCanvas.h"

#include "engine/Runtime.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"

namespace QM::UI {

Engine::Handle<Engine::Camera>& AddMainCameraToCanvas::CachedCamera() {
    static Engine::Handle<Engine::Camera> camera;
    return camera;
}

// Empties the shared handle, so the next enable searches again even if the old camera still
// exists.
void AddMainCameraToCanvas::ForgetCachedCamera() {
    CachedCamera().Reset();
}

void AddMainCameraToCanvas::OnEnable() {
    Engine::Canvas* canvas = Canvas ? Canvas : GetObject()->GetComponent<Engine::Canvas>();
    Engine::Runtime* rt = GetRuntime();
    if (!canvas || !rt) {
        return;
    }
    Engine::Handle<Engine::Camera>& cached = CachedCamera();
    // A failed search stores nothing, so the next enable tries again.
    if (!cached) {
        if (Engine::Camera* main = Engine::FindMainCamera(*rt)) {
            cached = main->HandleAs<Engine::Camera>();
        }
    }
    canvas->SetWorldCamera(cached.Get());
}

} // namespace QM::UI
