#pragma once

#include "engine/Math.h"
#include "engine/ui/Affine2.h"
#include "engine/ui/UIComponent.h"

namespace Engine {

class Runtime;

// What an orthographic camera sees: its centre in world units and its half height. The view always fills the
// reference canvas (1080 x 1920 units), so one world unit is 960 / orthographicSize canvas units.
struct CameraView {
    Vec2 position{0.0f, 0.0f};
    float orthographicSize = 9.6f;

    float CanvasUnitsPerWorldUnit() const;
    Vec2 WorldToCanvas(Vec2 world) const;
    Vec2 CanvasToWorld(Vec2 canvas) const;
    Affine2 WorldToCanvasMap() const;
};

// An orthographic camera looking down +z at the world. Several may exist; the main one draws the world sprites
// and maps taps onto colliders.
class Camera final : public UIComponent {
public:
    Camera() : UIComponent(UIKind::Camera) {}

    float OrthographicSize() const { return orthographicSize_; }
    // Sizes at or below zero are refused (the view would be empty).
    void SetOrthographicSize(float halfHeight) {
        if (halfHeight > 0.0f) {
            orthographicSize_ = halfHeight;
        }
    }
    bool IsMain() const { return main_; }
    void SetMain(bool main) { main_ = main; }
    Color BackgroundColor() const { return background_; }
    void SetBackgroundColor(Color c) { background_ = c; }

    CameraView View() const;
    Vec2 WorldToCanvas(Vec3 world) const { return View().WorldToCanvas(world.XY()); }
    Vec3 CanvasToWorld(Vec2 canvas, float z = 0.0f) const { return Vec3(View().CanvasToWorld(canvas), z); }

private:
    float orthographicSize_ = 9.6f;
    bool main_ = false;
    Color background_{0.96f, 0.93f, 0.85f, 1.0f};
};

// The main camera: the first active camera marked main, else the first active camera, searching the scenes in
// order and then the persistent root. Null when there is none.
Camera* FindMainCamera(const Runtime& runtime);
// The view of the main camera, or the default view (centre at the origin, half height 9.6) when there is none.
CameraView MainCameraView(const Runtime& runtime);

} // namespace Engine
