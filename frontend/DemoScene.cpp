/*
 * Builds a fixed interface scene through the runtime: a canvas holding a backdrop and a panel, and
 * in the panel a title, two rows of tiles and a button. Box makes the rectangles below the canvas,
 * and Label and Art then put a text or an image on them. Sprites are interned by name, with the
 * prefix "art/" or "emoji/" telling the two kinds of picture apart. Once built, the scene is
 * changed here only by the button's click handler.
 */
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

Engine::Text* Label(Object* o, const std::string& text, float size, Color color) {
    auto* label = o->AddComponent<Engine::Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetColor(color);
    label->SetAlignment(Engine::TextAlignH::Center, Engine::TextAlignV::Middle);
    label->SetWrap(true);
    return label;
}

Engine::Image* Art(Object* o, Engine::SpriteRegistry& sprites, const std::string& name, bool sliced) {
    auto* image = o->AddComponent<Engine::Image>();
    image->SetSprite(sprites.Intern("art/" + name));
    if (sliced) {
        image->SetType(Engine::ImageType::Sliced);
    }
    return image;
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
    Art(backdrop, sprites, "background_garden", false);

    Object* panel = Box(canvasObject, "Panel", {0, 60}, {900, 1200});
    Art(panel, sprites, "panel", true);

    Object* title = Box(panel, "Title", {0, 430}, {800, 240});
    // The markup's index 0 picks the first entry of the list given to SetSpriteList.
    Label(title,
          "Welcome to <color=#b5523b><b>Quillmere</b></color>\n<size=44>three alike <sprite index=0> merge</size>",
          72, Color::FromRgb(0x4a3a2a))
        ->SetSpriteList({sprites.Intern("emoji/1f338")});

    static const char* const Pictures[] = {"1f34e", "1f33b", "1f431", "1f369", "1f41f", "1f344"};
    for (int i = 0; i < 6; ++i) {
        // Columns and rows count from 0: i = 4 is column 1 of row 1, so x = -260 + 260 = 0 and y =
        // 120 - 250 = -130. The row relies on i / 3 being an integer division.
        const float x = -260.0f + (i % 3) * 260.0f;
        const float y = 120.0f - (i / 3) * 250.0f;
        Object* tile = Box(panel, "Tile" + std::to_string(i), {x, y}, {190, 204});
        Art(tile, sprites, "tile_face", false);
        Object* picture = Box(tile, "Picture", {0, 8}, {140, 132});
        picture->AddComponent<Engine::Image>()->SetSprite(sprites.Intern(std::string("emoji/") + Pictures[i]));
    }

    Object* buttonObject = Box(panel, "PlayButton", {0, -430}, {460, 150});
    Art(buttonObject, sprites, "button_green", true);
    auto* button = buttonObject->AddComponent<Engine::Button>();
    Object* caption = Box(buttonObject, "Caption", {0, 6}, {440, 130});
    Engine::Text* captionText = Label(caption, "<b>Play</b>", 64, Color::White());
    // The count lives on the heap because the handler outlives this function, and copies of the
    // handler share it. captionText is a bare pointer, so the caption must exist for as long as
    // the button can be pressed.
    auto presses = std::make_shared<int>(0);
    button->AddOnClick([captionText, presses] {
        ++*presses;
        captionText->SetText("<b>Played " + std::to_string(*presses) + "</b>");
        Engine::Log::Info("[INFO][DEMO] Play pressed " + std::to_string(*presses));
    });
    return true;
}

} // namespace Frontend
