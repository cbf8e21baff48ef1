/*
 * Turns the collector's sorted items into draw commands once per frame. Build runs a fresh
 * Collect, converts the masks first and then the items, reducing each placement matrix to a
 * centre, size, rotation and flip through QuadOf. Commands refer to masks by index, so both lists
 * must keep the same numbering.
 */
#include "engine/ui/UIRenderer.h"

#include "engine/ui/Image.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/UICollector.h"

#include <cmath>

namespace Engine {
namespace {

struct Quad {
    Vec2 center;
    Vec2 size;
    float rotation;
    bool flipX;
    Vec2 scale;
};

// A negative determinant means the matrix mirrors. The x axis is then negated before its angle is
// taken, and the flip is reported separately: a plain horizontal mirror (a = -1, b = 0) gives
// rotation 0 with flipX, while a vertical mirror gives a half turn with flipX, which is the same
// picture.
Quad QuadOf(const RectPlacement& p) {
    const Affine2& m = p.toCanvas;
    Quad q;
    q.center = m.Apply(p.local.Center());
    q.scale = {m.ScaleX(), m.ScaleY()};
    q.size = {p.local.width * q.scale.x, p.local.height * q.scale.y};
    q.flipX = m.Determinant() < 0.0f;
    q.rotation = q.flipX ? std::atan2(-m.b, -m.a) * Rad2Deg : m.RotationDegrees();
    return q;
}

// Rectangles that do not meet give a zero size instead of a negative one: spans 0 to 10 and 20 to
// 30 yield width 0.
Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x);
    float y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width);
    float y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

} // namespace

UIRenderer::UIRenderer(UICollector& collector) : collector_(collector) {
    list_.commands.reserve(1024);
    list_.masks.reserve(64);
    list_.runs.reserve(256);
    list_.textSprites.reserve(64);
}

void UIRenderer::Tick(const Time& /*time*/) {
    if (autoBuild_) {
        Build();
    }
}

void UIRenderer::Build() {
    collector_.Collect();
    list_.Clear();
    if (const Camera* cam = collector_.MainCamera()) {
        list_.clearColor = cam->BackgroundColor();
    }

    // Masks keep the collector's numbering. A mask inside another is clipped by it when both are plain
    // rectangles; otherwise the inner one alone clips.
    const auto& masks = collector_.Masks();
    for (const UIMaskItem& m : masks) {
        Quad q = QuadOf(m.placement);
        DrawMask dm;
        dm.rect = {q.center.x - q.size.x * 0.5f, q.center.y - q.size.y * 0.5f, q.size.x, q.size.y};
        dm.rotation = q.rotation;
        dm.sprite = m.sprite;
        if (m.parent >= 0) {
            // The parent has a lower index, so it is already in the list and already cut by its
            // own parent; a chain of plain rectangles thus narrows step by step.
            const DrawMask& outer = list_.masks[m.parent];
            if (dm.sprite == NoSprite && outer.sprite == NoSprite && std::fabs(dm.rotation) < 0.01f &&
                std::fabs(outer.rotation) < 0.01f) {
                dm.rect = Intersect(dm.rect, outer.rect);
            }
        }
        list_.masks.push_back(dm);
    }

    const auto& items = collector_.Items();
    for (uint32_t index : collector_.DrawOrder()) {
        const UIItem& item = items[index];
        // The graphic is skipped, but its mask was added above and still clips the children.
        if (item.hidden) {
            continue;
        }
        const Quad q = QuadOf(item.placement);
        DrawCommand cmd;
        bool draw = false;
        switch (item.kind) {
        case UIItemKind::Image:
            draw = static_cast<Image*>(item.component)->BuildCommand(q.center, q.size, q.rotation, item.alpha, cmd);
            cmd.flipX = q.flipX;
            break;
        case UIItemKind::Text:
            draw =
                static_cast<Text*>(item.component)
                    ->BuildCommand(item.placement.local.Size(), q.center, q.scale, q.rotation, item.alpha, list_, cmd);
            break;
        case UIItemKind::Sprite: {
            const auto* sr = static_cast<const SpriteRenderer*>(item.component);
            Color c = sr->GetColor();
            // Images and texts decide for themselves in BuildCommand whether they draw; sprites
            // are checked here, and a fully transparent or empty one adds no command.
            if (c.a > 0.0f && q.size.x > 0.0f && q.size.y > 0.0f) {
                cmd.kind = DrawKind::Sprite;
                cmd.center = q.center;
                cmd.size = q.size;
                cmd.rotation = q.rotation;
                cmd.flipX = q.flipX;
                cmd.color = c;
                cmd.sprite = sr->Sprite();
                draw = true;
            }
            break;
        }
        }
        if (draw) {
            cmd.mask = item.mask;
            list_.commands.push_back(cmd);
        }
    }
}

} // namespace Engine
