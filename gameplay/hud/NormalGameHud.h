#pragma once

#include "core/variables/Variables.h"
#include "gameplay/hud/GameHud.h"

namespace Engine {
class Button;
class Text;
} // namespace Engine
namespace QM::Tutorial {
class AutoTypeText;
class TutorialBase;
} // namespace QM::Tutorial

namespace QM::GamePlay {

class HudLevelPagination;

// The HUD of a main level: the level's labels and buttons, the page dots of a cascade level and the tutorials the
// level state runs. Level 1 shows no footer at all.
class NormalGameHud : public GameHud {
public:
    Keel::Variables::Int* GameLevel = nullptr;
    Keel::Variables::String* TutorialText = nullptr;
    Engine::Text* DescriptionText = nullptr;
    // Types the tutorial text into DescriptionText; the text is set at once without it.
    Tutorial::AutoTypeText* DescriptionTyper = nullptr;
    // Raised when TutorialText changed.
    Keel::Events::GameEvent* TutorialTextChanged = nullptr;
    GamePlay::HudLevelPagination* HudLevelPagination = nullptr;
    Engine::Object* EnergyIcon = nullptr;
    Engine::Button* UndoButton = nullptr;
    Engine::Button* MagnetButton = nullptr;
    Engine::Button* ShuffleButton = nullptr;
    Tutorial::TutorialBase* UndoTutorial = nullptr;
    Tutorial::TutorialBase* MagnetTutorial = nullptr;
    Tutorial::TutorialBase* ShuffleTutorial = nullptr;
    Tutorial::TutorialBase* PiggyBankTutorial = nullptr;
    Tutorial::TutorialBase* SpinWheelTutorial = nullptr;
    Tutorial::TutorialBase* JigsawTutorial = nullptr;
    Tutorial::TutorialBase* DailyGoalTutorial = nullptr;

    void UpdatePage();
    void UpdateTutorialText();
    void DebugToggleEnergyIcon();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool subscribed_ = false;
};

} // namespace QM::GamePlay
