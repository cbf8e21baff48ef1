#pragma once

#include "core/Asset.h"
#include "core/variables/Variables.h"

#include <string>
#include <vector>

namespace Engine {
class Runtime;
}

namespace QM::Audio {

// The sound banks the board plays. Each plays one clip of content/sounds/ once through the runtime's audio, with
// the bank's delay, pitch and volume, and nothing while the sound setting is off. Clip names are content.
class SoundBank : public Keel::Asset {
public:
    static constexpr float DefaultVolume = 0.771f;

    Engine::Runtime* Runtime = nullptr;
    Keel::Variables::Bool* SettingsSoundEnabled = nullptr;

    virtual void PlaySound() {}

protected:
    void Play(const std::string& clip, float delay = 0.0f, float pitch = 1.0f, float volume = DefaultVolume) const;
    void ReadClip(const nlohmann::json& fields, const char* member, std::string& clip) const;
};

// Tile taps, merges (with the merge combo), joined-pair breaks, face-down flips, the fail fall and revive rise.
class TileSounds : public SoundBank {
public:
    std::vector<std::string> MergeAudioClips{"merge_0", "merge_1", "merge_2", "merge_3",
                                             "merge_4", "merge_5", "merge_6"};
    std::vector<std::string> SelectTileAudioClips{"tap"};
    std::string TilesFallClip = "tiles_fall";
    std::string TileRiseClip = "tiles_rise";
    std::string TileDisconnectClip = "tile_disconnect";
    std::string TileFlipClip = "tile_flip";
    float CurrentMergeTime = 0.0f;
    float PreviousMergeTime = 0.0f;
    float ComboTime = 5.0f;
    int MergeComboCount = 0;

    void Configure(const nlohmann::json& fields) override;
    void PlaySound() override;
    void PlayMergeAudio();
    void PlayFirstSound();
    void PlayDisconnect() const { Play(TileDisconnectClip); }
    void PlayTileFlip() const { Play(TileFlipClip); }
    void PlayTileFallingSounds() const { Play(TilesFallClip); }
    void PlayTileRisingSounds() const { Play(TileRiseClip); }
    void Reset() { MergeComboCount = 0; }

private:
    float Now() const;
    void PlayMergeClip(int index) const;
};

// The board's entry: a background swell as the layers start, one sound per arriving layer.
class TileLayerSounds : public SoundBank {
public:
    std::string LayoutApearingBG = "tiles_rise";
    std::string LayerAppearing = "layer_appear";

    void Configure(const nlohmann::json& fields) override;
    void LayerBGPlay() const { Play(LayoutApearingBG); }
    void PlaySound() override { Play(LayerAppearing); }
};

class ShufflePowerUpSound : public SoundBank {
public:
    std::string ShufflePopAudio = "shuffle";
    std::string ShuffleOutSound = "tile_flip";

    void Configure(const nlohmann::json& fields) override;
    void PlaySound() override { Play(ShufflePopAudio); }
    void PlayShuffleOutSound() const { Play(ShuffleOutSound); }
};

} // namespace QM::Audio
