/*
 * Checks which clips the sound banks ask for, when pooled players come back, and how background
 * music follows its setting and ads. The banks play through AudioPlayer objects made from one
 * template, and these reach a recording backend that keeps the requests instead of making sound.
 * Combo windows, delays and fades advance only through Run. The player pool is static, so it is
 * cleared before and after a test.
 */
#include "engine/Runtime.h"
#include "shell/sound/AudioPlayer.h"
#include "shell/sound/BackgroundSoundSystem.h"
#include "shell/sound/SoundBanks.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace QM::Sounds;

namespace {

class RecordingAudio : public Engine::IAudio {
public:
    std::string music;
    // Starts at an impossible volume, so music that was never started can't pass for silence at 0.
    float musicVolume = -1.0f;
    void PlayMusic(const std::string& clip, float volume) override {
        music = clip;
        musicVolume = volume;
    }
    void SetMusicVolume(float volume) override { musicVolume = volume; }
    void StopMusic() override {}
    bool MusicPlaying() const override { return false; }
    struct Shot {
        std::string clip;
        float delay, pitch, volume;
    };
    std::vector<Shot> shots;
    std::map<std::string, float> lengths;
    // Stores the request at the moment it is made, with its delay unspent, so a test can read the
    // delay without waiting. The last argument is not kept.
    void PlayOneShot(const std::string& clip, float delay, float pitch, float volume, float) override {
        shots.push_back({clip, delay, pitch, volume});
    }
    float ClipLength(const std::string& clip) const override {
        auto it = lengths.find(clip);
        // A clip without a listed length counts as half a second long.
        return it == lengths.end() ? 0.5f : it->second;
    }
};

class SoundTest : public ::testing::Test {
protected:
    // Sets up the template that the banks take their players from. templateObject owns the
    // component, so tmpl is a plain pointer that is valid only as long as that object. The tile
    // sounds also need the runtime's clock, since their combo depends on the time between merges.
    void SetUp() override {
        AudioPlayer::ResetPoolForTests();
        rt.SetAudio(&audio);
        soundOn.Value = true;
        templateObject.reset(new Engine::Object("PlayerTemplate"));
        tmpl = templateObject->AddComponent<AudioPlayer>();
        tmpl->SettingsSoundEnabled = &soundOn;
        tmpl->TemplateRuntime = &rt;
        tiles.audioPlayer = tmpl;
        tiles.Clock = &rt.GetTime();
    }
    void TearDown() override { AudioPlayer::ResetPoolForTests(); }
    void Run(float seconds) {
        // The small margin absorbs the rounding error that builds up in t. Without it, a sum
        // landing just under the target would add an extra step of 0.1 s.
        for (float t = 0; t < seconds - 1e-4f; t += 0.1f)
            rt.Step(0.1f);
    }

    Engine::Runtime rt;
    RecordingAudio audio;
    Keel::Variables::Bool soundOn;
    std::unique_ptr<Engine::Object> templateObject;
    AudioPlayer* tmpl = nullptr;
    TileSounds tiles;
};

} // namespace

TEST_F(SoundTest, MergeComboClimbsWhileMergesComeWithinTheShrinkingWindow) {
    tiles.PlayMergeAudio();
    Run(4.9f);
    tiles.PlayMergeAudio(); // within the first 5 s window: clip 1
    Run(4.5f);
    tiles.PlayMergeAudio(); // the window had shrunk to 4 s: a new combo
    std::vector<std::string> clips;
    for (auto& s : audio.shots)
        clips.push_back(s.clip);
    EXPECT_EQ(clips, (std::vector<std::string>{"merge_0", "merge_1", "merge_0"}));

    audio.shots.clear();
    tiles.Reset();
    // Merges 1.5 s apart stay inside the window however far it shrinks in this run. The clip
    // number climbs to 6 and then stays there, so the last three of the nine merges share a clip.
    for (int i = 0; i < 9; ++i) {
        tiles.PlayMergeAudio();
        Run(1.5f);
    }
    clips.clear();
    for (auto& s : audio.shots)
        clips.push_back(s.clip);
    EXPECT_EQ(clips, (std::vector<std::string>{"merge_0", "merge_1", "merge_2", "merge_3", "merge_4", "merge_5",
                                               "merge_6", "merge_6", "merge_6"}));
}

