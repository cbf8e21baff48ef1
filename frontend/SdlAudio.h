#pragma once

#include "engine/Audio.h"
#include "engine/Runtime.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Frontend {

// Sound through SDL_mixer. Clips are the WAV files of the sounds folder, loaded on first use. A one-shot with a
// delay waits on the frame clock (real time, so a paused game still hears its delayed sounds) and starts in the
// first frame at or after its delay; a pitch other than 1 plays a resampled copy of the clip, made once per step
// of 0.01; a clip length cuts the sound after that many seconds of the clip. When no audio device can be opened
// everything is accepted and nothing is heard.
class SdlAudio final : public Engine::IAudio, public Engine::IFrameSystem {
public:
    static constexpr int Channels = 32;

    explicit SdlAudio(std::filesystem::path soundsDir);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool Ready() const { return open_; }

    void PlayOneShot(const std::string& clip, float delay, float pitch, float volume, float clipLength) override;
    float ClipLength(const std::string& clip) const override;
    void PlayMusic(const std::string& clip, float volume) override;
    void SetMusicVolume(float volume) override;
    void StopMusic() override;
    bool MusicPlaying() const override;

    // Counts down the delayed one-shots by the frame's real time and starts those that are due.
    void Tick(const Engine::Time& time) override;
    void Advance(float realSeconds);

    size_t PendingCount() const { return pending_.size(); }
    int StartedCount() const { return started_; }

    // Interleaved 16-bit frames played `pitch` times as fast (linear interpolation): about frames / pitch frames.
    static std::vector<int16_t> Resample(const int16_t* samples, size_t frames, int channels, float pitch);
    static bool IsValidClipName(const std::string& clip);

private:
    struct Clip {
        Mix_Chunk* chunk = nullptr;
        float seconds = 0.0f;
        // Pitched copies by pitch step (pitch * 100); the chunks point into their own sample buffers.
        std::map<int, std::pair<Mix_Chunk*, std::vector<int16_t>>> pitched;
    };
    struct Pending {
        std::string clip;
        float remaining;
        float pitch;
        float volume;
        float clipLength;
    };

    Clip* Load(const std::string& clip) const;
    void Start(const std::string& clip, float pitch, float volume, float clipLength);

    std::filesystem::path soundsDir_;
    bool open_ = false;
    int frequency_ = 44100;
    int deviceChannels_ = 2;
    mutable std::unordered_map<std::string, std::unique_ptr<Clip>> clips_;
    std::vector<Pending> pending_;
    std::vector<Pending> due_;
    Mix_Music* music_ = nullptr;
    std::string musicClip_;
    int started_ = 0;
};

} // namespace Frontend
