/*
 * Builds the play button's label from the level and the saved game, and answers a press by trying
 * to spend energy. If that works it invokes GotoGame, otherwise it asks for more lives.
 */
#include "meta/mainmenu/MMPlayButton.h"

#include "core/ui/UICloseReasons.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "gameplay/states/NormalGameState.h"
#include "meta/lives/EnergySystem.h"

namespace QM::Meta {

void MMPlayButton::SetupUI() {
    if (Button) {
        Button->SetInteractable(true);
    }
    if (LevelText) {
        LevelText->SetText(GetPlayButtonText());
    }
}

std::string MMPlayButton::PlayButtonText(int level, bool hasSavedGame) {
    // The save is tested first, so level 1 with a saved game reads "Level 1" and "Resume", not
    // "PLAY".
    if (hasSavedGame) {
        return "Level " + std::to_string(level) + "\n<size=36><#985B00>Resume";
    }
    if (level == 1) {
        return "PLAY";
    }
    std::string text = "Level " + std::to_string(level);
    // Level 10 gets the second line, level 11 does not.
    if (level % 5 == 0) {
        text += "\n<#985B00><size=36>Hard Level";
    }
    return text;
}

std::string MMPlayButton::GetPlayButtonText() const {
    const int level = CurrentLevel ? CurrentLevel->GetValue() : 1;
    return PlayButtonText(level, NormalGameState && NormalGameState->HasGameSaved());
}

void MMPlayButton::OnButtonPressed() {
    if (Button) {
        // Turned off before energy is spent, so a quick second press doesn't spend it twice;
        // SetupUI turns it back on.
        Button->SetInteractable(false);
    }
    if (EnergySystem && EnergySystem->UseEnergy()) {
        if (GotoGame) {
            GotoGame->Invoke();
        }
    } else if (ShowMoreLives) {
        ShowMoreLives->Raise(static_cast<int>(UICloseReasons::Game));
    }
}

} // namespace QM::Meta
