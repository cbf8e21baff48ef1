#pragma once

#include "contracts/MainMenuTabType.h"
#include "engine/Object.h"

namespace Engine {
class Animator;
}

namespace QM::Meta {

// A page whose only behaviour is its panel animation, on while it is selected.
class SocialsTab : public Engine::Component, public ITab {
public:
    Engine::Animator* PanelAnimator = nullptr;

    void InitializeTab() override;
    void OnTabSelected() override;
    void OnTabDeSelected() override;
};

} // namespace QM::Meta
