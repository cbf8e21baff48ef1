/*
 * Flattens the active object tree into lists of drawables, clipping masks and colliders, then
 * answers tap queries against them. Collect walks the roots depth first through Visit, which hands
 * each child a copy of the placement, sorting, alpha and mask state worked out for its parent.
 * World placements become canvas units only after the walk, when the main camera is known, and the
 * drawables are then sorted through an index list. RaycastUI and PickCollider read the last
 * Collect, and the pointers they return go stale at the next one.
 */
#include "engine/ui/UICollector.h"

#include "engine/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Collider2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/SortingLayers.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace Engine {
namespace {

// Climbs from the innermost mask to the outermost, so the point must lie in every rectangle on the
// chain; -1 means no mask and passes at once. Only the rectangles count here, not a mask's sprite.
bool InsideMasks(const std::vector<UIMaskItem>& masks, int mask, Vec2 p) {
    for (int m = mask; m >= 0; m = masks[m].parent) {
        const RectPlacement& pl = masks[m].placement;
        if (!pl.local.Contains(pl.toCanvas.Inverse().Apply(p))) {
            return false;
        }
    }
    return true;
}

} // namespace

UICollector::UICollector(Runtime& runtime, const SortingLayers& layers) : runtime_(runtime), layers_(layers) {
    items_.reserve(1024);
    order_.reserve(1024);
    keys_.reserve(1024);
    masks_.reserve(64);
    colliders_.reserve(512);
}

void UICollector::Collect() {
    // order_ is left out of this reset because the check at the end tests last frame's order
    // against the new keys.
    items_.clear();
    masks_.clear();
    colliders_.clear();
    sequence_ = 0;
    firstCamera_ = nullptr;
    mainCamera_ = nullptr;
    const State root;
    for (size_t i = 0; i < runtime_.SceneCount(); ++i) {
        Visit(runtime_.SceneAt(i), root);
    }
    Visit(runtime_.PersistentRoot(), root);
    if (!mainCamera_) {
        mainCamera_ = firstCamera_;
    }
    mainView_ = mainCamera_ ? mainCamera_->View() : CameraView{};

    // World placements go through their camera now that the main camera is known.
    const Affine2 mainMap = mainView_.WorldToCanvasMap();
    // An item without a camera of its own, such as a world sprite, uses the main camera's map.
    // RaycastUI needs these placements in canvas units.
    for (UIItem& item : items_) {
        if (item.inWorld) {
            item.placement.toCanvas =
                (item.camera ? item.camera->View().WorldToCanvasMap() : mainMap) * item.placement.toCanvas;
            item.inWorld = false;
        }
    }
    for (UIMaskItem& m : masks_) {
        if (m.inWorld) {
            m.placement.toCanvas = (m.camera ? m.camera->View().WorldToCanvasMap() : mainMap) * m.placement.toCanvas;
            m.inWorld = false;
        }
    }

    keys_.resize(items_.size());
    for (uint32_t i = 0; i < keys_.size(); ++i) {
        const UIItem& item = items_[i];
        keys_[i] = {item.layer, item.order, item.z, item.sequence};
    }
    // Sequence numbers are unique among items, so ties are always broken and the unstable
    // std::sort gives one definite order. With equal layer and order, z 5 comes before z 2 and so
    // ends up beneath it.
    auto before = [this](uint32_t ia, uint32_t ib) {
        const SortKey& a = keys_[ia];
        const SortKey& b = keys_[ib];
        if (a.layer != b.layer) {
            return a.layer < b.layer;
        }
        if (a.order != b.order) {
            return a.order < b.order;
        }
        if (a.z != b.z) {
            return a.z > b.z;
        }
        return a.sequence < b.sequence;
    };
    // A steady scene keeps last frame's order; checking it is cheaper than sorting again.
    bool stillSorted = order_.size() == keys_.size();
    // When the counts match, order_ still holds each index exactly once, so comparing neighbours
    // is enough to prove the whole order.
    for (size_t i = 1; stillSorted && i < order_.size(); ++i) {
        stillSorted = before(order_[i - 1], order_[i]);
    }
    if (!stillSorted) {
        order_.resize(keys_.size());
        for (uint32_t i = 0; i < order_.size(); ++i) {
            order_[i] = i;
        }
        std::sort(order_.begin(), order_.end(), before);
    }
}

void UICollector::AddItem(UIItemKind kind, Object* object, Component* component, const State& s, bool hidden) {
    UIItem item;
    item.kind = kind;
    item.object = object;
    item.component = component;
    item.layer = s.layer;
    item.order = s.order;
    item.z = s.canvasZ;
    item.sequence = sequence_++;
    item.placement = s.rect;
    item.alpha = s.alpha;
    item.mask = s.mask;
    item.blocksRaycasts = s.blocks;
    item.hidden = hidden;
    item.inWorld = s.worldCanvas;
    item.camera = s.camera;
    items_.push_back(item);
}

