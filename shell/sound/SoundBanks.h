/*
 * Declares the sound banks: assets that pair default clip names with methods to play them.
 * Features call a bank's methods, which go through SoundSystem::Play to the shared audio player;
 * Configure can replace the clip names beforehand. A bank needs its audioPlayer set before it can
 * be heard, and the sound setting is checked further down, so callers need not test it.
 */
#pragma once

#include "core/ui/IViewSounds.h"

#include "core/Asset.h"
#include "engine/Time.h"
#include "shell/sound/AudioPlayer.h"

#include <vector>

namespace QM::Sounds {

// The base of every sound bank: a configuration asset holding its clips, playing through the shared pool.
class SoundSystem : public Keel::Asset {
public:
    // Applies when a method passes no volume; the button and close sounds of UISounds pass lower
    // ones.
    static constexpr float DefaultVolume = 0.771f;

    // Not owned. While it is null, requests are silently ignored.
    AudioPlayer* audioPlayer = nullptr;

    bool ExpectsContent() const override { return true; }
    // Lets code that knows only the base play a bank's main sound; the base itself is silent.
    virtual void PlaySound() {}

protected:
    // The delay is in seconds, and the pitch also changes how long the sound lasts.
    void Play(const AudioClip& clip, float delay = 0.0f, float pitch = 1.0f, float volume = DefaultVolume) {
        AudioPlayer::PlayAudio(audioPlayer, clip, delay, pitch, volume);
    }
    static void ReadClip(const nlohmann::json& fields, const char* member, AudioClip& clip);
    static void ReadClips(const nlohmann::json& fields, const char* member, std::vector<AudioClip>& clips);
};

// Also implements IViewSounds, so views can ask for their sounds without knowing this bank.
class UISounds : public SoundSystem, public IViewSounds {
public:
    AudioClip ButtonClickClip{"button_click"};
    AudioClip CloseUIViewClip{"popup_close"};
    AudioClip ExtraSlotUnlockClip{"reward"};

    void Configure(const nlohmann::json& fields) override;
    void PlaySound() override { Play(ButtonClickClip, 0.0f, 1.0f, 0.6f); }
    // The raised pitch also shortens the clip to 1/1.2, about 83% of its length.
    void PlayCloseViewSound() override { Play(CloseUIViewClip, 0.0f, 1.2f, 0.5f); }
    void PlayExtraSlotUnlockSound() { Play(ExtraSlotUnlockClip); }
};

// The merge combo: merges that follow each other quickly climb clips 0..6; the window after a merge is 5 s after
// the first, then shrinks by a second per merge down to 2 s.
class TileSounds : public SoundSystem {
public:
    // Indexed by combo step, so the order of the clips matters.
    std::vector<AudioClip> MergeAudioClips;
    // Only the first entry is played, by PlaySound.
    std::vector<AudioClip> SelectTileAudioClips;
    AudioClip TilesFallClip{"tiles_fall"};
    AudioClip TileRiseClip{"tiles_rise"};
    AudioClip TileDisconnectClip{"tile_disconnect"};
    AudioClip TileFlipClip{"tile_flip"};
    float CurrentMergeTime = 0.0f;
    // Moves forward with each merge, so the window is measured from the last merge and not from
    // the start of the combo.
    float PreviousMergeTime = 0.0f;
    float ComboTime = 5.0f;
    // The clip index for the next merge; 0 means that no combo is running.
    int MergeComboCount = 0;

    // The real-time clock the combo measures on; set by the composition root.
    const Engine::Time* Clock = nullptr;

