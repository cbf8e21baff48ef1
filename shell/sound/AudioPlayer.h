#pragma once

#include "core/variables/Variables.h"
#include "engine/Object.h"

#include <string>
#include <vector>

namespace Engine {
class Runtime;
}

namespace QM::Sounds {

// A clip of content/sounds/, by file name without extension.
struct AudioClip {
    std::string name;
    bool Valid() const { return !name.empty(); }
};

// One one-shot player. Players are pooled: a request takes the first idle one (or makes a new one from the
// template) and the player goes back to the pool once its sound has finished.
class AudioPlayer : public Engine::Component {
public:
    Keel::Variables::Bool* SettingsSoundEnabled = nullptr;

    // The template carries the runtime new players are made in.
    Engine::Runtime* TemplateRuntime = nullptr;

    static void PlayAudio(AudioPlayer* playerTemplate, const AudioClip& soundclip, float delay, float pitch,
                          float volume);

    // The idle players, first taken first; never shrinks.
    static std::vector<Engine::Handle<AudioPlayer>>& Pool();
    static int PlayersCreated();
    static void ResetPoolForTests();

private:
    void Play(const AudioClip& clip, float delay, float pitch, float volume);
};

} // namespace QM::Sounds