// An inactive or dying object cuts off its whole subtree, including any cameras and colliders in
// it. Components are gathered first because the later steps depend on which of them occur
// together.
void UICollector::Visit(Object* o, const State& ps) {
    if (!o->ActiveInHierarchy() || o->IsDestroyPending()) {
        return;
    }
    Canvas* canvas = nullptr;
    CanvasGroup* group = nullptr;
    Image* image = nullptr;
    Text* text = nullptr;
    Mask* mask = nullptr;
    LayoutGroup* layout = nullptr;
    ContentSizeFitter* fitter = nullptr;
    SpriteRenderer* sprite = nullptr;
    Collider2D* collider = nullptr;
    for (size_t i = 0; i < o->ComponentCount(); ++i) {
        UIComponent* ui = AsUI(o->ComponentAt(i));
        if (!ui || !ui->Enabled()) {
            continue;
        }
        switch (ui->Kind()) {
        case UIKind::Canvas:
            // The first enabled component of a kind wins; further ones on the same object are
            // ignored.
            canvas = canvas ? canvas : static_cast<Canvas*>(ui);
            break;
        case UIKind::CanvasGroup:
            group = group ? group : static_cast<CanvasGroup*>(ui);
            break;
        case UIKind::Image:
            image = image ? image : static_cast<Image*>(ui);
            break;
        case UIKind::Text:
            text = text ? text : static_cast<Text*>(ui);
            break;
        case UIKind::Mask:
            mask = mask ? mask : static_cast<Mask*>(ui);
            break;
        case UIKind::LayoutGroup:
            layout = layout ? layout : static_cast<LayoutGroup*>(ui);
            break;
        case UIKind::ContentSizeFitter:
            fitter = fitter ? fitter : static_cast<ContentSizeFitter*>(ui);
            break;
        case UIKind::SpriteRenderer:
            sprite = sprite ? sprite : static_cast<SpriteRenderer*>(ui);
            break;
        case UIKind::Collider2D:
            collider = collider ? collider : static_cast<Collider2D*>(ui);
            break;
        case UIKind::Camera: {
            auto* cam = static_cast<Camera*>(ui);
            if (!firstCamera_) {
                firstCamera_ = cam;
            }
            if (!mainCamera_ && cam->IsMain()) {
                mainCamera_ = cam;
            }
            break;
        }
        }
    }

    State s = ps;
    const Vec3 lp = o->LocalPosition();
    const Vec3 ls = o->LocalScale();
    s.world = ps.world * RectLayout::LocalMatrix(*o);
    // Depth accumulates through scaled parents: a parent at z 2 with depth scale 3 puts a child
    // with local z 4 at 2 + 4 * 3 = 14.
    s.z = ps.z + lp.z * ps.zScale;
    s.zScale = ps.zScale * ls.z;

    if (ps.inCanvas) {
        // The fitter runs before the placement is computed, so the placement is read from the
        // object as the fitter leaves it.
        if (fitter) {
            fitter->Apply(layout, ps.rect.local.Size());
        }
        s.rect = RectLayout::ChildPlacement(ps.rect, *o);
        // A nested canvas can change only the layer and order; camera, depth and masks stay those
        // of the outer canvas.
        if (canvas && canvas->OverrideSorting()) {
            s.layer = canvas->SortingLayer().Index(layers_);
            s.order = canvas->SortingOrder();
        }
    } else if (canvas) {
        s.inCanvas = true;
        s.layer = canvas->SortingLayer().Index(layers_);
        s.order = canvas->SortingOrder();
        s.alpha = 1.0f;
        s.blocks = true;
        s.mask = -1;
        if (canvas->RenderMode() == CanvasRenderMode::ScreenSpace) {
            s.rect = RectLayout::ScreenCanvasPlacement();
            s.worldCanvas = false;
            s.camera = nullptr;
            s.canvasZ = 0.0f;
        } else {
            const RectTransform& rt = o->Rect();
            // The rect is laid around the pivot: a 200 by 100 canvas with pivot (0.5, 0.5) starts
            // at (-100, -50).
            s.rect.local = {-rt.pivot.x * rt.sizeDelta.x, -rt.pivot.y * rt.sizeDelta.y, rt.sizeDelta.x, rt.sizeDelta.y};
            s.rect.toCanvas = s.world;
            s.worldCanvas = true;
            s.camera = canvas->WorldCamera();
            // Every element inside shares this depth, so overlaps within one canvas are settled by
            // sorting order and then tree order.
            s.canvasZ = s.z;
        }
    }

    if (s.inCanvas) {
        if (group) {
            // Otherwise groups combine: alpha 0.5 inside 0.5 gives 0.25, and one non-blocking
            // ancestor switches blocking off for those below.
            if (group->IgnoreParentGroups()) {
                s.alpha = group->GetAlpha();
                s.blocks = group->BlocksRaycasts();
            } else {
                s.alpha *= group->GetAlpha();
                s.blocks = s.blocks && group->BlocksRaycasts();
            }
        }
        if (image) {
            AddItem(UIItemKind::Image, o, image, s, mask && !mask->ShowMaskGraphic());
        }
        if (text) {
            AddItem(UIItemKind::Text, o, text, s, false);
        }
        if (mask) {
            // The mask is registered after the object's own image and text, so it clips only the
            // children. Its parent was pushed earlier and therefore has a lower index, which
            // UIRenderer::Build relies on.
            UIMaskItem m;
            m.placement = s.rect;
            m.sprite = (mask->UseImageAlpha() && image) ? image->Sprite() : NoSprite;
            m.parent = s.mask;
            m.inWorld = s.worldCanvas;
            m.camera = s.camera;
            masks_.push_back(m);
            s.mask = static_cast<int>(masks_.size()) - 1;
        }
        // This must come before the children are visited, since their placements are computed from
        // the rects being arranged.
        if (layout) {
            layout->Arrange(s.rect.local);
        }
    }

    if (sprite) {
        // World sprites bypass AddItem: they use their own sorting values and the world matrix
        // even beneath a canvas, and keep the default alpha and mask, so canvas groups and masks
        // do not affect them.
        UIItem item;
        item.kind = UIItemKind::Sprite;
        item.object = o;
        item.component = sprite;
        item.layer = sprite->SortingLayer().Index(layers_);
        item.order = sprite->SortingOrder();
        item.z = s.z;
        item.sequence = sequence_++;
        const Vec2 size = sprite->DrawSize();
        item.placement.local = {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
        item.placement.toCanvas = s.world;
        item.inWorld = true;
        item.blocksRaycasts = false;
        items_.push_back(item);
    }
    if (collider) {
        ColliderItem c;
        c.collider = collider;
        c.toWorld = s.world;
        // The collider borrows the sorting of the sprite on the same object, so picking follows
        // what is drawn; without a sprite it stays at layer 0, order 0.
        if (sprite) {
            c.layer = sprite->SortingLayer().Index(layers_);
            c.order = sprite->SortingOrder();
        }
        c.z = s.z;
        c.sequence = sequence_++;
        colliders_.push_back(c);
    }

    for (size_t i = 0; i < o->ChildCount(); ++i) {
        Visit(o->Child(i), s);
    }
}

const UIItem* UICollector::RaycastUI(Vec2 p) const {
    for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
        const UIItem& item = items_[*it];
        // Sprites are ruled out before the cast below, which is meant for images and texts.
        if (item.kind == UIItemKind::Sprite || !item.blocksRaycasts) {
            continue;
        }
        if (!static_cast<const Graphic*>(item.component)->RaycastTarget()) {
            continue;
        }
        const Vec2 local = item.placement.toCanvas.Inverse().Apply(p);
        if (item.placement.local.Contains(local) && InsideMasks(masks_, item.mask, p)) {
            return &item;
        }
    }
    return nullptr;
}

// Colliders are not sorted, so one pass keeps the best hit by the draw order's rules turned round:
// of two hits with equal layer and order at z 3 and z 1, the one at z 1 wins. The point goes to
// world units because collider matrices are never mapped to the canvas.
const ColliderItem* UICollector::PickCollider(Vec2 canvasPoint, uint32_t layerMask) const {
    const Vec2 world = mainView_.CanvasToWorld(canvasPoint);
    const ColliderItem* best = nullptr;
    for (const ColliderItem& c : colliders_) {
        if (!(c.collider->LayerBit() & layerMask)) {
            continue;
        }
        if (!c.collider->ContainsLocal(c.toWorld.Inverse().Apply(world))) {
            continue;
        }
        if (!best) {
            best = &c;
            continue;
        }
        bool better = false;
        if (c.layer != best->layer) {
            better = c.layer > best->layer;
        } else if (c.order != best->order) {
            better = c.order > best->order;
        } else if (c.z != best->z) {
            better = c.z < best->z;
        } else {
            better = c.sequence > best->sequence;
        }
        if (better) {
            best = &c;
        }
    }
    return best;
}

} // namespace Engine