    // Fills the two lists, which Configure may then replace.
    TileSounds();
    void Configure(const nlohmann::json& fields) override;
    void PlaySound() override;
    void PlayMergeAudio();
    void PlayFirstSound();
    void PlayDisconnect() { Play(TileDisconnectClip); }
    void PlayTileFlip() { Play(TileFlipClip); }
    void PlayTileFallingSounds() { Play(TilesFallClip); }
    void PlayTileRisingSounds() { Play(TileRiseClip); }
    // Clearing the count is enough: the next merge goes through PlayFirstSound, which sets the
    // times and the window anew.
    void Reset() { MergeComboCount = 0; }

private:
    // Without a clock the time stays 0, so merges always seem 0 s apart and the combo ends only
    // through Reset.
    float Now() const { return Clock ? static_cast<float>(Clock->realTime) : 0.0f; }
    void PlayMergeClip(int index);
};

class ChestSounds : public SoundSystem {
public:
    AudioClip ChestEntry{"chest"};
    AudioClip ChestOpen{"reward"};
    // Empty by default, one clip per card index when configured.
    std::vector<AudioClip> ChestCardSounds;
    void Configure(const nlohmann::json& fields) override;
    void PlayChestEntry() { Play(ChestEntry); }
    void PlaySound() override { Play(ChestOpen); }
    void PlayRewardCardSound(int index);
};

class GiftBoxSound : public SoundSystem {
public:
    AudioClip GiftBoxOpenAudio{"chest"};
    void Configure(const nlohmann::json& fields) override;
    // Starts half a second after the call, and the pooled player is taken for that time too.
    void PlaySound() override { Play(GiftBoxOpenAudio, 0.5f); }
};

class LevelCompleteSounds : public SoundSystem {
public:
    // Positions have fixed roles: 0 to 2 make up the level-complete run and 3 is the star. A
    // configured list must keep this order.
    std::vector<AudioClip> SuceessClips;
    AudioClip EventStarSound{"star"};
    LevelCompleteSounds();
    void Configure(const nlohmann::json& fields) override;
    void PlaySound() override;
    void PlayLevelSucessSounds() { PlayIndex(0, 0.0f); }
    void PlayStarSounds() { PlayIndex(3, 0.0f); }
    // Uses its own clip field, so it can be configured apart from the star in the list, though
    // both default to the same clip.
    void ZenRushStart() { Play(EventStarSound); }

private:
    void PlayIndex(size_t index, float delay);
};

class LiveRefillSound : public SoundSystem {
public:
    AudioClip RefillAudioClip{"heart"};
    void Configure(const nlohmann::json& fields) override;
    // A pitch of 2 plays the clip in half its time; PlaySound keeps the normal pitch.
    void PlayRefillSound(float pitch) { Play(RefillAudioClip, 0.0f, pitch); }
    void PlaySound() override { Play(RefillAudioClip); }
};

class PiggyBankSound : public SoundSystem {
public:
    AudioClip PiggyCoinAudio{"coin"};
    void Configure(const nlohmann::json& fields) override;
    void PlaySound() override { Play(PiggyCoinAudio); }
};

class ShufflePowerUpSound : public SoundSystem {
public:
    AudioClip ShufflePopAudio{"shuffle"};
    // Shares the default clip of tile selection until it is configured.
    AudioClip ShuffleOutSound{"tap"};
    void Configure(const nlohmann::json& fields) override;
    void PlaySound() override { Play(ShufflePopAudio); }
    void PlayShuffleOutSound() { Play(ShuffleOutSound); }
};

class SpinWheelSounds : public SoundSystem {
public:
    AudioClip SpinwheelAudio{"spin_wheel"};
    AudioClip SpinwheelSuccessAudio{"reward"};
    void Configure(const nlohmann::json& fields) override;
    void PlaySound() override { Play(SpinwheelAudio); }
    // Separate from PlaySound, so the caller decides when the spin is over and the success sound
    // is due.
    void PlaySucessSound() { Play(SpinwheelSuccessAudio); }
};

class TileLayerSounds : public SoundSystem {
public:
    AudioClip LayoutApearingBG{"unlock"};
    AudioClip LayerAppearing{"layer_appear"};
    void Configure(const nlohmann::json& fields) override;
    // The background's sound is requested apart from the layer sound of PlaySound, so the two can
    // overlap on separate players.
    void LayerBGPlay() { Play(LayoutApearingBG); }
    void PlaySound() override { Play(LayerAppearing); }
};

// The unlock, pack reveal and pack collect sounds are independent requests; the bank keeps no
// order between them.
class TileUnlockSound : public SoundSystem {
public:
    AudioClip TileUnlockAudio{"unlock"};
    AudioClip TilePackRevealAudio{"chest"};
    AudioClip TilePackCollectAudio{"coin"};
    void Configure(const nlohmann::json& fields) override;
    void PlaySound() override { Play(TileUnlockAudio); }
    void PlayPackReveal() { Play(TilePackRevealAudio); }
    void PlayPackCollect() { Play(TilePackCollectAudio); }
};

} // namespace QM::Sounds
