#pragma once

#include "core/Asset.h"

namespace QM::Meta {

// The jigsaw tutorials' flags. Until the jigsaw is built its tutorials never ran, so the jigsaw shows nowhere.
class JigsawFTUEData : public Keel::Asset {
public:
    virtual bool CanShowJigsawOnLevelComplete() const { return false; }
};

} // namespace QM::Meta
