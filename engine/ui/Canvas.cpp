/*
 * Keeps the world camera as a handle, empty for null.
 */
#include "engine/ui/Canvas.h"

#include "engine/ui/Camera.h"

namespace Engine {

void Canvas::SetWorldCamera(Camera* camera) {
    worldCamera_ = camera ? camera->HandleAs<Camera>() : Handle<Camera>();
}

} // namespace Engine
