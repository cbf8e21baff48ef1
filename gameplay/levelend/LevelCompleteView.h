#pragma once

#include "core/events/GameEvent.h"
#include "core/ui/UICloseReasons.h"
#include "core/ui/UIView.h"
#include "core/variables/Variables.h"
#include "engine/tween/TweenHandle.h"

class UIConfig;
namespace Engine {
class Animator;
class Button;
class Text;
} // namespace Engine
namespace QM::LiveOps {
class IEventLevelComplete;
class LiveOpsSystem;
class MicroBattlePassConfig;
class MicroBattlePassProgressBar;
} // namespace QM::LiveOps
namespace QM::Sounds {
class LevelCompleteSounds;
}
namespace QM::Tutorial {
class JigsawLevelSuccessTutorial;
}

namespace QM::GamePlay {

class LevelCompleteFooterButtons;
class LevelCompleteState;

// The level-complete screen: the banner with the stars, "Level n" and a line of praise, the star-chest progress, the
// strip of the group's five levels with the hopping plant, then the battle pass, the jigsaw tutorial and the live
// event's block. Continue closes it towards the next level (towards home, for the gift box, after every fifth).
class LevelCompleteView : public UIView {
public:
    ::UIConfig* UIPanelConfig = nullptr;
    Engine::Object* BgPlantPanel = nullptr;
    Engine::Object* MainPanelTransform = nullptr;
    Engine::Object* LevelCompleteBanner = nullptr;
    Engine::Object* LevelCompleteContainer = nullptr;
    Engine::Button* JigsawButton = nullptr;
    Engine::Button* HomeButton = nullptr;
    Engine::Button* ContinueButton = nullptr;
    Keel::Events::GameEvent* MovePlantOnTrigger = nullptr;
    Keel::Events::GameEventWithInt* ShowJigsawPanel = nullptr;
    Keel::Events::GameEventWithInt* ShowStarChestPanel = nullptr;
    Keel::Events::GameEvent* EnableLevelCompleteEaseIn = nullptr;
    Engine::Object* BattlePassContainer = nullptr;
    QM::LiveOps::MicroBattlePassProgressBar* MicroBattlePassProgressBar = nullptr;
    QM::LiveOps::MicroBattlePassConfig* MicroBattlePassConfig = nullptr;
    Engine::Animator* LevelCompleteBannerAnimator = nullptr;
    QM::Sounds::LevelCompleteSounds* LevelCompleteSounds = nullptr;
    Engine::Text* AffirmationTextContainer = nullptr;
    QM::GamePlay::LevelCompleteState* LevelCompleteState = nullptr;
    Keel::Variables::Bool* VibrationEnabled = nullptr;
    Keel::Variables::Int* GameLevel = nullptr;
    QM::Tutorial::JigsawLevelSuccessTutorial* JigsawLevelSuccessTutorial = nullptr;
    Engine::Object* StarChestObject = nullptr;
    QM::LiveOps::LiveOpsSystem* LiveOpsSystem = nullptr;
    Engine::Object* placeholderUI = nullptr;
    Engine::Object* eventTemplateContainer = nullptr;
    Engine::Object* mainUIPanel = nullptr;
    // Decides whether the jigsaw button may show at all.
    LevelCompleteFooterButtons* FooterButtons = nullptr;

    Engine::Routine Show(bool isResumed) override;
    Engine::Routine Hide(bool shouldDestroy) override;
    Engine::Routine Pause() override { co_return; }
    Engine::Routine Resume() override { co_return; }
    void SpawnUI(Engine::Object* eventBlock);
    void UnLoadEventUI() {}

    void SlidePanelIn(Engine::Object* panel);
    void BgPlantPanelEaseIn();
    void StarChestPanelWillShow(const int& reason);
    void LevelPanelEaseInCompleted();

    void JigsawButtonPressed();
    void HomeButtonPressed();
    void ContinueButtonPressed();
    // The close reason of continue for the level to play next.
    static UICloseReasons ContinueReason(int gameLevel);

    bool LevelPanelEaseInDone() const { return _levelPanelEaseInCompleted; }
    bool StarChestUIDisplayed() const { return _starChestUIDisplayed; }
    Engine::Object* liveOpsLevelComplete = nullptr;
    Engine::Object* eventUI = nullptr;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Routine EnableBanner();
    Engine::Routine ShowAffirmationMessage();
    void CloseView(UICloseReasons reason);
    float Offset() const;

    bool _starChestUIDisplayed = false;
    Engine::TweenHandle _panelEaseInTween;
    Engine::TweenHandle _panelEaseOutTween;
    Engine::TweenHandle _affirmationFade;
    QM::LiveOps::IEventLevelComplete* _eventLevelComplete = nullptr;
    bool _levelPanelEaseInCompleted = false;
    int _jigsawClick = 0;
    int _homeClick = 0;
    int _continueClick = 0;
};

} // namespace QM::GamePlay
