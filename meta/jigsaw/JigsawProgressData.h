#pragma once

#include "core/Asset.h"

namespace QM::Meta {

// The jigsaw progress. Until the jigsaw is built there is nothing to load.
class JigsawProgressData : public Keel::Asset {
public:
    virtual void Load() {}
};

} // namespace QM::Meta
