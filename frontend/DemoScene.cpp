#include "frontend/DemoScene.h"

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <memory>
#include <string>

namespace Frontend {

namespace {

using Engine::Color;
using Engine::Object;
using Engine::Vec2;

Object* Box(Object* parent, const std::string& name, Vec2 position, Vec2 size) {
    Object* o = parent->CreateChild(name);
    o->SetIsRect(true);
    Engine::RectTransform& r = o->Rect();
    r.anchoredPosition = position;
    r.sizeDelta = size;
    return o;
}

Engine::Image* Panel(Object* o, Color color, float radius, float outline, float shadow) {
    auto* image = o->AddComponent<Engine::Image>();
    image->SetColor(color);
    image->SetCornerRadius(radius);
    if (outline > 0.0f) {
        image->SetOutline(outline, Color::FromRgb(0x8a6a48));
    }
    if (shadow > 0.0f) {
        image->SetShadow(shadow, Vec2(0.0f, -10.0f), Color(0.25f, 0.15f, 0.05f, 0.3f));
    }
    return image;
}

Engine::Text* Label(Object* o, const std::string& text, float size, Color color) {
    auto* label = o->AddComponent<Engine::Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetColor(color);
    label->SetAlignment(Engine::TextAlignH::Center, Engine::TextAlignV::Middle);
    label->SetWrap(true);
    return label;
}

} // namespace

bool BuildDemoScene(GameContext& context) {
    Engine::Runtime& rt = context.runtime;
    Engine::SpriteRegistry& sprites = rt.Sprites();
    Object* scene = rt.CreateScene("Demo");
    Object* canvasObject = scene->CreateChild("Canvas");
    canvasObject->SetIsRect(true);
    canvasObject->AddComponent<Engine::Canvas>();

    Object* backdrop = Box(canvasObject, "Backdrop", {0, 0}, {1080, 1920});
    Panel(backdrop, Color::FromRgb(0xdcebc8), 0, 0, 0);

    Object* panel = Box(canvasObject, "Panel", {0, 60}, {900, 1200});
    Panel(panel, Color::FromRgb(0xfbf3e2), 48, 8, 28);

    Object* title = Box(panel, "Title", {0, 430}, {800, 240});
    Label(title,
          "Welcome to <color=#b5523b><b>Quillmere</b></color>\n<size=44>three alike <sprite index=0> merge</size>",
          72, Color::FromRgb(0x4a3a2a))
        ->SetSpriteList({sprites.Intern("emoji/1f338")});

    static const char* const Pictures[] = {"1f34e", "1f33b", "1f431", "1f369", "1f41f", "1f344"};
    for (int i = 0; i < 6; ++i) {
        const float x = -300.0f + (i % 3) * 300.0f;
        const float y = 120.0f - (i / 3) * 260.0f;
        Object* tile = Box(panel, "Tile" + std::to_string(i), {x, y}, {200, 216});
        Panel(tile, Color::FromRgb(0xfffaf0), 28, 6, 14);
        Object* picture = Box(tile, "Picture", {0, 4}, {150, 141});
        picture->AddComponent<Engine::Image>()->SetSprite(sprites.Intern(std::string("emoji/") + Pictures[i]));
    }

    Object* buttonObject = Box(panel, "PlayButton", {0, -430}, {460, 150});
    Panel(buttonObject, Color::FromRgb(0x7fa46a), 60, 6, 16);
    auto* button = buttonObject->AddComponent<Engine::Button>();
    Object* caption = Box(buttonObject, "Caption", {0, 0}, {440, 130});
    Engine::Text* captionText = Label(caption, "<b>Play</b>", 64, Color::White());
    auto presses = std::make_shared<int>(0);
    button->AddOnClick([captionText, presses] {
        ++*presses;
        captionText->SetText("<b>Played " + std::to_string(*presses) + "</b>");
        Engine::Log::Info("[INFO][DEMO] Play pressed " + std::to_string(*presses));
    });
    return true;
}

} // namespace Frontend
