/*
 * Finds a level's zone by scanning in list order, both ends included; overlapping zones yield the
 * first.
 */
#include "gameplay/design/WorldMapData.h"

namespace QM::Meta {

int WorldMapData::ZoneIndexForLevel(int level) const {
    for (size_t i = 0; i < Zones.size(); ++i) {
        if (level >= Zones[i].StartLevel && level <= Zones[i].EndLevel) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace QM::Meta
