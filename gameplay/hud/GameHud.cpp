/*
 * Passes Show and Hide on to the header and footer bars, skipping one that is not set.
 */
#include "gameplay/hud/GameHud.h"

#include "gameplay/hud/GameHudBar.h"

namespace QM::GamePlay {

void GameHud::Show() {
    if (Header) {
        Header->Show();
    }
    if (Footer) {
        Footer->Show();
    }
}

void GameHud::Hide() {
    if (Header) {
        Header->Hide();
    }
    if (Footer) {
        Footer->Hide();
    }
}

} // namespace QM::GamePlay
