#pragma once

#include "engine/Object.h"
#include "engine/Routine.h"

namespace QM::Meta {

class IBarController;

// The main menu's tile-pack tutorial. Until it is built it is never due.
class MainMenuTilePackFtue : public Engine::Component {
public:
    virtual bool CanShowFtue() const { return false; }
    virtual Engine::Routine Execute(IBarController* /*barController*/) { co_return; }
};

} // namespace QM::Meta
