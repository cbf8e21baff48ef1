#pragma once

#include "engine/Math.h"
#include "engine/ui/TextLayout.h"

#include <memory>
#include <string>

namespace Engine {
class Button;
class Image;
class Object;
class Runtime;
class Text;
} // namespace Engine

namespace QM::UI {

class ButtonClickAnimationConfig;

// Builds the rectangles, pictures, labels and buttons of the game's view templates. Pictures are the art of
// content/art ("panel", "button_green") or emoji ("1f496"); every button it makes carries the press animation
// with the shared timings.
class ViewBuilder {
public:
    ViewBuilder(Engine::Runtime& runtime, ButtonClickAnimationConfig* pressTimings)
        : runtime_(runtime), press_(pressTimings) {}

    Engine::Runtime& Runtime() const { return runtime_; }
    ButtonClickAnimationConfig* PressTimings() const { return press_; }

    // A detached root with its own canvas covering the screen, for a template builder to fill.
    std::unique_ptr<Engine::Object> CanvasRoot(const std::string& name, int sortingOrder,
                                               const std::string& sortingLayer = "Default") const;
    // A centred rectangle at an offset from its parent's anchor point (the parent's centre unless `anchor` says).
    static Engine::Object* Box(Engine::Object* parent, const std::string& name, Engine::Vec2 position,
                               Engine::Vec2 size, Engine::Vec2 anchor = {0.5f, 0.5f});
    // A rectangle filling its parent.
    static Engine::Object* Fill(Engine::Object* parent, const std::string& name);

    Engine::Image* Art(Engine::Object* object, const std::string& art, bool sliced = false) const;
    Engine::Image* Emoji(Engine::Object* object, const std::string& hex) const;
    static Engine::Image* Solid(Engine::Object* object, Engine::Color color, float cornerRadius = 0.0f);
    static Engine::Text* Label(Engine::Object* object, const std::string& text, float size, Engine::Color color,
                               Engine::TextAlignH align = Engine::TextAlignH::Center, bool bold = false);
    // A pressable picture with an optional caption child "Caption".
    Engine::Button* Button(Engine::Object* parent, const std::string& name, Engine::Vec2 position, Engine::Vec2 size,
                           const std::string& art, const std::string& caption = {}, float captionSize = 56.0f) const;

    // The sprite id of an art or emoji picture.
    int ArtSprite(const std::string& art) const;
    int EmojiSprite(const std::string& hex) const;

    static constexpr Engine::Color Ink = Engine::Color::FromRgb(0x5a3a1e);
    static constexpr Engine::Color Cream = Engine::Color::FromRgb(0xfff6e2);

private:
    Engine::Runtime& runtime_;
    ButtonClickAnimationConfig* press_;
};

} // namespace QM::UI
