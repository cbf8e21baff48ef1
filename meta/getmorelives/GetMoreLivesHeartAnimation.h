#pragma once

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/tween/BezierPath.h"
#include "engine/tween/TweenHandle.h"

namespace QM::Meta {

// One of the hearts that fly into the small heart on a refill: it grows, then shrinks along a curved path to its
// target and is gone when it arrives.
class GetMoreLivesHeartAnimation : public Engine::Component {
public:
    float _moveDuration = 0.6f;

    void Initialize(Engine::Object* end);
    Engine::Vec3 EndPosition() const { return _endPos; }

protected:
    void OnDisable() override { _heartTranslationSequence.Kill(); }

private:
    Engine::TweenHandle _heartTranslationSequence;
    Engine::Vec3 _endPos{};
    Engine::BezierPath _path;
};

} // namespace QM::Meta
