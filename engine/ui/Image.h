#pragma once

#include "engine/render/DrawList.h"
#include "engine/ui/Graphic.h"

namespace Engine {

enum class ImageType : uint8_t {
    Simple,
    // Nine-slice when the sprite has border insets, else as Simple.
    Sliced,
    // Drawn in part by the fill method, amount and origin.
    Filled,
};

// A sprite or a solid colour quad filling its rectangle.
class Image final : public Graphic {
public:
    Image() : Graphic(UIKind::Image) {}

    SpriteId Sprite() const { return sprite_; }
    void SetSprite(SpriteId sprite) { sprite_ = sprite; }
    ImageType Type() const { return type_; }
    void SetType(ImageType type) { type_ = type; }
    bool PreserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool on) { preserveAspect_ = on; }

    FillMethod GetFillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod method) { fillMethod_ = method; }
    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount) { fillAmount_ = Clamp01(amount); }
    int FillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin) { fillOrigin_ = origin; }
    bool FillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool clockwise) { fillClockwise_ = clockwise; }

    // Solid quads only.
    float CornerRadius() const { return cornerRadius_; }
    void SetCornerRadius(float radius) { cornerRadius_ = radius < 0.0f ? 0.0f : radius; }
    void SetOutline(float width, Color color) {
        outlineWidth_ = width < 0.0f ? 0.0f : width;
        outlineColor_ = color;
    }
    float OutlineWidth() const { return outlineWidth_; }
    Color OutlineColor() const { return outlineColor_; }
    void SetShadow(float softness, Vec2 offset, Color color) {
        shadowSoftness_ = softness < 0.0f ? 0.0f : softness;
        shadowOffset_ = offset;
        shadowColor_ = color;
    }
    float ShadowSoftness() const { return shadowSoftness_; }
    Vec2 ShadowOffset() const { return shadowOffset_; }
    Color ShadowColor() const { return shadowColor_; }

    // Sizes the rectangle to the sprite's pixel size (one canvas unit per pixel).
    void SetNativeSize();

    // The draw command for this image in the given quad (canvas units); false when nothing would be seen.
    bool BuildCommand(Vec2 center, Vec2 size, float rotation, float alpha, DrawCommand& out) const;

private:
    SpriteId sprite_ = NoSprite;
    ImageType type_ = ImageType::Sliced;
    bool preserveAspect_ = false;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    float fillAmount_ = 1.0f;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    float cornerRadius_ = 0.0f;
    float outlineWidth_ = 0.0f;
    Color outlineColor_{0.0f, 0.0f, 0.0f, 1.0f};
    float shadowSoftness_ = 0.0f;
    Vec2 shadowOffset_{0.0f, 0.0f};
    Color shadowColor_{0.0f, 0.0f, 0.0f, 0.25f};
};

} // namespace Engine
