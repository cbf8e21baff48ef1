/*
 * Loads clip names from JSON over the banks' built-in defaults and holds the playing logic that
 * needs more than one line. The Configure methods share two readers that leave a default alone
 * when its field is absent or of the wrong type. The merge combo is the one part with state
 * between calls: its count, window and last merge time decide which clip comes next.
 */
#include "shell/sound/SoundBanks.h"

#include "engine/Log.h"

#include <algorithm>

namespace QM::Sounds {

// A field that is not a string leaves the clip as it was, so a partial configuration is enough.
void SoundSystem::ReadClip(const nlohmann::json& fields, const char* member, AudioClip& clip) {
    auto it = fields.find(member);
    if (it != fields.end() && it->is_string()) {
        clip.name = it->get<std::string>();
    }
}

void SoundSystem::ReadClips(const nlohmann::json& fields, const char* member, std::vector<AudioClip>& clips) {
    auto it = fields.find(member);
    if (it == fields.end() || !it->is_array()) {
        return;
    }
    // A given array replaces the whole default list and is not appended to it; an empty array
    // leaves the list empty.
    clips.clear();
    for (const auto& entry : *it) {
        // An entry that is not a string becomes an empty clip, which plays nothing but keeps the
        // later clips at their index.
        clips.push_back({entry.is_string() ? entry.get<std::string>() : std::string()});
    }
}

void UISounds::Configure(const nlohmann::json& fields) {
    ReadClip(fields, "ButtonClickClip", ButtonClickClip);
    ReadClip(fields, "CloseUIViewClip", CloseUIViewClip);
    ReadClip(fields, "ExtraSlotUnlockClip", ExtraSlotUnlockClip);
}

TileSounds::TileSounds() {
    // Gives merge_0 to merge_6, one clip for each combo step.
    for (int i = 0; i <= 6; ++i) {
        MergeAudioClips.push_back({"merge_" + std::to_string(i)});
    }
    SelectTileAudioClips.push_back({"tap"});
}

void TileSounds::Configure(const nlohmann::json& fields) {
    ReadClips(fields, "MergeAudioClips", MergeAudioClips);
    ReadClips(fields, "SelectTileAudioClips", SelectTileAudioClips);
    ReadClip(fields, "TilesFallClip", TilesFallClip);
    ReadClip(fields, "TileRiseClip", TileRiseClip);
    ReadClip(fields, "TileDisconnectClip", TileDisconnectClip);
    ReadClip(fields, "TileFlipClip", TileFlipClip);
}

void TileSounds::PlaySound() {
    if (!SelectTileAudioClips.empty()) {
        Play(SelectTileAudioClips[0]);
    }
}

void TileSounds::PlayMergeClip(int index) {
    // An index outside the list is silent, so a configured list may be shorter than seven clips.
    if (index >= 0 && static_cast<size_t>(index) < MergeAudioClips.size()) {
        Play(MergeAudioClips[index]);
    }
}

// Begins a combo: the window is back at 5 s, clip 0 plays, and the count of 1 names the clip for
// the next merge.
void TileSounds::PlayFirstSound() {
    float t = Now();
    CurrentMergeTime = PreviousMergeTime = t;
    ComboTime = 5.0f;
    MergeComboCount = 0;
    PlayMergeClip(0);
    MergeComboCount = 1;
}

void TileSounds::PlayMergeAudio() {
    // A count of 0 means no combo is running, as at the start or after Reset.
    if (MergeComboCount == 0) {
        PlayFirstSound();
        return;
    }
    float t = Now();
    CurrentMergeTime = t;
    // A gap exactly as long as the window already ends the combo, and this merge becomes the first
    // of a new one.
    if (!(t - PreviousMergeTime < ComboTime)) {
        PlayFirstSound();
        return;
    }
    // Windows run 5, 4, 3, 2 and then stay at 2. The gap was tested against the old window above,
    // so the shorter one applies from the next merge.
    ComboTime = std::max(ComboTime - 1.0f, 2.0f);
    PreviousMergeTime = t;
    // After clip 6 the count is 7; capping it here makes further merges repeat clip 6.
    MergeComboCount = std::min(MergeComboCount, 6);
    PlayMergeClip(MergeComboCount);
    MergeComboCount += 1;
}

void ChestSounds::Configure(const nlohmann::json& fields) {
    ReadClip(fields, "ChestEntry", ChestEntry);
    ReadClip(fields, "ChestOpen", ChestOpen);
    ReadClips(fields, "ChestCardSounds", ChestCardSounds);
}

void ChestSounds::PlayRewardCardSound(int index) {
    if (index >= 0 && static_cast<size_t>(index) < ChestCardSounds.size()) {
        Play(ChestCardSounds[index]);
    } else {
        // A card without a clip of its own gets the chest opening sound, which covers each card
        // while the list is empty.
        Play(ChestOpen);
    }
}

void GiftBoxSound::Configure(const nlohmann::json& fields) {
    ReadClip(fields, "GiftBoxOpenAudio", GiftBoxOpenAudio);
}

LevelCompleteSounds::LevelCompleteSounds() {
    SuceessClips = {{"level_complete_1"}, {"level_complete_2"}, {"level_complete_3"}, {"star"}};
}

void LevelCompleteSounds::Configure(const nlohmann::json& fields) {
    ReadClips(fields, "SuceessClips", SuceessClips);
    ReadClip(fields, "EventStarSound", EventStarSound);
}

void LevelCompleteSounds::PlayIndex(size_t index, float delay) {
    // A list configured with fewer clips just leaves out the missing ones.
    if (index < SuceessClips.size()) {
        Play(SuceessClips[index], delay);
    }
}

void LevelCompleteSounds::PlaySound() {
    // All three are requested at once and the delays count from this call, so each takes its own
    // pooled player. Index 3, the star, is left to PlayStarSounds.
    PlayIndex(0, 0.0f);
    PlayIndex(1, 1.4f);
    PlayIndex(2, 2.3f);
}

void LiveRefillSound::Configure(const nlohmann::json& fields) {
    ReadClip(fields, "RefillAudioClip", RefillAudioClip);
}
void PiggyBankSound::Configure(const nlohmann::json& fields) {
    ReadClip(fields, "PiggyCoinAudio", PiggyCoinAudio);
}

void ShufflePowerUpSound::Configure(const nlohmann::json& fields) {
    ReadClip(fields, "ShufflePopAudio", ShufflePopAudio);
    ReadClip(fields, "ShuffleOutSound", ShuffleOutSound);
}

void SpinWheelSounds::Configure(const nlohmann::json& fields) {
    ReadClip(fields, "SpinwheelAudio", SpinwheelAudio);
    ReadClip(fields, "SpinwheelSuccessAudio", SpinwheelSuccessAudio);
}

void TileLayerSounds::Configure(const nlohmann::json& fields) {
    ReadClip(fields, "LayoutApearingBG", LayoutApearingBG);
    ReadClip(fields, "LayerAppearing", LayerAppearing);
}

void TileUnlockSound::Configure(const nlohmann::json& fields) {
    ReadClip(fields, "TileUnlockAudio", TileUnlockAudio);
    ReadClip(fields, "TilePackRevealAudio", TilePackRevealAudio);
    ReadClip(fields, "TilePackCollectAudio", TilePackCollectAudio);
}

} // namespace QM::Sounds
