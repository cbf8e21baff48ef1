/*
 * Declares two content assets for live events: the motion settings of the flying tiles and the set
 * of event sounds. Both start with the defaults given here and are then filled from JSON by their
 * Configure methods.
 */
#pragma once

#include "core/Asset.h"
#include "engine/Math.h"
#include "engine/render/DrawList.h"
#include "engine/tween/Ease.h"
#include "shell/sound/SoundBanks.h"

namespace Keel::Variables {
class Bool;
}

namespace QM::LiveOps {

// The timings of the flying event tiles.
class LiveOpsRewardAnimationSO : public Keel::Asset {
public:
    // These initial values serve as fallbacks: an ease that is absent from the JSON or has an
    // unknown name keeps the one written here.
    Engine::Vec2 SpawnControlPoint{-200.0f, 300.0f};
    Engine::Vec2 TargetControlPoint{150.0f, -250.0f};
    float DelayBetweenItems = 0.1f;
    float ScaleInDuration = 0.5f;
    Engine::Ease ScaleInEase = Engine::Ease::OutBounce;
    float ScaleOutDuration = 0.3f;
    Engine::Ease ScaleOutEase = Engine::Ease::OutBounce;
    float MoveDuration = 1.0f;
    Engine::Ease MoveEase = Engine::Ease::OutQuad;
    float AnimationSpeed = 200.0f;
    Engine::Vec2 DebugSpawnPos{0.0f, -650.0f};
    int BottomStackIndex = 2;
    // Configure does not read these three sprites, so they stay NoSprite until other code assigns
    // them.
    Engine::SpriteId ItemSprite = Engine::NoSprite;
    Engine::SpriteId FloaterSprite = Engine::NoSprite;
    Engine::SpriteId TileBgSprite = Engine::NoSprite;
    float SpawnScale = 2.0f;
    float MinScale = 1.0f;
    float DistancePercent = 0.6f;

    void Configure(const nlohmann::json& fields) override;
};

// The live event's sounds; each plays only while the sound setting is on.
class LiveOpsSounds : public QM::Sounds::SoundSystem {
public:
    // May stay null, in which case PlayClip treats sound as switched on.
    Keel::Variables::Bool* SoundEnabled = nullptr;
    QM::Sounds::AudioClip InviteJingle;
    QM::Sounds::AudioClip BarProgress;
    QM::Sounds::AudioClip RewardMove;
    QM::Sounds::AudioClip RewardCollect;
    QM::Sounds::AudioClip TileArrive;
    QM::Sounds::AudioClip TileCollection;
    QM::Sounds::AudioClip EventStart;

    void Configure(const nlohmann::json& fields) override;
    // Checks the setting at the moment of the call, so switching sound off does not stop a clip
    // that is already playing.
    void PlayClip(const QM::Sounds::AudioClip& clip, float pitch = 1.0f);
};

} // namespace QM::LiveOps
