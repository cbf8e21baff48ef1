#pragma once

#include "engine/Object.h"
#include "engine/tween/TweenHandle.h"

namespace Engine {
class SpriteRenderer;
}
namespace QM::GamePlay {
class AutoHintSystem;
}

namespace QM::Tiles {

// The idle hint's highlight on one tile: a glow fades in as the picture grows, shakes, then both settle back.
class TileHintEffect : public Engine::Component {
public:
    Engine::SpriteRenderer* autoHintImg = nullptr;
    GamePlay::AutoHintSystem* AutoHintSystem = nullptr;
    Engine::Object* imageContainer = nullptr;
    float shakeAngle = 10.0f;
    int shakeVibration = 4;

    void PlayAutoHintAnimation();
    void KillAutoHintTween();
    bool IsPlaying() const;

private:
    void ResetTimer();
    Engine::TweenHandle FadeHint(float alpha, float duration);
};

} // namespace QM::Tiles
