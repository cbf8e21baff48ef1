/*
 * Gives the states their shared tools: access to the tile, its object and constants, the request
 * to change state, and the tint and fade effects. The effects act on the sprite parts held by the
 * TileRef and run as tweens of the runtime the tile's object belongs to. The accessors cope with a
 * missing TileRef, but the tint methods and Tweens() need a real one.
 */
#include "gameplay/tiles/statemachine/TileState.h"

#include "gameplay/tiles/Tile.h"
#include "gameplay/tiles/TileConstants.h"
#include "gameplay/tiles/TileRef.h"
#include "gameplay/tiles/statemachine/ITileState.h"

#include "engine/Runtime.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/SpriteRenderer.h"
#include "shell/sound/HapticsSystem.h"

namespace QM::Tiles::StateMachine {
namespace {

// Used when the TileRef or its constants are missing, so Constants() can return a reference in
// every case.
const TileConstants& FallbackConstants() {
    static const TileConstants constants;
    return constants;
}

} // namespace

// Passes this state as the one being left, which lets the machine refuse the request if another
// state has taken over.
void TileState::ChangeTo(std::shared_ptr<TileState> next) {
    _tileListener->ChangeState(this, std::move(next));
}

Tile* TileState::GetTile() const {
    return _tileRef ? _tileRef->Tile : nullptr;
}

Engine::Object* TileState::TileObject() const {
    return _tileRef ? _tileRef->GetObject() : nullptr;
}

const TileConstants& TileState::Constants() const {
    return (_tileRef && _tileRef->TileConstants) ? *_tileRef->TileConstants : FallbackConstants();
}

// Needs a tile object with a runtime, as neither pointer is checked here.
Engine::TweenSystem& TileState::Tweens() const {
    return Engine::TweenSystem::Of(*TileObject()->GetRuntime());
}

void TileState::TintNow() {
    // An untint still running would go on writing its own colour and wash the new tint out again.
    _tileRef->UntintBgTween.Kill();
    _tileRef->UntintImageTween.Kill();
    const Engine::Color tint = Constants().TintColor;
    if (_tileRef->Bg && !_tileRef->DebugColours()) {
        // The tint supplies red, green and blue only; the part's present alpha is kept, so a
        // hidden image stays hidden.
        _tileRef->Bg->SetColor(Engine::Color(tint.r, tint.g, tint.b, _tileRef->Bg->Alpha()));
    }
    if (_tileRef->Image) {
        _tileRef->Image->SetColor(Engine::Color(tint.r, tint.g, tint.b, _tileRef->Image->Alpha()));
    }
}

// Keeps both handles so that TintNow can stop the tweens if the tile is covered again before they
// end.
void TileState::Untint() {
    const float d = Constants().TintAlphaDuration;
    if (_tileRef->Bg && !_tileRef->DebugColours()) {
        _tileRef->UntintBgTween = ColorTo(_tileRef->Bg, Engine::Color::White(), d);
    }
    if (_tileRef->Image) {
        _tileRef->UntintImageTween = ColorTo(_tileRef->Image, Engine::Color::White(), d);
    }
}

void TileState::SetAlpha(Engine::SpriteRenderer* part, float alpha) {
    if (part) {
        part->SetAlpha(alpha);
    }
}

Engine::TweenHandle TileState::FadeTo(Engine::SpriteRenderer* part, float alpha, float duration) {
    // A missing part gives an empty handle, so callers can pass optional parts and test the
    // result.
    if (!part || !part->GetObject() || !part->GetObject()->GetRuntime()) {
        return {};
    }
    // The tween may outlast the sprite, so its callbacks go through a handle and do nothing once
    // the sprite is gone.
    Engine::Handle<Engine::SpriteRenderer> h = part->HandleAs<Engine::SpriteRenderer>();
    return Engine::Tweens::To<float>(
               Tweens(), [h] { return h ? h->Alpha() : 0.0f; },
               [h](float a) {
                   if (h) {
                       h->SetAlpha(a);
                   }
               },
               alpha, duration)
        .SetTarget(part->GetObject());
}

Engine::TweenHandle TileState::ColorTo(Engine::SpriteRenderer* part, Engine::Color rgb, float duration) {
    if (!part || !part->GetObject() || !part->GetObject()->GetRuntime()) {
        return {};
    }
    Engine::Handle<Engine::SpriteRenderer> h = part->HandleAs<Engine::SpriteRenderer>();
    return Engine::Tweens::To<Engine::Vec3>(
               Tweens(),
               [h] {
                   Engine::Color c = h ? h->GetColor() : Engine::Color::White();
                   return Engine::Vec3{c.r, c.g, c.b};
               },
               [h](Engine::Vec3 v) {
                   if (h) {
                       // Alpha is read afresh at each step, so a FadeTo on the same part can run
                       // alongside without being overwritten.
                       h->SetColor(Engine::Color(v.x, v.y, v.z, h->Alpha()));
                   }
               },
               Engine::Vec3{rgb.r, rgb.g, rgb.b}, duration)
        .SetTarget(part->GetObject());
}

void TileState::PlayLightHaptic() const {
    if (_tileRef && _tileRef->Vibration()) {
        Sounds::HapticsSystem::PlayLightHaptic();
    }
}

} // namespace QM::Tiles::StateMachine
