/*
 * Plays one-shot sounds through pooled player components. PlayAudio checks the sound setting and
 * the clip, takes an idle player or creates one, and Play starts the sound and a routine that
 * returns the player once the sound is over. The pool holds idle players only, as handles, so a
 * destroyed player can be recognised and passed over.
 */
#include "shell/sound/AudioPlayer.h"

#include "engine/Runtime.h"

namespace QM::Sounds {
namespace {
int& CreatedCount() {
    static int created = 0;
    return created;
}

// Takes a handle because the player may be destroyed during the wait; it is then not returned.
Engine::Routine ReturnToPoolAfter(Engine::Handle<AudioPlayer> player, double seconds) {
    co_await Engine::WaitSeconds(seconds);
    if (player) {
        AudioPlayer::Pool().push_back(player);
    }
}
} // namespace

std::vector<Engine::Handle<AudioPlayer>>& AudioPlayer::Pool() {
    static std::vector<Engine::Handle<AudioPlayer>> pool;
    return pool;
}

int AudioPlayer::PlayersCreated() {
    return CreatedCount();
}

void AudioPlayer::ResetPoolForTests() {
    Pool().clear();
    CreatedCount() = 0;
}

void AudioPlayer::PlayAudio(AudioPlayer* playerTemplate, const AudioClip& soundclip, float delay, float pitch,
                            float volume) {
    // A missing template or setting counts as sound off.
    if (!playerTemplate || !playerTemplate->SettingsSoundEnabled || !playerTemplate->SettingsSoundEnabled->GetValue()) {
        return;
    }
    if (!soundclip.Valid()) {
        return;
    }
    AudioPlayer* player = nullptr;
    auto& pool = Pool();
    // Handles that no longer resolve are dropped on the way to the first live player.
    while (!pool.empty() && !player) {
        player = pool.front().Get();
        pool.erase(pool.begin());
    }
    if (!player) {
        Engine::Runtime* rt = playerTemplate->TemplateRuntime;
        if (!rt) {
            return;
        }
        Engine::Object* object = rt->PersistentRoot()->CreateChild("AudioPlayer");
        player = object->AddComponent<AudioPlayer>();
        player->SettingsSoundEnabled = playerTemplate->SettingsSoundEnabled;
        player->TemplateRuntime = rt;
        ++CreatedCount();
    }
    player->Play(soundclip, delay, pitch, volume);
}

void AudioPlayer::Play(const AudioClip& clip, float delay, float pitch, float volume) {
    Engine::Runtime* rt = GetRuntime();
    if (!rt) {
        return;
    }
    rt->Audio().PlayOneShot(clip.name, delay, pitch, volume, 0.0f);
    // The player is busy until its sound has finished: the delay plus the clip's length at this pitch.
    float length = rt->Audio().ClipLength(clip.name);
    // A 1.2 s clip at pitch 1.2 with a 0.5 s delay keeps the player busy for 1.5 s. A pitch of 0
    // or less uses the plain length, which avoids dividing by zero.
    double busy = delay + (pitch > 0.0f ? length / pitch : length);
    StartRoutine(ReturnToPoolAfter(HandleAs<AudioPlayer>(), busy));
}

} // namespace QM::Sounds
