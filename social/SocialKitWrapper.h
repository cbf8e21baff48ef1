#pragma once

#include "core/Asset.h"

namespace QM::Social {

// The cloud-save adapter. Until it is built nothing is uploaded and no server reward is claimed.
class SocialKitWrapper : public Keel::Asset {
public:
    virtual void ClaimRemoteRewards() {}
    virtual void TriggerSaveState() {}
};

} // namespace QM::Social
