#pragma once

#include "engine/Handle.h"
#include "engine/ui/SortingLayers.h"
#include "engine/ui/UIComponent.h"

#include <string>
#include <string_view>

namespace Engine {

class Camera;

enum class CanvasRenderMode : uint8_t {
    // Covers the reference canvas; the front end letter-boxes the window, so canvas units never change.
    ScreenSpace,
    // Placed in the world by its object's transform (its rectangle in world units) and drawn through its camera
    // (the main camera when none is set).
    WorldSpace,
};

// The root of a UI tree. Everything under it is laid out by rectangles and drawn in tree order, as one block that
// sorts with the other canvases and the world sprites by (sorting layer, sorting order). A canvas inside another
// canvas is laid out as a child; it sorts on its own only with override sorting on.
class Canvas final : public UIComponent {
public:
    static constexpr float ReferenceWidth = 1080.0f;
    static constexpr float ReferenceHeight = 1920.0f;

    Canvas() : UIComponent(UIKind::Canvas) {}

    CanvasRenderMode RenderMode() const { return renderMode_; }
    void SetRenderMode(CanvasRenderMode mode) { renderMode_ = mode; }

    const std::string& SortingLayerName() const { return sortingLayer_.Name(); }
    void SetSortingLayerName(std::string_view name) { sortingLayer_.SetName(name); }
    const SortingLayerRef& SortingLayer() const { return sortingLayer_; }
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    bool OverrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool on) { overrideSorting_ = on; }

    Camera* WorldCamera() const { return worldCamera_.Get(); }
    void SetWorldCamera(Camera* camera);

private:
    CanvasRenderMode renderMode_ = CanvasRenderMode::ScreenSpace;
    SortingLayerRef sortingLayer_;
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
    Handle<Camera> worldCamera_;
};

} // namespace Engine
