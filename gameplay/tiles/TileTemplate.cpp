/*
 * Assembles a complete tile object in code and can register that assembly with a factory under a
 * name. Build creates the root components, copies the shared assets into TileRef, wires the parts
 * to one another, then fills a container with the visual children and attaches it last. Parts
 * whose sprite is NoSprite are left out, and their pointers or lists stay empty.
 */
#include "gameplay/tiles/TileTemplate.h"

#include "contracts/JigsawTileAnimation.h"
#include "gameplay/tiles/Tile.h"
#include "gameplay/tiles/TileConnectedAnimation.h"
#include "gameplay/tiles/TileHintEffect.h"
#include "gameplay/tiles/statemachine/TileStateMachine.h"

#include "engine/Object.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/scene/TemplateFactory.h"
#include "engine/ui/Collider2D.h"
#include "engine/ui/SpriteRenderer.h"

namespace QM::Tiles {

// The normal, connected and daily-challenge looks share the face sprite, while the hidden look has
// its own. Call this before Build, which copies the ids, so tiles already built keep the old ones.
void TileTemplate::UseDefaultArt(Engine::SpriteRegistry& sprites) {
    FaceSprite = sprites.Intern("art/tile_face");
    CoinSprite = sprites.Intern("art/tile_coin_badge");
    HintSprite = sprites.Intern("art/tile_highlight");
    KnotSprite = sprites.Intern("art/tile_joined_link");
    Shared.NormalGameplaySprite = FaceSprite;
    Shared.HiddenTileSprite = sprites.Intern("art/tile_face_down");
    Shared.ConnectedTileSprite = FaceSprite;
    Shared.DailyChallengeHighlightSprite = FaceSprite;
}

std::unique_ptr<Engine::Object> TileTemplate::Build() const {
    auto root = std::make_unique<Engine::Object>(DefaultName);
    Tile* tile = root->AddComponent<Tile>();
    TileRef* ref = root->AddComponent<TileRef>();
    auto* machine = root->AddComponent<StateMachine::TileStateMachine>();
    auto* collider = root->AddComponent<Engine::Collider2D>();
    collider->SetSize({1.0f, 1.0f});
    collider->SetLayer(ColliderLayer);

    // Assigning through the base type copies just the shared-asset part and leaves the component
    // part of TileRef untouched. Later changes to Shared do not reach this tile.
    static_cast<TileSharedAssets&>(*ref) = Shared;
    ref->Tile = tile;
    ref->StateMachine = machine;
    tile->_ref = ref;
    tile->TileTapped = Shared.TileTapped;
    tile->TileDebugColorEnabled = Shared.TileDebugColorEnabled;
    machine->Ref = ref;
    machine->Tray = Tray;

    // Children are built apart and attached last, so each is placed before it wakes.
    auto container = std::make_unique<Engine::Object>("Container");
    // The raw pointer stays valid after the unique_ptr is moved into the root, because the move
    // transfers ownership without relocating the object.
    ref->Container = container.get();
    // Without a jigsaw look, a plain animation component is added to the root instead. A look is
    // handed the container while it is still empty.
    ref->JigsawTileAnimation = JigsawLook ? JigsawLook->Attach(*root, *container)
                                          : root->AddComponent<Meta::JigsawTileAnimation>();

    auto bg = std::make_unique<Engine::Object>("Bg");
    bg->SetLocalPosition({0.0f, FaceOffsetY, 0.0f});
    ref->Bg = bg->AddComponent<Engine::SpriteRenderer>();
    ref->Bg->SetSprite(FaceSprite);
    ref->Bg->SetSize(FaceSize);
    container->AddChild(std::move(bg));

    auto image = std::make_unique<Engine::Object>("Image");
    // Depths run from 0.001 for the glow through 0 for the face, -0.002 for the picture and -0.004
    // for the coin to -0.006 for the knots, so different kinds of part do not share a depth.
    image->SetLocalPosition({0.0f, 0.0f, -0.002f});
    ref->Image = image->AddComponent<Engine::SpriteRenderer>();
    ref->Image->SetSize({PictureSize, PictureSize});
    Engine::Object* imageObject = container->AddChild(std::move(image));

    // With no coin sprite ref->Coin stays null, so users of it must check.
    if (CoinSprite != Engine::NoSprite) {
        auto coin = std::make_unique<Engine::Object>("Coin");
        coin->SetLocalPosition({0.0f, 0.0f, -0.004f});
        coin->SetActive(false);
        ref->Coin = coin->AddComponent<Engine::SpriteRenderer>();
        ref->Coin->SetSprite(CoinSprite);
        ref->Coin->SetSize({PictureSize, PictureSize});
        container->AddChild(std::move(coin));
    }

    auto* hint = root->AddComponent<TileHintEffect>();
    ref->TileHintEffect = hint;
    hint->AutoHintSystem = AutoHintSystem;
    // The hint's imageContainer is the picture object, not the tile's container, so the highlight
    // grows and shakes the picture while the face stays still.
    hint->imageContainer = imageObject;
    // Without a hint sprite autoHintImg stays null, and PlayAutoHintAnimation returns at once.
    if (HintSprite != Engine::NoSprite) {
        auto glow = std::make_unique<Engine::Object>("Hint");
        // The glow shares the face's offset and by default is 0.275 larger both ways: 1.275
        // against 1 and 1.35 against 1.075.
        glow->SetLocalPosition({0.0f, FaceOffsetY, 0.001f});
        glow->SetActive(false);
        hint->autoHintImg = glow->AddComponent<Engine::SpriteRenderer>();
        hint->autoHintImg->SetSprite(HintSprite);
        hint->autoHintImg->SetSize(HintSize);
        // Inactive with zero alpha is the same resting state KillAutoHintTween restores, so the
        // first fade starts from nothing.
        hint->autoHintImg->SetColor(Engine::Color(1.0f, 1.0f, 1.0f, 0.0f));
        container->AddChild(std::move(glow));
    }

    auto connector = std::make_unique<Engine::Object>("Connector");
    connector->SetActive(false);
    ref->ConnectedTile = connector->AddComponent<TileConnectedAnimation>();
    if (KnotSprite != Engine::NoSprite) {
        struct Piece {
            TileConnectedType side;
            Engine::Vec3 at;
            float rotation;
        };
        // Offsets of 0.5 put each knot on an edge of the one-unit tile. The upper and lower ones
        // are turned by 90 so their longer side runs across that edge.
        const Piece pieces[4] = {
            {TileConnectedType::Left, {-0.5f, 0.0f, -0.006f}, 0.0f},
            {TileConnectedType::Right, {0.5f, 0.0f, -0.006f}, 0.0f},
            {TileConnectedType::Up, {0.0f, 0.5f, -0.006f}, 90.0f},
            {TileConnectedType::Down, {0.0f, -0.5f, -0.006f}, 90.0f},
        };
        for (const Piece& p : pieces) {
            auto knot = std::make_unique<Engine::Object>("Knot");
            knot->SetLocalPosition(p.at);
            knot->SetLocalRotation(p.rotation);
            knot->SetActive(false);
            auto* sprite = knot->AddComponent<Engine::SpriteRenderer>();
            sprite->SetSprite(KnotSprite);
            sprite->SetSize(KnotSize);
            // AddChild takes ownership and returns the raw pointer that the list keeps. Both the
            // knot and its connector start inactive, so both must be activated before a knot
            // shows.
            ref->ConnectedTile->ConnectionList.push_back({p.side, connector->AddChild(std::move(knot))});
        }
    }
    container->AddChild(std::move(connector));
    root->AddChild(std::move(container));
    return root;
}

void TileTemplate::Register(Engine::TemplateFactory& factory, const std::string& name) const {
    // The lambda captures this, so the template must outlive the registration and stay at the same
    // address. Each build reads the fields as they are at that moment.
    factory.Register(name, [this] { return Build(); });
}

} // namespace QM::Tiles
