#pragma once

#include "shell/sound/SoundBanks.h"

namespace QM::Meta {

// The jigsaw's sounds: a picture completed, a piece collected, the jigsaw tile tapped, a piece placed.
class JigsawSounds : public QM::Sounds::SoundSystem {
public:
    QM::Sounds::AudioClip Complete{"level_complete_3"};
    QM::Sounds::AudioClip Collect{"reward"};
    QM::Sounds::AudioClip TileTap{"unlock"};
    QM::Sounds::AudioClip PieceTap{"star"};

    void Configure(const nlohmann::json& fields) override {
        ReadClip(fields, "Complete", Complete);
        ReadClip(fields, "Collect", Collect);
        ReadClip(fields, "TileTap", TileTap);
        ReadClip(fields, "PieceTap", PieceTap);
    }
    void PlayJigsawCompleteSound() { Play(Complete, 0.0f, 1.0f); }
    void PlayCollectSound() { Play(Collect, 0.0f, 1.0f); }
    void PlayTileTapSound() { Play(TileTap, 0.0f, 1.0f); }
    void PlayPieceTapSound() { Play(PieceTap, 0.0f, 1.0f); }
};

} // namespace QM::Meta
