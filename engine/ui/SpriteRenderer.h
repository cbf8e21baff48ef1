#pragma once

#include "engine/render/DrawList.h"
#include "engine/tween/IFadeTarget.h"
#include "engine/ui/SortingLayers.h"
#include "engine/ui/UIComponent.h"

#include <string>
#include <string_view>

namespace Engine {

// A sprite in the world, drawn through the main camera at its object's position, rotation and scale. It sorts
// with the canvases by (sorting layer, sorting order), then farther (larger z) first.
class SpriteRenderer final : public UIComponent, public IFadeTarget {
public:
    static constexpr float PixelsPerUnit = 100.0f;

    SpriteRenderer() : UIComponent(UIKind::SpriteRenderer) {}

    SpriteId Sprite() const { return sprite_; }
    void SetSprite(SpriteId sprite) { sprite_ = sprite; }
    Color GetColor() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    float Alpha() const { return color_.a; }
    float GetAlpha() const override { return color_.a; }
    void SetAlpha(float alpha) override { color_.a = alpha; }
    // Size in world units before the object's scale; zero takes the sprite's pixel size at 100 pixels a unit.
    Vec2 Size() const { return size_; }
    void SetSize(Vec2 size) { size_ = size; }

    const std::string& SortingLayerName() const { return sortingLayer_.Name(); }
    void SetSortingLayerName(std::string_view name) { sortingLayer_.SetName(name); }
    const SortingLayerRef& SortingLayer() const { return sortingLayer_; }
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    // The size to draw, world units before scale.
    Vec2 DrawSize() const;

private:
    SpriteId sprite_ = NoSprite;
    Color color_ = Color::White();
    Vec2 size_{1.0f, 1.0f};
    SortingLayerRef sortingLayer_;
    int sortingOrder_ = 0;
};

} // namespace Engine
