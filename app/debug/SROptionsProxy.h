#pragma once

#include "core/Asset.h"

namespace QM::Application {

// The debug options. Until they are built there is nothing to initialise.
class SROptionsProxy : public Keel::Asset {
public:
    virtual void Initialize() {}
};

} // namespace QM::Application
