#pragma once

#include "core/Asset.h"
#include "gameplay/standins/ZoneType.h"

#include <cstdint>

namespace QM::Meta {

// The zone lookups the tile catalogue asks for. Until the world map is built every level lies in the first zone.
class WorldMapData : public Keel::Asset {
public:
    virtual ~WorldMapData() = default;
    // Index in the full zone list of the zone holding the current level; 0 when none.
    virtual int32_t GetZoneIndexInCollection() const { return 0; }
    virtual ZoneType GetCurrentZoneType() const { return ZoneType::Zone1; }
};

} // namespace QM::Meta
