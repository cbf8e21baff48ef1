/*
 * Fills a fixed set of cards with a run of neighbouring zones chosen from the player's level. Each
 * InitializeTab works everything out again, so a changed level shows the next time it is called.
 */
#include "meta/worldmap/ZoneView.h"

#include "engine/ui/Text.h"
#include "gameplay/design/WorldMapData.h"

#include <algorithm>
#include <string>

namespace QM::Meta {

void ZoneView::InitializeTab() {
    const int level = CurrentLevel ? CurrentLevel->GetValue() : 1;
    const std::vector<QM::Meta::ZoneData>* zones = ZoneData ? &ZoneData->Zones : nullptr;
    const int count = zones ? static_cast<int>(zones->size()) : 0;
    const int current = ZoneData ? ZoneData->ZoneIndexForLevel(level) : -1;
    // The card list starts one zone before the player's, so the next zones show below it.
    int first = std::max(0, (current < 0 ? count : current) - 1);
    // Keeps the cards filled near the end of the map: with 10 zones, 4 cards and current 8, first
    // drops from 7 to 6. With fewer zones than cards the cap is negative and becomes 0.
    first = std::max(0, std::min(first, count - static_cast<int>(Cards.size())));
    for (size_t i = 0; i < Cards.size(); ++i) {
        Card& card = Cards[i];
        const int z = first + static_cast<int>(i);
        const bool exists = z < count;
        if (card.Root) {
            card.Root->SetActive(exists);
        }
        // Also keeps zones from being dereferenced when it is null, since count is 0 then.
        if (!exists) {
            continue;
        }
        const auto& zone = (*zones)[static_cast<size_t>(z)];
        // Both end levels belong to the zone; a zone neither done nor locked is in progress.
        const bool done = level > zone.EndLevel;
        const bool locked = level < zone.StartLevel;
        if (card.Title) {
            card.Title->SetText(zone.ZoneName);
        }
        if (card.Info) {
            card.Info->SetText("Levels " + std::to_string(zone.StartLevel) + " - " + std::to_string(zone.EndLevel));
        }
        if (card.Lock) {
            card.Lock->SetActive(locked);
        }
        if (card.Done) {
            card.Done->SetActive(done);
        }
    }
}

} // namespace QM::Meta
