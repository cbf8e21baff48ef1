#pragma once

#include "engine/Routine.h"

namespace Engine {
class Object;
}

namespace QM::LiveOps {

// A live event's block on the level-complete screen.
class IEventLevelComplete {
public:
    virtual ~IEventLevelComplete() = default;
    virtual Engine::Routine OnEventLevelComplete(Engine::Object* container) = 0;
};

} // namespace QM::LiveOps
