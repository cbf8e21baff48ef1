/*
 * Turns an image's settings into one draw command, and can size its rectangle to its sprite.
 * BuildCommand first rejects what would not show, then fits the aspect, then fills the command, so
 * its out parameter is untouched when it returns false.
 */
#include "engine/ui/Image.h"

#include "engine/Runtime.h"

namespace Engine {

void Image::SetNativeSize() {
    Runtime* rt = GetRuntime();
    const SpriteInfo* info = rt ? rt->Sprites().Info(sprite_) : nullptr;
    if (info && info->pixelSize.x > 0.0f && info->pixelSize.y > 0.0f) {
        RectTransform& rect = GetObject()->Rect();
        Vec2 span = rect.anchorMax - rect.anchorMin;
        // A rectangle stretched on either axis is left alone, since its sizeDelta is then relative
        // to its parent.
        if (span.x == 0.0f && span.y == 0.0f) {
            rect.sizeDelta = info->pixelSize;
        }
    }
}

bool Image::BuildCommand(Vec2 center, Vec2 size, float rotation, float alpha, DrawCommand& out) const {
    Color c = GetColor();
    c.a *= alpha;
    // A tint alpha of zero also drops the outline and shadow, though their own alphas below are
    // scaled by `alpha` alone.
    if (c.a <= 0.0f || size.x <= 0.0f || size.y <= 0.0f) {
        return false;
    }
    if (type_ == ImageType::Filled && fillAmount_ <= 0.0f) {
        return false;
    }
    const SpriteInfo* info = nullptr;
    if (sprite_ != NoSprite) {
        if (Runtime* rt = GetRuntime()) {
            info = rt->Sprites().Info(sprite_);
        }
    }
    if (preserveAspect_ && info && info->pixelSize.x > 0.0f && info->pixelSize.y > 0.0f) {
        float spriteAspect = info->pixelSize.x / info->pixelSize.y;
        // Only the side in excess shrinks, around the same centre: a square sprite in a 200 by 100
        // quad becomes 100 by 100.
        if (size.x / size.y > spriteAspect) {
            size.x = size.y * spriteAspect;
        } else {
            size.y = size.x / spriteAspect;
        }
    }
    out = DrawCommand{};
    out.kind = DrawKind::Sprite;
    out.center = center;
    out.size = size;
    out.rotation = rotation;
    out.color = c;
    out.sprite = sprite_;
    out.nineSlice = type_ == ImageType::Sliced && info && info->HasBorder();
    // A full image keeps the command's default fill.
    if (type_ == ImageType::Filled && fillAmount_ < 1.0f) {
        out.fill.method = fillMethod_;
        out.fill.amount = fillAmount_;
        out.fill.origin = fillOrigin_;
        out.fill.clockwise = fillClockwise_;
    }
    if (sprite_ == NoSprite) {
        out.cornerRadius = cornerRadius_;
        out.outlineWidth = outlineWidth_;
        out.outlineColor = outlineColor_.WithAlpha(outlineColor_.a * alpha);
        out.shadowSoftness = shadowSoftness_;
        out.shadowOffset = shadowOffset_;
        out.shadowColor = shadowColor_.WithAlpha(shadowColor_.a * alpha);
    }
    return true;
}

} // namespace Engine
