#pragma once

#include "engine/Object.h"
#include "engine/Routine.h"

namespace QM::Tutorial {

// The jigsaw tutorial of the level-complete screen. Until the jigsaw is built it is never due.
class JigsawLevelSuccessTutorial : public Engine::Component {
public:
    bool JigsawButtonPressed = false;
    virtual bool CanShowTutorial() const { return false; }
    virtual Engine::Routine Execute() { co_return; }
};

} // namespace QM::Tutorial
