#pragma once

#include "core/Asset.h"

namespace Keel::Store {

// The purchase store. Until it is built no purchase can be under way.
class IAPStore : public Keel::Asset {
public:
    virtual void Initialize() {}
    virtual bool IAPInProgress() const { return false; }
};

} // namespace Keel::Store
