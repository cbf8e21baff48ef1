#pragma once

#include "core/ui/UICloseReasons.h"
#include "core/variables/DBVariables.h"
#include "core/variables/Variables.h"
#include "engine/Object.h"

class UIViewState;

namespace Engine {
class Animator;
class Button;
class Text;
} // namespace Engine
namespace QM::Analytics {
class AnalyticsSystem;
}
namespace QM::LiveOps {
class LiveOpsSystem;
class MicroBattlePassConfig;
} // namespace QM::LiveOps

namespace QM::GamePlay {

// The popup over a running level that asks whether to give the attempt up: it warns of the life and the
// progress lost (only the progress under infinite lives), and becomes a restart warning when live-event or
// battle-pass progress of this level would be lost.
class QuitLevelView : public Engine::Component {
public:
    static constexpr const char* LoseLifeText = "You will lose a life and your progress!";
    static constexpr const char* LoseProgressText = "You will lose your progress!";
    static constexpr const char* RestartTitle = "RESTART LEVEL";
    static constexpr const char* RestartButton = "RESTART";

    Engine::Button* BackButton = nullptr;
    Engine::Button* QuitButton = nullptr;
    ::UIViewState* QuitLevelState = nullptr;
    Engine::Text* LevelNumberText = nullptr;
    Engine::Text* TitleText = nullptr;
    Engine::Text* DescriptionText = nullptr;
    Engine::Text* QuitButtonText = nullptr;
    Keel::Variables::Int* GameLevel = nullptr;
    Keel::Variables::Bool* DailyChallengeHasStarted = nullptr;
    Keel::Variables::Bool* WasDCStartedFromFSP = nullptr;
    Keel::Variables::Bool* IsInfiniteLivesBoostActive = nullptr;
    Keel::Variables::DBInt* CompletedCascadeIndex = nullptr;
    Keel::Variables::Int* CurrentCascadeIndex = nullptr;
    Keel::Variables::Int* TilesCollected = nullptr;
    LiveOps::MicroBattlePassConfig* MicroBattlePassConfig = nullptr;
    Engine::Object* HeartObject = nullptr;
    Engine::Object* EventObject = nullptr;
    Engine::Object* FailPlantObject = nullptr;
    Engine::Object* QuitButtonBrokenHeartObject = nullptr;
    Engine::Object* QuitButtonInfiniteHeartObject = nullptr;
    Engine::Object* LeftHeart = nullptr;
    Engine::Object* RightHeart = nullptr;
    LiveOps::LiveOpsSystem* LiveOpsSystem = nullptr;
    Keel::Variables::Bool* NoAdsBoosterActive = nullptr;
    Engine::Animator* HeartBreakAnimator = nullptr;
    Analytics::AnalyticsSystem* AnalyticsSystem = nullptr;

    void BackButtonPressed();
    void QuitButtonPressed();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static bool On(const Keel::Variables::Bool* flag) { return flag && flag->GetValue(); }
    void CloseView(UICloseReasons reason);
    int backListener_ = 0;
    int quitListener_ = 0;
};

} // namespace QM::GamePlay
