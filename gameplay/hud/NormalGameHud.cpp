/*
 * Runs the main level's HUD: it prepares the footer and three of the tutorials at the start,
 * passes page changes on to the dots and shows the tutorial text when its event is raised. The
 * `subscribed_` flag pairs each subscription with one removal.
 */
#include "gameplay/hud/NormalGameHud.h"

#include "gameplay/hud/GameHudBar.h"
#include "gameplay/hud/HudLevelPagination.h"
#include "gameplay/tutorial/AutoTypeText.h"
#include "gameplay/tutorial/TutorialBase.h"

#include "engine/ui/Text.h"

namespace QM::GamePlay {

void NormalGameHud::Start() {
    if (GameLevel && GameLevel->GetValue() == 1 && Footer) {
        Footer->GetObject()->SetActive(false);
    }
    for (Tutorial::TutorialBase* tutorial : {UndoTutorial, MagnetTutorial, ShuffleTutorial}) {
        if (tutorial) {
            tutorial->PostTutorialSetup();
        }
    }
}

void NormalGameHud::UpdatePage() {
    if (HudLevelPagination) {
        HudLevelPagination->UpdatePage();
    }
}

void NormalGameHud::OnEnable() {
    // Subscribing does not write the current text; it appears when the event is next raised.
    if (TutorialTextChanged && !subscribed_) {
        TutorialTextChanged->Subscribe(this, &NormalGameHud::UpdateTutorialText);
        subscribed_ = true;
    }
}

void NormalGameHud::OnDisable() {
    if (TutorialTextChanged && subscribed_) {
        TutorialTextChanged->Unsubscribe(this, &NormalGameHud::UpdateTutorialText);
    }
    subscribed_ = false;
}

void NormalGameHud::UpdateTutorialText() {
    if (!TutorialText) {
        return;
    }
    // The typer takes precedence and the label is written directly only without one, so the two
    // never compete over the same text.
    if (DescriptionTyper) {
        DescriptionTyper->AutoType(TutorialText->GetValue());
    } else if (DescriptionText) {
        DescriptionText->SetText(TutorialText->GetValue());
    }
}

void NormalGameHud::DebugToggleEnergyIcon() {
    if (EnergyIcon) {
        EnergyIcon->SetActive(!EnergyIcon->ActiveSelf());
    }
}

} // namespace QM::GamePlay
