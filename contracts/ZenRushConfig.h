#pragma once

#include "core/Asset.h"

namespace QM::ZenRush {

// The weekday booster event. Until it is built no event is picked.
class ZenRushConfig : public Keel::Asset {
public:
    virtual void Init() {}
    // The main menu's invite step; with no event picked there is no invite to show.
    virtual bool CanShowInvite() const { return false; }
    virtual void ShowInviteView() {}
};

} // namespace QM::ZenRush
