#pragma once

#include "engine/Math.h"
#include "engine/ui/Affine2.h"

namespace Engine {

class Object;
struct RectTransform;

// Where a UI object sits: its rectangle in its own local space (the pivot at the origin) and the map from that
// space to canvas units.
struct RectPlacement {
    Rect local;
    Affine2 toCanvas;
};

// Rectangle layout. A rectangle object is placed in its parent's rectangle by its anchors, pivot, anchored
// position and size delta, then scaled and rotated about its pivot by its local scale and rotation; the objects
// right under a canvas use the canvas rectangle. An object under a canvas that is not a rectangle object keeps
// its parent's rectangle, moved by its local position. The per-frame walk lays everything out once a frame; the
// queries below lay out one object on demand (applying the content size fitters and layout groups on its way
// down), with no allocation.
class RectLayout {
public:
    // The child's rectangle (its own local space) and pivot point (parent's local space) in a parent rectangle.
    static Rect ChildRect(const Rect& parentRect, const RectTransform& rect, Vec2& pivotPoint);
    static RectPlacement ChildPlacement(const RectPlacement& parent, const Object& child);
    // The rectangle of a screen-space canvas: the whole reference canvas.
    static RectPlacement ScreenCanvasPlacement();
    // Position, rotation and scale of an object relative to its parent.
    static Affine2 LocalMatrix(const Object& object);
    // Local-to-world map of an object (world units).
    static Affine2 WorldMatrix(const Object* object);

    // Lays out one object; false when it is not under a canvas.
    static bool Resolve(const Object* object, RectPlacement& out);
    // Axis-aligned bounds in canvas units.
    static bool CanvasBounds(const Object* object, Rect& out);
    // The pivot point in canvas units, and a move of the anchored position that puts it at a canvas point.
    static bool CanvasPivot(const Object* object, Vec2& out);
    static bool MovePivotTo(Object* object, Vec2 canvasPoint);
    // A canvas point in the object's local space (the space of its local rectangle).
    static bool CanvasToLocal(const Object* object, Vec2 canvasPoint, Vec2& out);
    // The bounds of `target`'s rectangle in `space`'s local space.
    static bool BoundsIn(const Object* target, const Object* space, Rect& out);
};

} // namespace Engine
