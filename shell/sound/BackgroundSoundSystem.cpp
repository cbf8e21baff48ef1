/*
 * Starts the music loop at its configured volume, then polls the setting and the ad checks once a
 * second. Muting only sets the volume to 0, so the music is not restarted afterwards; a change can
 * take up to a second to be heard.
 */
#include "shell/sound/BackgroundSoundSystem.h"

#include "engine/Runtime.h"

namespace QM::Sounds {

void BackgroundSoundSystem::Start() {
    Engine::Runtime* rt = GetRuntime();
    if (!rt) {
        return;
    }
    _intialVolume = MusicVolume;
    rt->Audio().PlayMusic(MusicClip, _intialVolume);
    StartRoutine(PollVolume());
}

Engine::Routine BackgroundSoundSystem::PollVolume() {
    for (;;) {
        co_await Engine::WaitSeconds(1.0);
        bool adShowing = false;
        for (const auto& showing : AdShowing) {
            adShowing = adShowing || (showing && showing());
        }
        // A missing toggle counts as music off.
        bool musicOn = MusicToggle && MusicToggle->GetValue();
        if (Engine::Runtime* rt = GetRuntime()) {
            rt->Audio().SetMusicVolume(!musicOn || adShowing ? 0.0f : _intialVolume);
        }
    }
}

} // namespace QM::Sounds
