#pragma once

#include "shell/sound/SoundBanks.h"

namespace QM::Meta {

// The main menu's sound bank: the tab change and the zone-unlock theme.
class MainMenuSounds : public QM::Sounds::SoundSystem {
public:
    QM::Sounds::AudioClip ButtonAudioClip{"button_click"};
    QM::Sounds::AudioClip ThemeUnlockButtonClip{"unlock"};

    void Configure(const nlohmann::json& fields) override;
    void PlaySound() override { Play(ButtonAudioClip, 0.0f, 1.0f, DefaultVolume); }
    void UnlockTheme() { Play(ThemeUnlockButtonClip, 0.0f, 1.0f, DefaultVolume); }
};

} // namespace QM::Meta
