/*
 * Shows the puzzle piece on a jigsaw tile and moves it through its states: still while locked,
 * glowing and jiggling when normal, invisible once tapped or collected. Attach builds the glow and
 * piece objects switched off, and the first TileLocked or TileNormal switches them on. After that
 * the states work through alpha and one looping tween, which StartAnimation and StopAnimation own.
 */
#include "meta/jigsaw/JigsawTilePieceAnimation.h"

#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/SpriteRenderer.h"
#include "meta/jigsaw/JigsawSounds.h"

namespace QM::Meta {

void JigsawTilePieceAnimation::Show(bool on) {
    if (GlowSprite) {
        GlowSprite->GetObject()->SetActive(on);
    }
    if (JigsawSprite) {
        JigsawSprite->GetObject()->SetActive(on);
    }
}

void JigsawTilePieceAnimation::TileLocked() {
    Show(true);
    // The piece shows without its glow; any running jiggle is left alone here.
    if (GlowSprite) {
        GlowSprite->SetAlpha(0.0f);
    }
    if (JigsawSprite) {
        JigsawSprite->SetAlpha(1.0f);
    }
}

void JigsawTilePieceAnimation::TileNormal() {
    Show(true);
    if (GlowSprite) {
        GlowSprite->SetAlpha(_glowAlpha);
    }
    if (JigsawSprite) {
        JigsawSprite->SetAlpha(1.0f);
    }
    StartAnimation();
}

void JigsawTilePieceAnimation::TileTap() {
    if (Sounds) {
        Sounds->PlayTileTapSound();
    }
    // Stopping also takes the glow to 0, so only the piece is left to hide. The objects stay
    // active.
    StopAnimation();
    if (JigsawSprite) {
        JigsawSprite->SetAlpha(0.0f);
    }
}

void JigsawTilePieceAnimation::Collected() {
    StopAnimation();
    if (JigsawSprite) {
        JigsawSprite->SetAlpha(0.0f);
    }
}

void JigsawTilePieceAnimation::StartAnimation() {
    // Ends an earlier jiggle first, so that two loops never turn the same piece. It also zeroes
    // the glow, hence the alpha set again just below.
    StopAnimation();
    if (GlowSprite) {
        GlowSprite->SetAlpha(_glowAlpha);
    }
    Engine::Runtime* rt = GetRuntime();
    if (!rt || !JigsawSprite) {
        return;
    }
    Engine::TweenSystem& tweens = Engine::TweenSystem::Of(*rt);
    // One pass is the punch and then a pause, by default 0.5 + 1.5 = 2.0, repeated until the
    // handle is killed.
    _pieceJiggleSequence = Engine::Tweens::Sequence(tweens)
                               .Append(Engine::Tweens::PunchRotation(tweens, JigsawSprite->GetObject(), _targetRot,
                                                                     _duration, 10, 1.0f))
                               .AppendInterval(_delay)
                               .SetLoops(-1, Engine::LoopType::Yoyo);
}

void JigsawTilePieceAnimation::StopAnimation() {
    _pieceJiggleSequence.Kill();
    if (GlowSprite) {
        GlowSprite->SetAlpha(0.0f);
    }
    // A jiggle killed halfway would leave the piece tilted.
    if (JigsawSprite) {
        JigsawSprite->GetObject()->SetLocalRotation(0.0f);
    }
}

JigsawTileAnimation* JigsawTilePieceLook::Attach(Engine::Object& tile, Engine::Object& container) {
    auto* look = tile.AddComponent<JigsawTilePieceAnimation>();
    look->Sounds = Sounds;
    auto glow = std::make_unique<Engine::Object>("JigsawGlow");
    glow->SetLocalPosition({0.0f, -0.0375f, 0.001f});
    look->GlowSprite = glow->AddComponent<Engine::SpriteRenderer>();
    look->GlowSprite->SetSprite(GlowSpriteId);
    look->GlowSprite->SetSize({1.45f, 1.5f});
    look->GlowSprite->SetColor(Engine::Color(1.0f, 0.85f, 0.35f, 0.0f));
    glow->SetActive(false);
    // The container takes over the object, but the object itself does not move, so the sprite
    // pointer kept in the look stays good.
    container.AddChild(std::move(glow));
    auto piece = std::make_unique<Engine::Object>("JigsawPiece");
    piece->SetLocalPosition({0.27f, 0.3f, -0.006f});
    look->JigsawSprite = piece->AddComponent<Engine::SpriteRenderer>();
    look->JigsawSprite->SetSprite(PieceSpriteId);
    look->JigsawSprite->SetSize({0.42f, 0.42f});
    // Off until a state method calls Show, so ordinary tiles display nothing.
    piece->SetActive(false);
    container.AddChild(std::move(piece));
    return look;
}

} // namespace QM::Meta
