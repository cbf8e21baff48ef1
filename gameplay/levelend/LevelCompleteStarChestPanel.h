#pragma once

#include "core/events/GameEvent.h"
#include "core/variables/DBVariables.h"
#include "engine/Object.h"

namespace Engine {
class Image;
class Text;
} // namespace Engine
namespace QM::Chest {
class ChestSprites;
class StarChestModuleData;
} // namespace QM::Chest

namespace QM::GamePlay {

class LevelsPlayedData;

// The star-chest progress of the level-complete screen: credits the stars beyond the level's best to the chest
// track and opens the chest reveal when a step fills up.
class LevelCompleteStarChestPanel : public Engine::Component {
public:
    Keel::Events::GameEventWithInt* ShowStarChestOnCompletionEvent = nullptr;
    QM::Chest::StarChestModuleData* StarChestModuleData = nullptr;
    QM::GamePlay::LevelsPlayedData* levelsPlayedData = nullptr;
    Keel::Variables::DBInt* StarChestDataIndex = nullptr;
    Keel::Variables::DBInt* StarChestStarsCount = nullptr;
    Keel::Variables::Int* GameLevel = nullptr;
    Keel::Variables::Int* StarsAttained = nullptr;
    Keel::Variables::Int* CreditStarsAmount = nullptr;
    Keel::Events::GameEventWithInt* StarsCollected = nullptr;
    Engine::Text* StarsText = nullptr;
    Engine::Image* ChestImg = nullptr;
    QM::Chest::ChestSprites* ChestSprites = nullptr;

    void SetupUI();
    void SetStarsText();
    void CountRelativelyAttainedStars();

    int starsCount = 0;
    int totalStars = 0;

protected:
    void OnEnable() override;

private:
    void ShowCount();
};

} // namespace QM::GamePlay
