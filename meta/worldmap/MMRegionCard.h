#pragma once

#include "engine/Object.h"
#include "engine/Routine.h"

namespace Engine {
class PagedScrollView;
}

namespace QM::Meta {

// The home zone card as the menu's popup queue drives it. Until the zone unlock is built no zone is ever waiting
// to be unlocked, so both steps have nothing to do.
class MMRegionCard : public Engine::Component {
public:
    virtual void SetupForZoneUnlock(bool /*zoneCompleted*/, Engine::PagedScrollView* /*scrollSnap*/) {}
    virtual Engine::Routine PlayUnlockAnimation() { co_return; }
};

} // namespace QM::Meta
