/*
 * Sets the continue button's text and the footer's layout whenever their objects are enabled.
 */
#include "gameplay/levelend/LevelCompleteButtons.h"

#include "contracts/JigsawFTUEData.h"
#include "engine/ui/Text.h"

namespace QM::GamePlay {

std::string ContinueButton::Label(int gameLevel, bool showLevelNumber) {
    if (showLevelNumber) {
        return "Level " + std::to_string(gameLevel);
    }
    // Level 10 gets the hard mark and level 11 does not. With the level number shown, the branch
    // above returns first, so "Level 10" carries no mark.
    if (gameLevel % 5 == 0) {
        return "Continue<size=35><color=#A56302>\nHARD LEVEL</color></size>";
    }
    return "Continue";
}

void ContinueButton::OnEnable() {
    if (ContinueText) {
        ContinueText->SetText(Label(GameLevel ? GameLevel->GetValue() : 1, ShowLevelNumber));
    }
}

bool LevelCompleteFooterButtons::ShowsJigsaw() const {
    return FtueData && FtueData->CanShowJigsawOnLevelComplete();
}

void LevelCompleteFooterButtons::OnEnable() {
    // Leaves the footer as it was laid out; nothing here switches a hidden button back on.
    if (ShowsJigsaw()) {
        return;
    }
    if (ContinueButtonRect) {
        ContinueButtonRect->Rect().anchoredPosition.x = 0.0f;
    }
    if (JigsawButtonRect) {
        JigsawButtonRect->SetActive(false);
    }
    if (HomeButtonRect) {
        HomeButtonRect->SetActive(false);
    }
}

} // namespace QM::GamePlay
