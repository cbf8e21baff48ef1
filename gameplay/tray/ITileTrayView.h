#pragma once

#include "engine/Object.h"

namespace QM::GamePlay {

// The on-screen tray as the tray logic talks to it: it slides in and out, says where its first slot lies, shows
// the red alert while one slot is free and owns the extra slot.
class ITileTrayView : public Engine::Component {
public:
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void StartTrayAlert() = 0;
    virtual void StopTrayAlert() = 0;
    // World height of the first slot: where tiles sit in the tray.
    virtual float TrayYForTiles() = 0;
    virtual void ExtraSlotRvCheck() {}
    virtual void GetExtraSlotResumeState() {}
};

} // namespace QM::GamePlay
