/*
 * Reads the menu's two clips from configuration, each under its member's name.
 */
#include "meta/mainmenu/MainMenuSounds.h"

namespace QM::Meta {

void MainMenuSounds::Configure(const nlohmann::json& fields) {
    ReadClip(fields, "ButtonAudioClip", ButtonAudioClip);
    ReadClip(fields, "ThemeUnlockButtonClip", ThemeUnlockButtonClip);
}

} // namespace QM::Meta
