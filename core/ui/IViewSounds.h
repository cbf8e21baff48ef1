#pragma once

namespace QM::Sounds {

// The sound a popup panel plays as it closes; the shell's sound banks give it, so the framework needs no bank.
class IViewSounds {
public:
    virtual ~IViewSounds() = default;
    virtual void PlayCloseViewSound() = 0;
};

} // namespace QM::Sounds
