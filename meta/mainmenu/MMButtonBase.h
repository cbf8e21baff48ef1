#pragma once

#include "engine/Object.h"

namespace Engine {
class Button;
}

namespace QM::Meta {

// The base of every home-page button: it listens to its button while enabled and sets itself up on enabling.
class MMButtonBase : public Engine::Component {
public:
    Engine::Button* Button = nullptr;

    virtual void InitializeButton() = 0;
    virtual void OnButtonPressed() = 0;
    virtual void UnRegisterCallbacks();
    virtual void ForceUpdateUI() {}

protected:
    void OnEnable() override;
    void OnDisable() override { UnRegisterCallbacks(); }

private:
    int _clickId = 0;
};

} // namespace QM::Meta
