/*
 * Slides the object sideways over a short distance with one move tween. OnEnable records the
 * resting position, which ShowTiles then uses as its target, so it must have run first.
 */
#include "gameplay/board/TileInAndOut.h"

#include "gameplay/tiles/TileConstants.h"

#include "engine/Runtime.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"

namespace QM::GamePlay {

void TileInAndOut::OnEnable() {
    _originalPosition = GetObject()->Position();
    if (TileConstants) {
        animationInDuration = TileConstants->LayerInDuration;
        animationOutDuration = TileConstants->LayerInDuration;
    }
}

void TileInAndOut::ShowTiles() {
    Engine::Object* o = GetObject();
    // At a ScreenWidth of 1080 the slide in starts 21.6 to the right of the resting position.
    o->SetPosition({_originalPosition.x + ScreenWidth * 0.02f, _originalPosition.y, 0.0f});
    Engine::Tweens::Move(Engine::TweenSystem::Of(*GetRuntime()), o, _originalPosition, animationInDuration);
}

void TileInAndOut::HideTiles() {
    Engine::Object* o = GetObject();
    const Engine::Vec3 p = o->Position();
    // Measured from the current position, not the resting one: 16.2 to the left at 1080.
    Engine::Tweens::Move(Engine::TweenSystem::Of(*GetRuntime()), o, {p.x - ScreenWidth * 0.015f, p.y, 0.0f},
                         animationOutDuration);
}

} // namespace QM::GamePlay
