/*
 * Checks the SDL audio layer in two parts: resampling, called as a static function on a small
 * array, and playback through SDL's dummy driver, which needs no sound hardware. For playback the
 * fixture writes a short WAV, gives its folder to the audio object, and the tests then name the
 * clip without its extension. Time is passed in by hand through Advance, so a delayed start is
 * tested without waiting.
 */
#include "engine/Log.h"
#include "frontend/SdlAudio.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

const std::filesystem::path OutputDir = QM_TEST_OUTPUT_DIR;

// A mono 16-bit WAV of `seconds` of a quiet square wave.
void WriteWav(const std::filesystem::path& file, int rate, float seconds) {
    const uint32_t frames = static_cast<uint32_t>(rate * seconds);
    std::vector<int16_t> samples(frames);
    for (uint32_t i = 0; i < frames; ++i) {
        // The sign flips every 50 samples, so one period is 100 samples, about 220 Hz at a rate of
        // 22050.
        samples[i] = (i / 50) % 2 ? 2000 : -2000;
    }
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t dataBytes = frames * 2;
    out.write("RIFF", 4);
    // The RIFF size leaves out the first 8 bytes of the file: 36 bytes of remaining header plus
    // the samples. The half-second clip has 11025 frames, so 22050 data bytes and a size of 22086.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate * 2));
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    out.write(reinterpret_cast<const char*>(samples.data()), dataBytes);
}

TEST(SdlAudio, ResamplingShortensByThePitchAndInterpolates) {
    const int16_t stereo[] = {0, 100, 10, 110, 20, 120, 30, 130};
    // At pitch 2 every second frame is kept, and a frame moves as a left and right pair.
    auto twice = Frontend::SdlAudio::Resample(stereo, 4, 2, 2.0f);
    EXPECT_EQ(twice, (std::vector<int16_t>{0, 100, 20, 120}));
    auto half = Frontend::SdlAudio::Resample(stereo, 4, 2, 0.5f);
    // Four frames at pitch 0.5 become eight, times two channels. Indexes 2 and 3 are the second
    // output frame, read at source position 0.5.
    ASSERT_EQ(half.size(), 16u);
    EXPECT_EQ(half[2], 5); // halfway between the first two left samples
    EXPECT_EQ(half[3], 105);
    EXPECT_TRUE(Frontend::SdlAudio::Resample(stereo, 4, 2, 0.0f).empty());
    EXPECT_TRUE(Frontend::SdlAudio::Resample(nullptr, 4, 2, 1.0f).empty());
}

class DummyAudioDevice : public ::testing::Test {
protected:
    void SetUp() override {
        // The hint has to be in place before the audio object is built, since SDL chooses the
        // driver when audio is opened.
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        // ctest runs these cases side by side: each writes its fixture into a folder of its own.
        dir_ = OutputDir /
               ("audio_fixture_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(dir_);
        WriteWav(dir_ / "blip.wav", 22050, 0.5f);
        audio_ = std::make_unique<Frontend::SdlAudio>(dir_);
        // A skip in SetUp keeps the test body from running, but TearDown still runs.
        if (!audio_->Ready()) {
            GTEST_SKIP() << "SDL's dummy audio device could not be opened";
        }
    }
    void TearDown() override {
        audio_.reset();
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    }

    std::filesystem::path dir_;
    std::unique_ptr<Frontend::SdlAudio> audio_;
};

TEST_F(DummyAudioDevice, DelayedOneShotStartsInTheFirstFrameAtOrAfterItsDelay) {
    // The second argument is the delay: this clip waits 0.5 s, while the next one starts inside
    // its own call. Advancing 0.3 s is too little, and 0.2 s more reaches exactly 0.5.
    audio_->PlayOneShot("blip", 0.5f, 1.0f, 1.0f, 0.0f);
    audio_->PlayOneShot("blip", 0.0f, 1.5f, 0.5f, 0.1f);
    EXPECT_EQ(audio_->StartedCount(), 1);
    EXPECT_EQ(audio_->PendingCount(), 1u);
    audio_->Advance(0.3f);
    EXPECT_EQ(audio_->StartedCount(), 1);
    audio_->Advance(0.2f);
    EXPECT_EQ(audio_->StartedCount(), 2);
    EXPECT_EQ(audio_->PendingCount(), 0u);
}

TEST_F(DummyAudioDevice, ClipLengthIsTheFilesDurationAndUnknownClipsAreZero) {
    EXPECT_NEAR(audio_->ClipLength("blip"), 0.5f, 0.01f);
    Engine::LogCapture log;
    EXPECT_EQ(audio_->ClipLength("missing"), 0.0f);
    // The file exists in the fixture folder, yet a name that climbs out of the folder is refused
    // with a log line.
    EXPECT_EQ(audio_->ClipLength("../blip"), 0.0f);
    EXPECT_TRUE(log.Contains("refused clip name"));
    audio_->PlayOneShot("../blip", 0.0f, 1.0f, 1.0f, 0.0f);
    EXPECT_EQ(audio_->StartedCount(), 0);
}

TEST_F(DummyAudioDevice, MusicPlaysUntilStopped) {
    audio_->PlayMusic("blip", 0.4f);
    EXPECT_TRUE(audio_->MusicPlaying());
    audio_->SetMusicVolume(0.1f);
    audio_->StopMusic();
    EXPECT_FALSE(audio_->MusicPlaying());
}

} // namespace
