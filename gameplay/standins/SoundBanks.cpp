/*
 * Plays the board's sound clips and reads their names from content fields. Every clip goes through
 * SoundBank::Play, which drops it when the name is empty, the runtime is missing or sound is
 * switched off. TileSounds also keeps a merge combo: quick successive merges step through the
 * merge clips, and a pause starts again from the first.
 */
#include "gameplay/standins/SoundBanks.h"

#include "engine/Log.h"
#include "engine/Runtime.h"

#include <algorithm>

namespace QM::Audio {

void SoundBank::Play(const std::string& clip, float delay, float pitch, float volume) const {
    if (clip.empty() || !Runtime) {
        return;
    }
    // With no setting linked, sound counts as on.
    if (SettingsSoundEnabled && !SettingsSoundEnabled->GetValue()) {
        return;
    }
    Runtime->Audio().PlayOneShot(clip, delay, pitch, volume, 0.0f);
}

void SoundBank::ReadClip(const nlohmann::json& fields, const char* member, std::string& clip) const {
    Keel::Variables::ReadField(fields, member, clip, name());
}

void TileSounds::Configure(const nlohmann::json& fields) {
    auto readList = [&](const char* member, std::vector<std::string>& out) {
        auto it = fields.find(member);
        if (it == fields.end()) {
            return;
        }
        // A member of the wrong kind is logged and the clips already in place are kept, as they
        // are when the member is missing.
        if (!it->is_array()) {
            Engine::Log::Error("[ERR][CONTENT] " + name() + ": member \"" + member + "\" is not a list of clips");
            return;
        }
        std::vector<std::string> clips;
        for (const auto& c : *it) {
            // An entry that is not a string becomes an empty name rather than being skipped, so
            // later clips keep their index; Play stays silent for it.
            clips.push_back(c.is_string() ? c.get<std::string>() : std::string());
        }
        out = std::move(clips);
    };
    readList("MergeAudioClips", MergeAudioClips);
    readList("SelectTileAudioClips", SelectTileAudioClips);
    ReadClip(fields, "TilesFallClip", TilesFallClip);
    ReadClip(fields, "TileRiseClip", TileRiseClip);
    ReadClip(fields, "TileDisconnectClip", TileDisconnectClip);
    ReadClip(fields, "TileFlipClip", TileFlipClip);
}

float TileSounds::Now() const { return Runtime ? static_cast<float>(Runtime->GetTime().realTime) : 0.0f; }

// An index past the end of a shortened list plays nothing, while the combo still advances.
void TileSounds::PlayMergeClip(int index) const {
    if (index >= 0 && static_cast<size_t>(index) < MergeAudioClips.size()) {
        Play(MergeAudioClips[static_cast<size_t>(index)]);
    }
}

void TileSounds::PlaySound() {
    if (!SelectTileAudioClips.empty()) {
        Play(SelectTileAudioClips[0]);
    }
}

// The window is tested before it shrinks: the second merge must come within 5 seconds of the
// first, the third within 4, the fourth within 3, and later ones within 2. After Reset the count
// is 0, so the next merge starts a new combo however soon it comes.
void TileSounds::PlayMergeAudio() {
    if (MergeComboCount == 0) {
        PlayFirstSound();
        return;
    }
    float t = Now();
    CurrentMergeTime = t;
    if (t - PreviousMergeTime >= ComboTime) {
        PlayFirstSound();
        return;
    }
    ComboTime = std::max(ComboTime - 1.0f, 2.0f);
    PreviousMergeTime = t;
    // Holds the combo at clip 6: the count reaches 7 after that clip and is brought back to 6 on
    // the next merge.
    MergeComboCount = std::min(MergeComboCount, 6);
    PlayMergeClip(MergeComboCount);
    MergeComboCount += 1;
}

void TileSounds::PlayFirstSound() {
    float t = Now();
    CurrentMergeTime = t;
    PreviousMergeTime = t;
    ComboTime = 5.0f;
    MergeComboCount = 0;
    PlayMergeClip(0);
    MergeComboCount = 1;
}

void TileLayerSounds::Configure(const nlohmann::json& fields) {
    ReadClip(fields, "LayoutApearingBG", LayoutApearingBG);
    ReadClip(fields, "LayerAppearing", LayerAppearing);
}

void ShufflePowerUpSound::Configure(const nlohmann::json& fields) {
    ReadClip(fields, "ShufflePopAudio", ShufflePopAudio);
    ReadClip(fields, "ShuffleOutSound", ShuffleOutSound);
}

} // namespace QM::Audio
