#pragma once

#include "engine/Object.h"
#include "engine/Routine.h"

namespace QM::Tutorial {

// A first-time tutorial on a level object. Its routine decides by itself whether it shows; until the in-level
// tutorials are built none of them has anything to show.
class TutorialBase : public Engine::Component {
public:
    virtual Engine::Routine Execute() { co_return; }
    virtual void PostTutorialSetup() {}
};

} // namespace QM::Tutorial
