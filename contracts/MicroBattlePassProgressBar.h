#pragma once

#include "engine/Object.h"
#include "engine/Routine.h"

namespace QM::LiveOps {

// The battle-pass bar of the level-complete screen. Until the pass is built it never shows, so its animation ends
// at once.
class MicroBattlePassProgressBar : public Engine::Component {
public:
    bool SpawnAnimation = false;
    virtual Engine::Routine Animate() { co_return; }
};

} // namespace QM::LiveOps
