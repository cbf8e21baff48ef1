#pragma once

#include "gameplay/tiles/TileRef.h"

#include "engine/Math.h"
#include "engine/render/DrawList.h"

#include <memory>
#include <string>

namespace Engine {
class Object;
class SpriteRegistry;
class TemplateFactory;
} // namespace Engine
namespace QM::Meta {
class JigsawTileLook;
}
namespace QM::GamePlay {
class AutoHintSystem;
class TileTray;
} // namespace QM::GamePlay

namespace QM::Tiles {

// The board tile template: a tile object with its Tile, TileRef and state machine, a collider for taps, and its
// look (face, picture, coin badge, hint glow, joined-pair knot). Every tile made from it shares the assets set here.
class TileTemplate {
public:
    static constexpr const char* DefaultName = "BoardTile";

    TileSharedAssets Shared;
    GamePlay::TileTray* Tray = nullptr;
    GamePlay::AutoHintSystem* AutoHintSystem = nullptr;

    // Look, in board units.
    Engine::SpriteId FaceSprite = Engine::NoSprite;
    Engine::SpriteId CoinSprite = Engine::NoSprite;
    Engine::SpriteId HintSprite = Engine::NoSprite;
    Engine::SpriteId KnotSprite = Engine::NoSprite;
    Engine::Vec2 FaceSize{1.0f, 1.075f};
    float FaceOffsetY = -0.0375f;
    float PictureSize = 0.7f;
    Engine::Vec2 HintSize{1.275f, 1.35f};
    Engine::Vec2 KnotSize{0.45f, 0.275f};
    int ColliderLayer = 0;
    // The jigsaw collection's tile look once it is installed.
    Meta::JigsawTileLook* JigsawLook = nullptr;

    // Fills the face and part sprites from the art catalogue ("art/tile_face", ...).
    void UseDefaultArt(Engine::SpriteRegistry& sprites);

    std::unique_ptr<Engine::Object> Build() const;
    void Register(Engine::TemplateFactory& factory, const std::string& name = DefaultName) const;
};

} // namespace QM::Tiles
