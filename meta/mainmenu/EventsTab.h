#pragma once

#include "contracts/MainMenuTabType.h"
#include "core/variables/Variables.h"
#include "engine/Object.h"

namespace Engine {
class Animator;
class Text;
} // namespace Engine
namespace QM::LiveOps {
class ISpecialEvent;
}

namespace QM::Meta {

// The events page: a placeholder message until a running live event puts its widget here.
class EventsTab : public Engine::Component, public ITab, public IEventUIHandler {
public:
    Engine::Animator* PanelAnimator = nullptr;
    Engine::Object* placeholderUI = nullptr;
    Engine::Object* eventUI = nullptr;
    Engine::Object* WidgetContainer = nullptr;
    Keel::Variables::Int* GameLevel = nullptr;
    Engine::Text* MessageText = nullptr;
    Engine::Object* specialEventTransform = nullptr;

    void InitializeTab() override;
    void OnTabSelected() override;
    void OnTabDeSelected() override;
    void SpawnUI(Engine::Object* widget) override;
    void UnLoadEventUI() override {}
    void StretchEventUI();

private:
    QM::LiveOps::ISpecialEvent* _specialEvent = nullptr;
};

} // namespace QM::Meta
