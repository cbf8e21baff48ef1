/*
 * Plays one-shot sounds and a single music track through SDL_mixer. PlayOneShot starts a sound at
 * once or queues it in pending_, which Advance counts down and hands to Start when due. Start and
 * ClipLength share the cache that Load fills, and Start adds resampled copies to the cached clip
 * for other pitches. open_ becomes true only at the end of a successful constructor, and the
 * destructor gives back mixer resources only in that case.
 */
#include "frontend/SdlAudio.h"

#include "engine/Log.h"

#include <algorithm>
#include <cmath>

namespace Frontend {

namespace {

// Scales 0..1 to the mixer's integer range of 0..128, so 0.5 gives 64.
int MixVolume(float volume) {
    return static_cast<int>(std::lround(Engine::Clamp01(volume) * MIX_MAX_VOLUME));
}

} // namespace

SdlAudio::SdlAudio(std::filesystem::path soundsDir) : soundsDir_(std::move(soundsDir)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Engine::Log::Warning(std::string("[WARN][AUDIO] no audio: ") + SDL_GetError());
        return;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Engine::Log::Warning(std::string("[WARN][AUDIO] no audio device: ") + Mix_GetError());
        // The destructor returns early while open_ is false, so the subsystem started above has to
        // be released here.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Uint16 format = 0;
    // The device may differ from what was requested; clip lengths and resampling need its real
    // rate and channel count.
    Mix_QuerySpec(&frequency_, &format, &deviceChannels_);
    if (format != AUDIO_S16SYS) {
        Engine::Log::Warning("[WARN][AUDIO] the device took another sample format; pitched sounds play unpitched");
    }
    Mix_AllocateChannels(Channels);
    open_ = true;
}

SdlAudio::~SdlAudio() {
    if (!open_) {
        return;
    }
    // Playback stops before anything is freed, because the mixer reads chunks and music while they
    // play.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_) {
        Mix_FreeMusic(music_);
    }
    for (auto& [name, clip] : clips_) {
        if (!clip) {
            continue;
        }
        for (auto& [step, entry] : clip->pitched) {
            // For a chunk made from raw samples this frees just the header; the samples belong to
            // the vector beside it and go with clips_.clear().
            Mix_FreeChunk(entry.first);
        }
        if (clip->chunk) {
            Mix_FreeChunk(clip->chunk);
        }
    }
    clips_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Accepts 1 to 128 letters, digits, underscores and hyphens. With no dot or separator in the name,
// the path built from it stays directly inside soundsDir_.
bool SdlAudio::IsValidClipName(const std::string& clip) {
    if (clip.empty() || clip.size() > 128) {
        return false;
    }
    return std::all_of(clip.begin(), clip.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

// Null results are cached too, so a missing file or refused name is tried and logged once, and
// later calls return null straight away.
SdlAudio::Clip* SdlAudio::Load(const std::string& clip) const {
    auto it = clips_.find(clip);
    if (it != clips_.end()) {
        return it->second.get();
    }
    std::unique_ptr<Clip> loaded;
    if (!IsValidClipName(clip)) {
        Engine::Log::Error("[ERR][AUDIO] refused clip name '" + clip + "'");
    } else if (open_) {
        std::filesystem::path file = soundsDir_ / (clip + ".wav");
        Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
        if (!chunk) {
            Engine::Log::Error("[ERR][AUDIO] cannot load " + file.string() + ": " + Mix_GetError());
        } else {
            loaded = std::make_unique<Clip>();
            loaded->chunk = chunk;
            // Two bytes per sample: 44100 Hz stereo makes 176400 bytes a second, so a chunk of
            // 88200 bytes lasts 0.5 s.
            const float bytesPerSecond = static_cast<float>(frequency_) * deviceChannels_ * 2.0f;
            loaded->seconds = bytesPerSecond > 0.0f ? chunk->alen / bytesPerSecond : 0.0f;
        }
    }
    Clip* result = loaded.get();
    clips_.emplace(clip, std::move(loaded));
    return result;
}

std::vector<int16_t> SdlAudio::Resample(const int16_t* samples, size_t frames, int channels, float pitch) {
    std::vector<int16_t> out;
    // Writing the test as !(pitch > 0) also turns away NaN.
    if (!samples || frames == 0 || channels <= 0 || !(pitch > 0.0f)) {
        return out;
    }
    const size_t outFrames = std::max<size_t>(1, static_cast<size_t>(static_cast<double>(frames) / pitch));
    out.resize(outFrames * channels);
    for (size_t i = 0; i < outFrames; ++i) {
        const double pos = i * static_cast<double>(pitch);
        // At pitch 1.5, output frame 3 reads position 4.5, halfway between frames 4 and 5. Both
        // indices stop at the last frame, where a equals b and t no longer matters.
        const size_t i0 = std::min(frames - 1, static_cast<size_t>(pos));
        const size_t i1 = std::min(frames - 1, i0 + 1);
        const double t = pos - static_cast<double>(i0);
        for (int c = 0; c < channels; ++c) {
            double a = samples[i0 * channels + c];
            double b = samples[i1 * channels + c];
            out[i * channels + c] = static_cast<int16_t>(std::lround(a + (b - a) * t));
        }
    }
    return out;
}

void SdlAudio::PlayOneShot(const std::string& clip, float delay, float pitch, float volume, float clipLength) {
    if (!open_) {
        return;
    }
    if (delay > 0.0f) {
        pending_.push_back(Pending{clip, delay, pitch, volume, clipLength});
        return;
    }
    Start(clip, pitch, volume, clipLength);
}

void SdlAudio::Start(const std::string& clip, float pitch, float volume, float clipLength) {
    Clip* c = Load(clip);
    if (!c) {
        return;
    }
    // Zero, negative and NaN pitches play at normal speed; the clamp below then bounds step to
    // 10..400, which limits the copies kept per clip.
    if (!(pitch > 0.0f)) {
        pitch = 1.0f;
    }
    pitch = std::clamp(pitch, 0.1f, 4.0f);
    // Rounding to hundredths lets near pitches share a copy: 1.254 becomes step 125, and 0.996
    // becomes 100, which plays the original chunk.
    const int step = static_cast<int>(std::lround(pitch * 100.0f));
    Mix_Chunk* chunk = c->chunk;
    if (step != 100) {
        auto it = c->pitched.find(step);
        if (it == c->pitched.end()) {
            const size_t frames = c->chunk->alen / (2u * static_cast<unsigned>(deviceChannels_));
            auto samples =
                Resample(reinterpret_cast<const int16_t*>(c->chunk->abuf), frames, deviceChannels_, step / 100.0f);
            Mix_Chunk* pitched = samples.empty() ? nullptr
                                                 : Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(samples.data()),
                                                                     static_cast<Uint32>(samples.size() * 2));
            // Moving the vector keeps its heap buffer, so the chunk's pointer into it stays valid.
            // A null chunk is stored as well, and the original then plays instead.
            it = c->pitched.emplace(step, std::make_pair(pitched, std::move(samples))).first;
        }
        if (it->second.first) {
            chunk = it->second.first;
        }
    }
    const int channel = Mix_PlayChannel(-1, chunk, 0);
    if (channel < 0) {
        return; // every channel is busy: the sound is dropped, as a full voice pool would
    }
    ++started_;
    // A channel keeps its volume from the sound before, so it is set for each new one.
    Mix_Volume(channel, MixVolume(volume));
    if (clipLength > 0.0f) {
        // clipLength is measured in unpitched seconds: 1.0 at step 200 ends after 500 ms. The
        // lower bound stops a tiny length from rounding to 0 ms.
        const float playSeconds = clipLength / (step / 100.0f);
        Mix_ExpireChannel(channel, std::max(1, static_cast<int>(std::lround(playSeconds * 1000.0f))));
    }
}

float SdlAudio::ClipLength(const std::string& clip) const {
    const Clip* c = Load(clip);
    return c ? c->seconds : 0.0f;
}

void SdlAudio::PlayMusic(const std::string& clip, float volume) {
    if (!open_) {
        return;
    }
    if (!IsValidClipName(clip)) {
        Engine::Log::Error("[ERR][AUDIO] refused music name '" + clip + "'");
        return;
    }
    // Asking for the loaded track again changes just its volume, and restarts it if it was
    // stopped. A track that failed to load is tried again, since music_ is still null.
    if (clip != musicClip_ || !music_) {
        Mix_HaltMusic();
        if (music_) {
            Mix_FreeMusic(music_);
            music_ = nullptr;
        }
        std::filesystem::path file = soundsDir_ / (clip + ".wav");
        music_ = Mix_LoadMUS(file.string().c_str());
        musicClip_ = clip;
        if (!music_) {
            Engine::Log::Error("[ERR][AUDIO] cannot load music " + file.string() + ": " + Mix_GetError());
            return;
        }
    }
    Mix_VolumeMusic(MixVolume(volume));
    if (!Mix_PlayingMusic()) {
        Mix_PlayMusic(music_, -1);
    }
}

void SdlAudio::SetMusicVolume(float volume) {
    if (open_) {
        Mix_VolumeMusic(MixVolume(volume));
    }
}

// The track stays loaded, so PlayMusic with the same name starts it again without reading the
// file.
void SdlAudio::StopMusic() {
    if (open_) {
        Mix_HaltMusic();
    }
}

bool SdlAudio::MusicPlaying() const {
    return open_ && Mix_PlayingMusic() != 0;
}

void SdlAudio::Tick(const Engine::Time& time) {
    Advance(time.realDeltaTime);
}

void SdlAudio::Advance(float realSeconds) {
    if (pending_.empty()) {
        return;
    }
    // Due sounds start in the order they were asked for.
    // A delay that lands within rounding of a frame boundary counts as reached in that frame.
    constexpr float Tolerance = 1e-5f;
    // Waiting entries are compacted in place, keeping their order. With delays 0.1, 0.5 and 0.05
    // and a frame of 0.1 s, the first and third become due and the second moves to slot 0.
    size_t out = 0;
    due_.clear();
    for (size_t i = 0; i < pending_.size(); ++i) {
        Pending& p = pending_[i];
        p.remaining -= realSeconds;
        if (p.remaining <= Tolerance) {
            due_.push_back(std::move(p));
        } else {
            // Skips moving an entry onto itself, which could lose its clip name.
            if (out != i) {
                pending_[out] = std::move(p);
            }
            ++out;
        }
    }
    pending_.resize(out);
    for (auto& p : due_) {
        Start(p.clip, p.pitch, p.volume, p.clipLength);
    }
}

} // namespace Frontend
