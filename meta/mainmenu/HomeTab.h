#pragma once

#include "contracts/MainMenuTabType.h"
#include "engine/Object.h"

#include <string>
#include <vector>

namespace Engine {
class TemplateFactory;
}
namespace QM::LiveOps {
class ISpecialEvent;
class MicroBattlePassConfig;
} // namespace QM::LiveOps

namespace QM::Meta {

class MMButtonBase;

// Slots of the home page's buttons; nothing reads them.
class HomeTabSlots : public Engine::Component {
public:
    std::vector<Engine::Object*> TransformsList;
    std::vector<Engine::Object*> SlotsList;
    void Init() {}

private:
    std::vector<Engine::Object*> _homeTabSlotsList;
};

// The home page: the play button and the feature buttons, and room for a live event's home widget.
class HomeTab : public Engine::Component, public ITab, public IEventUIHandler {
public:
    QM::Meta::HomeTabSlots* HomeTabSlots = nullptr;
    std::vector<MMButtonBase*> HomeButtonsArray;
    QM::LiveOps::MicroBattlePassConfig* MicroBattlePassConfig = nullptr;
    // The battle-pass home widget's template, built only while the pass runs.
    const Engine::TemplateFactory* Templates = nullptr;
    std::string BattlePassUI;
    Engine::Object* BattlePassParent = nullptr;
    Engine::Object* placeholderUI = nullptr;
    Engine::Object* eventUI = nullptr;
    Engine::Object* WidgetContainer = nullptr;

    void InitializeTab() override;
    void OnTabSelected() override;
    void OnTabDeSelected() override {}
    void SpawnUI(Engine::Object* widget) override;
    // Nothing unloads the home widget.
    void UnLoadEventUI() override;
    void FindButtonReferences();

private:
    QM::LiveOps::ISpecialEvent* _specialEvent = nullptr;
    Engine::Object* _battlePassUI = nullptr;
};

} // namespace QM::Meta
