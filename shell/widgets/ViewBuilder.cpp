/*
 * Assembles view templates from engine objects and components. CanvasRoot makes a parentless root
 * that the caller owns, Box and Fill add child rectangles under a given parent, and Art, Emoji,
 * Solid and Label each put one component on an existing object. Button chains these steps into a
 * whole control. The builder keeps no record of what it made, so the returned pointer is the
 * caller's handle for further changes.
 */
#include "shell/widgets/ViewBuilder.h"

#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/widgets/ButtonClick.h"

namespace QM::UI {

std::unique_ptr<Engine::Object> ViewBuilder::CanvasRoot(const std::string& name, int sortingOrder,
                                                        const std::string& sortingLayer) const {
    auto root = std::make_unique<Engine::Object>(name);
    root->SetIsRect(true);
    auto& r = root->Rect();
    r.anchorMin = {0.0f, 0.0f};
    r.anchorMax = {1.0f, 1.0f};
    r.sizeDelta = {0.0f, 0.0f};
    auto* canvas = root->AddComponent<Engine::Canvas>();
    canvas->SetSortingLayerName(sortingLayer);
    canvas->SetSortingOrder(sortingOrder);
    return root;
}

Engine::Object* ViewBuilder::Box(Engine::Object* parent, const std::string& name, Engine::Vec2 position,
                                 Engine::Vec2 size, Engine::Vec2 anchor) {
    Engine::Object* o = parent->CreateChild(name);
    o->SetIsRect(true);
    auto& r = o->Rect();
    // Both anchors on one point make sizeDelta the full size: {300, 120} gives a rectangle of 300
    // by 120, whatever the parent measures.
    r.anchorMin = r.anchorMax = anchor;
    r.pivot = {0.5f, 0.5f};
    r.anchoredPosition = position;
    r.sizeDelta = size;
    return o;
}

Engine::Object* ViewBuilder::Fill(Engine::Object* parent, const std::string& name) {
    Engine::Object* o = parent->CreateChild(name);
    o->SetIsRect(true);
    auto& r = o->Rect();
    r.anchorMin = {0.0f, 0.0f};
    r.anchorMax = {1.0f, 1.0f};
    r.anchoredPosition = {0.0f, 0.0f};
    // With the anchors spread over the whole parent, a zero sizeDelta means no difference from the
    // parent's size.
    r.sizeDelta = {0.0f, 0.0f};
    return o;
}

// The prefix keeps the two picture families apart: "panel" is interned as "art/panel", while
// EmojiSprite turns "1f496" into "emoji/1f496".
int ViewBuilder::ArtSprite(const std::string& art) const {
    return runtime_.Sprites().Intern("art/" + art);
}
int ViewBuilder::EmojiSprite(const std::string& hex) const {
    return runtime_.Sprites().Intern("emoji/" + hex);
}

Engine::Image* ViewBuilder::Art(Engine::Object* object, const std::string& art, bool sliced) const {
    auto* image = object->AddComponent<Engine::Image>();
    image->SetSprite(ArtSprite(art));
    image->SetType(sliced ? Engine::ImageType::Sliced : Engine::ImageType::Simple);
    return image;
}

Engine::Image* ViewBuilder::Emoji(Engine::Object* object, const std::string& hex) const {
    auto* image = object->AddComponent<Engine::Image>();
    image->SetSprite(EmojiSprite(hex));
    image->SetType(Engine::ImageType::Simple);
    image->SetPreserveAspect(true);
    return image;
}

Engine::Image* ViewBuilder::Solid(Engine::Object* object, Engine::Color color, float cornerRadius) {
    auto* image = object->AddComponent<Engine::Image>();
    image->SetColor(color);
    image->SetCornerRadius(cornerRadius);
    return image;
}

Engine::Text* ViewBuilder::Label(Engine::Object* object, const std::string& text, float size, Engine::Color color,
                                 Engine::TextAlignH align, bool bold) {
    auto* label = object->AddComponent<Engine::Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetColor(color);
    label->SetBold(bold);
    label->SetAlignment(align, Engine::TextAlignV::Middle);
    // A value longer than the box was made for (a level of four digits, a long translation) shrinks into the box
    // instead of running into its neighbours.
    label->SetBestFit(true, size * 0.5f);
    // The text takes no pointer hits, so a caption lying over a button does not catch the press
    // meant for it.
    label->SetRaycastTarget(false);
    return label;
}

Engine::Button* ViewBuilder::Button(Engine::Object* parent, const std::string& name, Engine::Vec2 position,
                                    Engine::Vec2 size, const std::string& art, const std::string& caption,
                                    float captionSize) const {
    Engine::Object* o = Box(parent, name, position, size);
    // Sliced, because the caller picks the size and the picture's border should not stretch with
    // it.
    Art(o, art, true);
    auto* button = o->AddComponent<Engine::Button>();
    AddPressAnimation(button, press_);
    // An empty caption makes no child, so code that looks up "Caption" must expect to find none.
    if (!caption.empty()) {
        // A 300 by 120 button gets a caption box of 260 by 96. Its centre sits 6 off the button's
        // along y, which leaves margins of 20 at both sides, and of 6 and 18 across the height.
        Engine::Object* c = Box(o, "Caption", {0.0f, 6.0f}, {size.x - 40.0f, size.y - 24.0f});
        Engine::Text* label = Label(c, caption, captionSize, Engine::Color::White(), Engine::TextAlignH::Center, true);
        label->SetBestFit(true, captionSize * 0.5f);
    }
    return button;
}

} // namespace QM::UI
