/*
 * A worker opens the device into opened_ and sets done_; Adopt, run from Tick, then joins it and
 * moves the device to device_, which the worker never touches. Calls made before that are dropped,
 * answered with a default or, for music, kept in music_. Tick must therefore run for sound to
 * start at all.
 */
#include "frontend/DeferredAudio.h"

#include <utility>

namespace Frontend {

DeferredAudio::DeferredAudio(std::filesystem::path soundsDir) {
    worker_ = std::thread([this, dir = std::move(soundsDir)] {
        auto audio = std::make_unique<SdlAudio>(dir);
        if (audio->Ready()) {
            opened_ = std::move(audio);
        }
        // Set on failure too, so that Adopt can join the worker; the release order makes opened_
        // visible to the acquire load.
        done_.store(true, std::memory_order_release);
    });
}

DeferredAudio::~DeferredAudio() {
    // The worker writes to members, so it must end before they go.
    if (worker_.joinable()) {
        worker_.join();
    }
}

void DeferredAudio::Adopt() {
    if (!worker_.joinable() || !done_.load(std::memory_order_acquire)) {
        return;
    }
    worker_.join();
    device_ = std::move(opened_);
    if (device_ && music_) {
        device_->PlayMusic(music_->clip, music_->volume);
        music_.reset();
    }
}

void DeferredAudio::Tick(const Engine::Time& time) {
    Adopt();
    if (device_) {
        device_->Tick(time);
    }
}

void DeferredAudio::PlayOneShot(const std::string& clip, float delay, float pitch, float volume, float clipLength) {
    if (device_) {
        device_->PlayOneShot(clip, delay, pitch, volume, clipLength);
    }
}

float DeferredAudio::ClipLength(const std::string& clip) const { return device_ ? device_->ClipLength(clip) : 0.0f; }

void DeferredAudio::PlayMusic(const std::string& clip, float volume) {
    if (device_) {
        device_->PlayMusic(clip, volume);
    } else {
        music_ = Music{clip, volume};
    }
}

void DeferredAudio::SetMusicVolume(float volume) {
    if (device_) {
        device_->SetMusicVolume(volume);
    } else if (music_) {
        music_->volume = volume;
    }
}

void DeferredAudio::StopMusic() {
    if (device_) {
        device_->StopMusic();
    }
    music_.reset();
}

bool DeferredAudio::MusicPlaying() const { return device_ ? device_->MusicPlaying() : music_.has_value(); }

} // namespace Frontend
