#pragma once

#include "core/Asset.h"

#include <string>
#include <vector>

namespace QM::Meta {

// One zone row of the design tables: a run of levels with a name and the word that picks its art.
struct ZoneData {
    std::string ZoneTypeWord;
    std::string ZoneName;
    int StartLevel = 0;
    int EndLevel = 0;
};

// The world map's zones as the design tables give them.
class WorldMapData : public Keel::Asset {
public:
    std::vector<ZoneData> Zones;

    // Empties the zone list before the tables are read.
    void Init() { Zones.clear(); }
    void AddZone(ZoneData zone) { Zones.push_back(std::move(zone)); }
    // Index of the zone that holds the level, -1 when none does.
    int ZoneIndexForLevel(int level) const;
    // Whether the player has just finished a zone and its unlock sequence is due. Until the zone unlock is built no
    // zone ever waits for it.
    virtual bool IsCurrentZoneCompleted() const { return false; }
};

} // namespace QM::Meta
