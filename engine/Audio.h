#pragma once

#include <string>

namespace Engine {

// Sound output. Clips are named after their files in content/sounds/ (without extension). Headless runs and
// tests use the silent implementation or a recording one.
class IAudio {
public:
    virtual ~IAudio() = default;
    // Plays a clip once after `delay` seconds; `clipLength` > 0 cuts it after that many seconds of the clip.
    virtual void PlayOneShot(const std::string& clip, float delay, float pitch, float volume, float clipLength) = 0;
    // Length of a clip in seconds at pitch 1 (0 when unknown).
    virtual float ClipLength(const std::string& clip) const = 0;
    virtual void PlayMusic(const std::string& clip, float volume) = 0;
    virtual void SetMusicVolume(float volume) = 0;
    virtual void StopMusic() = 0;
    virtual bool MusicPlaying() const = 0;
};

class SilentAudio final : public IAudio {
public:
    void PlayOneShot(const std::string&, float, float, float, float) override {}
    float ClipLength(const std::string&) const override { return 0.0f; }
    void PlayMusic(const std::string&, float) override { playing_ = true; }
    void SetMusicVolume(float) override {}
    void StopMusic() override { playing_ = false; }
    bool MusicPlaying() const override { return playing_; }

private:
    bool playing_ = false;
};

enum class HapticPreset { Light, Medium, Heavy, Soft, Selection, Failure };

class IHaptics {
public:
    virtual ~IHaptics() = default;
    virtual void Play(HapticPreset preset) = 0;
};

// The desktop has no vibration motor: presets are accepted and do nothing.
class SilentHaptics final : public IHaptics {
public:
    void Play(HapticPreset) override {}
};

} // namespace Engine
