#pragma once

#include "core/Asset.h"

namespace QM::Application {

// The remote-configuration values. Until remote configuration is built there is nothing to fetch.
class FirebaseRemoteData : public Keel::Asset {
public:
    virtual void FetchDataAsync() {}
};

// The remote-configuration service's start.
class FirebaseInit : public Keel::Asset {
public:
    virtual void Initialise() {}
};

// The A/B buckets read from the ad SDK's variables.
class MaxABData : public Keel::Asset {
public:
    virtual void Initialise() {}
};

} // namespace QM::Application
