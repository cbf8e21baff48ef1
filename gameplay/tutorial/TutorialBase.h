#pragma once

#include "core/variables/Variables.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace Engine {
class Canvas;
}

namespace QM::Tutorial {

// A first-time tutorial on a level object. Its routine decides by itself whether it shows; the level state waits
// for it. While one shows it lifts the HUD canvas above the board.
class TutorialBase : public Engine::Component {
public:
    static constexpr const char* TUTORIALLAYER = "TutorialLayer";
    static constexpr const char* DEFAULT = "Default";

    Engine::Canvas* HudCanvas = nullptr;
    Keel::Variables::Bool* IsTutorialRunning = nullptr;

    virtual Engine::Routine Execute() { co_return; }
    virtual void PostTutorialSetup() {}

protected:
    void SetHudLayer(const char* layer) const;
    void SetRunning(bool running) const {
        if (IsTutorialRunning) {
            IsTutorialRunning->SetValue(running);
        }
    }
};

} // namespace QM::Tutorial
