#pragma once

#include "engine/Audio.h"

namespace QM::Sounds {

// One preset per operation. It does not read the vibration setting: callers that honour it check it first.
class HapticsSystem {
public:
    static void SetOutput(Engine::IHaptics* haptics) { Output() = haptics; }
    static void PlayLightHaptic() { Play(Engine::HapticPreset::Light); }
    static void PlayMediumHaptic() { Play(Engine::HapticPreset::Medium); }
    static void PlayHeavyHaptic() { Play(Engine::HapticPreset::Heavy); }
    static void PlaySoftHaptic() { Play(Engine::HapticPreset::Soft); }
    static void PlaySelectionHaptic() { Play(Engine::HapticPreset::Selection); }
    static void PlayFailHaptic() { Play(Engine::HapticPreset::Failure); }

private:
    static Engine::IHaptics*& Output() {
        static Engine::IHaptics* output = nullptr;
        return output;
    }
    static void Play(Engine::HapticPreset preset) {
        if (Engine::IHaptics* h = Output()) {
            h->Play(preset);
        }
    }
};

} // namespace QM::Sounds
