#pragma once

#include "engine/Audio.h"
#include "engine/Runtime.h"
#include "frontend/SdlAudio.h"

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace Frontend {

// The sound output while the audio device opens on a worker thread (a sound server can take a tenth of a second to
// answer, which the first frame must not wait for). Until the device is open, one-shots are not heard and the last
// music asked for is kept and started once it is; a machine with no device stays silent.
class DeferredAudio final : public Engine::IAudio, public Engine::IFrameSystem {
public:
    explicit DeferredAudio(std::filesystem::path soundsDir);
    ~DeferredAudio() override;
    DeferredAudio(const DeferredAudio&) = delete;
    DeferredAudio& operator=(const DeferredAudio&) = delete;

    // The device, once it is open (checked at each frame's tick).
    SdlAudio* Device() const { return device_.get(); }

    void PlayOneShot(const std::string& clip, float delay, float pitch, float volume, float clipLength) override;
    float ClipLength(const std::string& clip) const override;
    void PlayMusic(const std::string& clip, float volume) override;
    void SetMusicVolume(float volume) override;
    void StopMusic() override;
    bool MusicPlaying() const override;

    void Tick(const Engine::Time& time) override;

private:
    struct Music {
        std::string clip;
        float volume = 1.0f;
    };

    void Adopt();

    std::unique_ptr<SdlAudio> opened_; // written by the worker before `done_`
    std::atomic<bool> done_{false};
    std::thread worker_;
    std::unique_ptr<SdlAudio> device_;
    std::optional<Music> music_;
};

} // namespace Frontend
