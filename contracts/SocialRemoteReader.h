#pragma once

#include "core/Asset.h"

namespace QM::Monetization {

// The social promotions. Until they are built there are no promotions to read.
class SocialRemoteReader : public Keel::Asset {
public:
    virtual void UpdateEvents() {}
};

} // namespace QM::Monetization
