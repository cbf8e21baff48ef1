#pragma once

#include "core/events/GameEvent.h"
#include "core/variables/Variables.h"
#include "meta/mainmenu/MMButtonBase.h"

#include <string>

namespace Engine {
class Text;
}
namespace QM::GamePlay {
class NormalGameState;
}

namespace QM::Meta {

class EnergySystem;

// The home page's play button: spends a life and starts the level, or opens the get-more-lives popup.
class MMPlayButton : public MMButtonBase {
public:
    Engine::Text* LevelText = nullptr;
    Keel::Variables::Int* CurrentLevel = nullptr;
    QM::Meta::EnergySystem* EnergySystem = nullptr;
    Keel::Events::GameEventWithInt* ShowMoreLives = nullptr;
    QM::GamePlay::NormalGameState* NormalGameState = nullptr;
    Keel::Events::GameEvent* GotoGame = nullptr;

    void InitializeButton() override { SetupUI(); }
    void OnButtonPressed() override;
    void SetupUI();
    std::string GetPlayButtonText() const;
    // The text for a level, with or without a saved unfinished level.
    static std::string PlayButtonText(int level, bool hasSavedGame);
};

} // namespace QM::Meta
