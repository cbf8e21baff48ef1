#pragma once

#include "core/Asset.h"
#include "core/ui/UICloseReasons.h"
#include "core/variables/DBVariables.h"

namespace QM::LiveOps {

// The micro battle pass. Until it is built the pass never runs and its bucket is never assigned.
class MicroBattlePassConfig : public Keel::Asset {
public:
    virtual void Init() {}
    virtual bool IsBattlePassBucketAssigned() const { return false; }

    // What the main menu and the home page ask; a pass that never runs offers nothing and never holds live ops.
    Keel::Variables::DBBool* MicroBattlePassStarted = nullptr;
    Keel::Variables::DBBool* MicroBattlePassCompletedShown = nullptr;
    UICloseReasons InfoCloseReason = UICloseReasons::ResumeAny;
    virtual bool CanRunLiveOps() const { return true; }
    virtual bool CanShowInviteView() const { return false; }
    virtual bool CanShowEventComplete() const { return false; }
    virtual bool IsEventRunning() const { return false; }
    virtual bool IsEventCompleted() const { return false; }
    virtual void ShowInviteView(bool /*isFromLevelComplete*/) {}
    virtual void ShowView() {}
    virtual void LevelCompleted() {}
};

} // namespace QM::LiveOps
