#pragma once

#include "engine/Math.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Affine2.h"
#include "engine/ui/Camera.h"
#include "engine/ui/RectLayout.h"

#include <cstdint>
#include <vector>

namespace Engine {

class Runtime;
class SortingLayers;
class Collider2D;
class Component;
class Object;

enum class UIItemKind : uint8_t { Image, Text, Sprite };

// One drawable of the frame (a UI image or text, or a world sprite) with everything the draw list and the tap
// test need. `toCanvas` maps `local` to canvas units.
struct UIItem {
    UIItemKind kind = UIItemKind::Image;
    Object* object = nullptr;
    Component* component = nullptr;
    int layer = 0;
    int order = 0;
    float z = 0.0f;
    uint32_t sequence = 0; // tree order
    RectPlacement placement;
    float alpha = 1.0f; // canvas group alpha
    int mask = -1;      // innermost clipping mask
    bool blocksRaycasts = true;
    bool hidden = false;  // a mask's graphic that is not shown
    bool inWorld = false; // placement is still in world units (mapped by `camera` after the walk)
    const Camera* camera = nullptr;
};

struct UIMaskItem {
    RectPlacement placement;
    SpriteId sprite = NoSprite;
    int parent = -1;
    bool inWorld = false;
    const Camera* camera = nullptr;
};

struct ColliderItem {
    Collider2D* collider = nullptr;
    Affine2 toWorld;
    int layer = 0;
    int order = 0;
    float z = 0.0f;
    uint32_t sequence = 0;
};

// Walks the runtime's scenes (in order) and then the persistent root, lays out every active UI object, and lists
// what is drawn and what takes taps, sorted in draw order: by sorting layer, sorting order, farther (larger z)
// first, then tree order. Its lists keep their storage from frame to frame.
class UICollector {
public:
    UICollector(Runtime& runtime, const SortingLayers& layers);

    void Collect();

    const std::vector<UIItem>& Items() const { return items_; }
    // Indices into Items(), in draw order.
    const std::vector<uint32_t>& DrawOrder() const { return order_; }
    const std::vector<UIMaskItem>& Masks() const { return masks_; }
    const std::vector<ColliderItem>& Colliders() const { return colliders_; }
    const Camera* MainCamera() const { return mainCamera_; }
    CameraView MainView() const { return mainView_; }

    // The topmost raycast-target UI element at a canvas point whose canvas groups block taps; null when none.
    const UIItem* RaycastUI(Vec2 canvasPoint) const;
    // The topmost collider at a canvas point (seen through the main camera) among the layers in the mask.
    const ColliderItem* PickCollider(Vec2 canvasPoint, uint32_t layerMask = ~0u) const;

private:
    struct State {
        Affine2 world;
        float z = 0.0f;
        float zScale = 1.0f;
        bool inCanvas = false;
        bool worldCanvas = false;
        const Camera* camera = nullptr;
        RectPlacement rect;
        int layer = 0;
        int order = 0;
        float canvasZ = 0.0f;
        float alpha = 1.0f;
        bool blocks = true;
        int mask = -1;
    };

    // The draw order's sort keys by item, kept apart from the items so that sorting touches little memory.
    struct SortKey {
        int layer;
        int order;
        float z;
        uint32_t sequence;
    };

    void Visit(Object* object, const State& parentState);
    void AddItem(UIItemKind kind, Object* object, Component* component, const State& s, bool hidden);

    Runtime& runtime_;
    const SortingLayers& layers_;
    std::vector<UIItem> items_;
    std::vector<uint32_t> order_;
    std::vector<SortKey> keys_;
    std::vector<UIMaskItem> masks_;
    std::vector<ColliderItem> colliders_;
    uint32_t sequence_ = 0;
    const Camera* firstCamera_ = nullptr;
    const Camera* mainCamera_ = nullptr;
    CameraView mainView_;
};

} // namespace Engine
