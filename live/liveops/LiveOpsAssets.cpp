/*
 * Fills the live-event animation and sound assets from JSON and plays the event sounds. Each
 * Configure maps JSON members to the fields of the same name; eases go through ReadEase, which
 * turns a name into an enum value. PlayClip is the gate that checks the clip and the sound setting
 * before handing over to Play.
 */
#include "live/liveops/LiveOpsAssets.h"

#include "core/variables/Variables.h"
#include "engine/Log.h"

namespace QM::LiveOps {
namespace {

void ReadEase(const nlohmann::json& fields, const char* member, Engine::Ease& out, const std::string& asset) {
    auto it = fields.find(member);
    // A missing member is allowed and silently keeps the default already in out.
    if (it == fields.end()) {
        return;
    }
    if (it->is_string()) {
        if (auto ease = Engine::EaseFromName(it->get<std::string>())) {
            out = *ease;
            return;
        }
    }
    // Reached for a value that is not a string as well as for an unknown name; out keeps its
    // previous value, so loading goes on with a usable ease.
    Engine::Log::Error("[ERR][CONTENT] " + asset + ": unknown ease in " + member);
}

} // namespace

void LiveOpsRewardAnimationSO::Configure(const nlohmann::json& f) {
    using Keel::Variables::ReadField;
    ReadField(f, "SpawnControlPoint", SpawnControlPoint, name());
    ReadField(f, "TargetControlPoint", TargetControlPoint, name());
    ReadField(f, "DelayBetweenItems", DelayBetweenItems, name());
    ReadField(f, "ScaleInDuration", ScaleInDuration, name());
    ReadEase(f, "ScaleInEase", ScaleInEase, name());
    ReadField(f, "ScaleOutDuration", ScaleOutDuration, name());
    ReadEase(f, "ScaleOutEase", ScaleOutEase, name());
    ReadField(f, "MoveDuration", MoveDuration, name());
    ReadEase(f, "MoveEase", MoveEase, name());
    ReadField(f, "AnimationSpeed", AnimationSpeed, name());
    ReadField(f, "DebugSpawnPos", DebugSpawnPos, name());
    ReadField(f, "BottomStackIndex", BottomStackIndex, name());
    ReadField(f, "SpawnScale", SpawnScale, name());
    ReadField(f, "MinScale", MinScale, name());
    ReadField(f, "DistancePercent", DistancePercent, name());
}

void LiveOpsSounds::Configure(const nlohmann::json& f) {
    ReadClip(f, "InviteJingle", InviteJingle);
    ReadClip(f, "BarProgress", BarProgress);
    ReadClip(f, "RewardMove", RewardMove);
    ReadClip(f, "RewardCollect", RewardCollect);
    ReadClip(f, "TileArrive", TileArrive);
    ReadClip(f, "TileCollection", TileCollection);
    ReadClip(f, "EventStart", EventStart);
}

void LiveOpsSounds::PlayClip(const QM::Sounds::AudioClip& clip, float pitch) {
    // Without a SoundEnabled variable the sound counts as on; an invalid clip is dropped quietly.
    if (!clip.Valid() || (SoundEnabled && !SoundEnabled->GetValue())) {
        return;
    }
    Play(clip, 0.0f, pitch);
}

} // namespace QM::LiveOps
