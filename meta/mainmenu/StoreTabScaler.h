#pragma once

#include "engine/Object.h"
#include "engine/tween/TweenHandle.h"

namespace QM::Meta {

// Scales the shop's scroll area uniformly to fit the page, one second (real time) after the shop page starts.
class StoreTabScaler : public Engine::Component {
public:
    Engine::Object* ScrollRect = nullptr;
    Engine::Object* TabRect = nullptr;

protected:
    void Start() override;
    void OnDestroy() override { _delayTween.Kill(); }

private:
    Engine::TweenHandle _delayTween;
};

} // namespace QM::Meta
