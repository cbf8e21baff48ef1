#pragma once

#include "engine/Object.h"
#include "engine/tween/TweenHandle.h"

namespace QM::UI {

// An endless gentle pulse around the scale the element has when it is enabled.
class UIElementBounce : public Engine::Component {
protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Object* _rectTransform = nullptr;
    Engine::TweenHandle _sequence;
};

} // namespace QM::UI
