#pragma once

#include "core/variables/Variables.h"
#include "engine/Object.h"
#include "engine/tween/TweenHandle.h"

namespace Engine {
class Text;
}
namespace QM::UI {
class ButtonClick;
}

namespace QM::GamePlay {

class AffirmationMessagesLists;

// The consolation line of the level-fail screen, chosen by how many of the level's sets the player got through.
class LevelFailMessage : public Engine::Component {
public:
    Keel::Variables::Int* TotalTilesCount = nullptr;
    Keel::Variables::Int* TilesCollected = nullptr;
    QM::GamePlay::AffirmationMessagesLists* AffirmationMessagesLists = nullptr;
    int32_t LittleProgressPercentage = 1;
    int32_t ModerateProgressPercentage = 2;
    Engine::Text* MessageText = nullptr;

    static int MessageIndex(int totalTiles, int tilesCollected, int little, int moderate);

protected:
    void OnEnable() override;

private:
    int32_t _totalMergeCount = 0;
};

// "Level n" for the level just lost (a loss does not advance the level).
class LevelFailTopBanner : public Engine::Component {
public:
    Engine::Text* TopBannerLevelText = nullptr;
    Keel::Variables::Int* GameLevel = nullptr;

protected:
    void OnEnable() override;
};

// Pops the Home and Retry buttons up when the footer shows.
class FailButtonsScaleUp : public Engine::Component {
public:
    Engine::Object* HomeButtonTransform = nullptr;
    Engine::Object* RetryButtonTransform = nullptr;
    QM::UI::ButtonClick* HomeButtonClickAnimation = nullptr;

    void StartFooterScaleUpSequence();

protected:
    void OnDisable() override { _buttonsScaleUpSequence.Kill(); }

private:
    Engine::TweenHandle _buttonsScaleUpSequence;
};

} // namespace QM::GamePlay
