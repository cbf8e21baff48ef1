/*
 * Finds the main camera by walking the object trees and converts between world and canvas units.
 * Conversions go through a CameraView, a snapshot that does not follow later camera changes.
 */
#include "engine/ui/Camera.h"

#include "engine/Runtime.h"
#include "engine/ui/Canvas.h"

namespace Engine {
namespace {

constexpr float HalfWidth = Canvas::ReferenceWidth * 0.5f;
constexpr float HalfHeight = Canvas::ReferenceHeight * 0.5f;

// Depth-first, parents before children. An inactive or dying object hides its whole subtree, and a
// found main camera ends the walk.
void Search(const Object* o, Camera*& firstMain, Camera*& first) {
    if (!o->ActiveInHierarchy() || o->IsDestroyPending() || firstMain) {
        return;
    }
    for (size_t i = 0; i < o->ComponentCount(); ++i) {
        UIComponent* ui = AsUI(o->ComponentAt(i));
        if (!ui || ui->Kind() != UIKind::Camera || !ui->Enabled()) {
            continue;
        }
        auto* cam = static_cast<Camera*>(ui);
        // Remembers the fallback but keeps looking, since a marked camera may come later.
        if (!first) {
            first = cam;
        }
        if (cam->IsMain()) {
            firstMain = cam;
            return;
        }
    }
    for (size_t i = 0; i < o->ChildCount() && !firstMain; ++i) {
        Search(o->Child(i), firstMain, first);
    }
}

} // namespace

float CameraView::CanvasUnitsPerWorldUnit() const {
    return HalfHeight / orthographicSize;
}

// With the default view the factor is 960 / 9.6 = 100, so world (1, 2) lands on canvas (640,
// 1160).
Vec2 CameraView::WorldToCanvas(Vec2 world) const {
    float k = CanvasUnitsPerWorldUnit();
    return {(world.x - position.x) * k + HalfWidth, (world.y - position.y) * k + HalfHeight};
}

Vec2 CameraView::CanvasToWorld(Vec2 canvas) const {
    float k = orthographicSize / HalfHeight;
    return {(canvas.x - HalfWidth) * k + position.x, (canvas.y - HalfHeight) * k + position.y};
}

// The same mapping as WorldToCanvas with the offset folded in: for a centre at x = 1, tx is 540 -
// 100 = 440.
Affine2 CameraView::WorldToCanvasMap() const {
    float k = CanvasUnitsPerWorldUnit();
    return {k, 0.0f, 0.0f, k, HalfWidth - position.x * k, HalfHeight - position.y * k};
}

CameraView Camera::View() const {
    CameraView v;
    v.orthographicSize = orthographicSize_;
    if (const Object* o = GetObject()) {
        v.position = o->Position().XY();
    }
    return v;
}

Camera* FindMainCamera(const Runtime& runtime) {
    Camera* firstMain = nullptr;
    Camera* first = nullptr;
    for (size_t i = 0; i < runtime.SceneCount() && !firstMain; ++i) {
        Search(runtime.SceneAt(i), firstMain, first);
    }
    // `first` carries over, so a marked persistent camera beats an unmarked scene camera.
    if (!firstMain) {
        Search(runtime.PersistentRoot(), firstMain, first);
    }
    return firstMain ? firstMain : first;
}

CameraView MainCameraView(const Runtime& runtime) {
    const Camera* cam = FindMainCamera(runtime);
    return cam ? cam->View() : CameraView{};
}

} // namespace Engine
