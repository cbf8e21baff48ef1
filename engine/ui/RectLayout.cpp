/*
 * Turns anchors, pivots and local transforms into a rectangle plus a map to canvas units for a
 * single object. Resolve climbs to the canvas, takes the root placement there, and builds each
 * level from its parent's on the way back down. The remaining queries resolve one or two objects
 * and convert points or bounds through those maps or their inverses. Resolving can change
 * rectangles, because size fitters and layout groups are applied as it goes.
 */
#include "engine/ui/RectLayout.h"

#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"

namespace Engine {
namespace {

RectPlacement RootPlacement(const Canvas& canvas, const Object& object) {
    if (canvas.RenderMode() == CanvasRenderMode::ScreenSpace) {
        return RectLayout::ScreenCanvasPlacement();
    }
    const RectTransform& rt = object.Rect();
    RectPlacement p;
    // Puts the pivot at the origin: a pivot of (0.5, 0.5) with a size of 200 by 100 gives a
    // rectangle from (-100, -50) to (100, 50).
    p.local = {-rt.pivot.x * rt.sizeDelta.x, -rt.pivot.y * rt.sizeDelta.y, rt.sizeDelta.x, rt.sizeDelta.y};
    CameraView view;
    if (const Camera* cam = canvas.WorldCamera()) {
        view = cam->View();
    } else if (const Runtime* rt2 = object.GetRuntime()) {
        view = MainCameraView(*rt2);
    }
    // The right-hand map applies first: local to world, then world to canvas.
    p.toCanvas = view.WorldToCanvasMap() * RectLayout::WorldMatrix(&object);
    return p;
}

} // namespace

// The size delta is added to the span between the anchors. In a parent from x = 0 to 400, anchors
// 0 and 1 with a size delta of -20 give a width of 380; with pivot 0.5 and no anchored offset, the
// pivot lands at 200 and the rectangle starts at -190.
Rect RectLayout::ChildRect(const Rect& parentRect, const RectTransform& rect, Vec2& pivotPoint) {
    const Vec2 parentMin = parentRect.Min();
    const Vec2 parentSize = parentRect.Size();
    const Vec2 anchorMin = parentMin + Vec2::Scale(rect.anchorMin, parentSize);
    const Vec2 anchorMax = parentMin + Vec2::Scale(rect.anchorMax, parentSize);
    const Vec2 span = anchorMax - anchorMin;
    const Vec2 size = span + rect.sizeDelta;
    pivotPoint = anchorMin + Vec2::Scale(span, rect.pivot) + rect.anchoredPosition;
    return {-rect.pivot.x * size.x, -rect.pivot.y * size.y, size.x, size.y};
}

RectPlacement RectLayout::ChildPlacement(const RectPlacement& parent, const Object& child) {
    RectPlacement p;
    if (child.IsRect()) {
        Vec2 pivot;
        p.local = ChildRect(parent.local, child.Rect(), pivot);
        // The local position plays no part for a rectangle object; its anchors decide where the
        // pivot goes.
        p.toCanvas = parent.toCanvas * Affine2::Trs(pivot, child.LocalRotation(), child.LocalScale().XY());
    } else {
        p.local = parent.local;
        p.toCanvas = parent.toCanvas * LocalMatrix(child);
    }
    return p;
}

RectPlacement RectLayout::ScreenCanvasPlacement() {
    return {{0.0f, 0.0f, Canvas::ReferenceWidth, Canvas::ReferenceHeight}, Affine2{}};
}

Affine2 RectLayout::LocalMatrix(const Object& object) {
    return Affine2::Trs(object.LocalPosition().XY(), object.LocalRotation(), object.LocalScale().XY());
}

Affine2 RectLayout::WorldMatrix(const Object* object) {
    if (!object) {
        return {};
    }
    return WorldMatrix(object->Parent()) * LocalMatrix(*object);
}

bool RectLayout::Resolve(const Object* object, RectPlacement& out) {
    if (!object) {
        return false;
    }
    Object* parent = object->Parent();
    RectPlacement parentPlacement;
    // The parent comes first, so a canvas below another enabled canvas is laid out as an ordinary
    // child. The object's own canvas counts only when nothing above it resolves.
    if (parent && Resolve(parent, parentPlacement)) {
        // The fitter and the parent's group must run before ChildPlacement, which reads the
        // rectangle they may have changed.
        if (auto* fitter = FindEnabledUI<ContentSizeFitter>(object, UIKind::ContentSizeFitter)) {
            fitter->Apply(FindEnabledUI<LayoutGroup>(object, UIKind::LayoutGroup), parentPlacement.local.Size());
        }
        if (auto* group = FindEnabledUI<LayoutGroup>(parent, UIKind::LayoutGroup)) {
            group->Arrange(parentPlacement.local);
        }
        out = ChildPlacement(parentPlacement, *object);
        return true;
    }
    if (const Canvas* canvas = FindEnabledUI<Canvas>(object, UIKind::Canvas)) {
        out = RootPlacement(*canvas, *object);
        return true;
    }
    return false;
}

bool RectLayout::CanvasBounds(const Object* object, Rect& out) {
    RectPlacement p;
    if (!Resolve(object, p)) {
        return false;
    }
    out = TransformBounds(p.toCanvas, p.local);
    return true;
}

bool RectLayout::CanvasPivot(const Object* object, Vec2& out) {
    RectPlacement p;
    if (!Resolve(object, p)) {
        return false;
    }
    // The pivot is the origin of local space, so mapping (0, 0) is enough.
    out = p.toCanvas.Apply({0.0f, 0.0f});
    return true;
}

bool RectLayout::MovePivotTo(Object* object, Vec2 canvasPoint) {
    RectPlacement parent;
    if (!object || !object->IsRect() || !Resolve(object->Parent(), parent)) {
        return false;
    }
    Vec2 pivot;
    // Only the pivot point is wanted here. It and the target are both in the parent's space, so
    // their difference can go straight onto the anchored position: from (50, 20) to (80, 20) adds
    // (30, 0).
    ChildRect(parent.local, object->Rect(), pivot);
    Vec2 target = parent.toCanvas.Inverse().Apply(canvasPoint);
    object->Rect().anchoredPosition += target - pivot;
    return true;
}

bool RectLayout::CanvasToLocal(const Object* object, Vec2 canvasPoint, Vec2& out) {
    RectPlacement p;
    if (!Resolve(object, p)) {
        return false;
    }
    out = p.toCanvas.Inverse().Apply(canvasPoint);
    return true;
}

bool RectLayout::BoundsIn(const Object* target, const Object* space, Rect& out) {
    RectPlacement t;
    RectPlacement s;
    if (!Resolve(target, t) || !Resolve(space, s)) {
        return false;
    }
    // Goes through canvas units, the space both placements share. If the two are rotated against
    // each other, the result is the box around the turned rectangle.
    out = TransformBounds(s.toCanvas.Inverse() * t.toCanvas, t.local);
    return true;
}

} // namespace Engine
