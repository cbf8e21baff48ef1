/*
 * Declares the tile component that animates the puzzle piece and the factory that attaches it to a
 * board tile. The factory hands its sound pointer and sprite ids to each component it builds; the
 * board then drives the component through the overridden state methods.
 */
#pragma once

#include "contracts/JigsawTileAnimation.h"
#include "engine/Math.h"
#include "engine/render/DrawList.h"
#include "engine/tween/TweenHandle.h"

namespace Engine {
class SpriteRenderer;
}

namespace QM::Meta {

class JigsawSounds;

// A jigsaw tile's glowing, jiggling puzzle piece.
class JigsawTilePieceAnimation final : public JigsawTileAnimation {
public:
    Engine::SpriteRenderer* GlowSprite = nullptr;
    Engine::SpriteRenderer* JigsawSprite = nullptr;
    JigsawSounds* Sounds = nullptr;
    // Glow strength restored whenever the jiggle starts.
    float _glowAlpha = 0.9f;
    float _targetRot = 10.0f;
    float _duration = 0.5f;
    float _delay = 1.5f;

    void TileLocked() override;
    void TileNormal() override;
    void TileTap() override;
    void Collected() override;
    void StartAnimation();
    void StopAnimation();
    bool Jiggling() const { return _pieceJiggleSequence.IsActive(); }

protected:
    // The tween turns the piece's object, so it must not outlive this component.
    void OnDestroy() override { StopAnimation(); }

private:
    void Show(bool on);
    // The single handle to the loop; overwriting it without a kill would lose control of the old
    // one.
    Engine::TweenHandle _pieceJiggleSequence;
};

// Gives every board tile the jigsaw piece; it shows only on a jigsaw tile.
class JigsawTilePieceLook final : public JigsawTileLook {
public:
    Engine::SpriteId GlowSpriteId = Engine::NoSprite;
    Engine::SpriteId PieceSpriteId = Engine::NoSprite;
    JigsawSounds* Sounds = nullptr;

    JigsawTileAnimation* Attach(Engine::Object& tile, Engine::Object& container) override;
};

} // namespace QM::Meta
