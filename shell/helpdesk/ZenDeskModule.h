#pragma once

#include "core/Asset.h"

namespace QM::Support {

// The help desk. Until it is built there is nothing to start.
class ZenDeskModule : public Keel::Asset {
public:
    virtual void Initialize() {}
};

} // namespace QM::Support