TEST_F(SoundTest, SoundOffTakesNoPlayer) {
    // The setting is turned off through the shared variable the template points to. The counter
    // shows that no player is even created, not merely that nothing is heard.
    soundOn.Value = false;
    UISounds ui;
    ui.audioPlayer = tmpl;
    ui.PlaySound();
    EXPECT_EQ(AudioPlayer::PlayersCreated(), 0);
    EXPECT_TRUE(audio.shots.empty());
}

TEST_F(SoundTest, APlayerReturnsToThePoolOnlyAfterItsDelayedSoundHasFinished) {
    // With one-second clips, the players delayed by 0, 1.4 and 2.3 s end at 1.0, 2.4 and 3.3 s.
    // The checks below fall at 1.2, 2.2, 2.5 and 3.5 s, on either side of those ends.
    audio.lengths = {{"level_complete_1", 1.0f}, {"level_complete_2", 1.0f}, {"level_complete_3", 1.0f}};
    LevelCompleteSounds done;
    done.audioPlayer = tmpl;
    done.PlaySound();
    EXPECT_EQ(AudioPlayer::PlayersCreated(), 3);
    ASSERT_EQ(audio.shots.size(), 3u);
    EXPECT_FLOAT_EQ(audio.shots[2].delay, 2.3f);
    Run(1.2f);
    EXPECT_EQ(AudioPlayer::Pool().size(), 1u) << "only the undelayed player has finished";
    Run(1.0f);
    // At 2.2 s a player freed by clip length alone, ignoring its delay, would already be back.
    EXPECT_EQ(AudioPlayer::Pool().size(), 1u) << "the 1.4 s player ends at 2.4 s";
    Run(0.3f);
    EXPECT_EQ(AudioPlayer::Pool().size(), 2u) << "the 2.3 s player still plays";
    Run(1.0f);
    EXPECT_EQ(AudioPlayer::Pool().size(), 3u);

    UISounds ui;
    ui.audioPlayer = tmpl;
    ui.PlayCloseViewSound();
    EXPECT_EQ(AudioPlayer::PlayersCreated(), 3) << "a pooled player is reused";
    EXPECT_FLOAT_EQ(audio.shots.back().pitch, 1.2f);
    EXPECT_FLOAT_EQ(audio.shots.back().volume, 0.5f);
}

// The music starts with the level of sound it is made for and falls silent within a second of the music setting
// going off or a full-screen ad showing, and comes back within a second of both ending.
TEST_F(SoundTest, MusicFallsSilentWithinASecondWhileTheSettingIsOffOrAnAdShows) {
    Keel::Variables::Bool music;
    music.Value = true;
    bool adShowing = false;
    Engine::Object* scene = rt.CreateScene("Music");
    auto* system = scene->CreateChild("BackgroundMusic")->AddComponent<BackgroundSoundSystem>();
    system->MusicToggle = &music;
    // The ad state is read through a callback, so changing the local flag is enough to simulate an
    // ad.
    system->AdShowing = {[&adShowing] { return adShowing; }, nullptr};
    rt.Step(0.1f);
    EXPECT_EQ(audio.music, "music_loop");
    EXPECT_FLOAT_EQ(audio.musicVolume, 0.45f);
    struct Step {
        bool musicOn, ad;
        float volume;
    };
    // The steps run on one system, so each starts from the volume the last one left. The fourth
    // turns the setting off under an ad that still shows, and the fifth lifts both causes
    // together.
    const Step steps[] = {{false, false, 0.0f}, {true, false, 0.45f}, {true, true, 0.0f},
                          {false, true, 0.0f},  {true, false, 0.45f}};
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.musicOn ? "music on" : "music off") + (s.ad ? ", ad" : ""));
        music.Value = s.musicOn;
        adShowing = s.ad;
        Run(1.0f);
        EXPECT_FLOAT_EQ(audio.musicVolume, s.volume);
    }
    // The system holds the address of music and a callback that refers to adShowing. Both are
    // locals, while the runtime outlives this body, so the scene is unloaded before they go.
    rt.UnloadScene("Music");
}
