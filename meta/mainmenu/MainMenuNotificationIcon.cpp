/*
 * Shows the badge's Container while ProgressData reports packs to buy, checking on enabling and
 * again on each update event.
 */
#include "meta/mainmenu/MainMenuNotificationIcon.h"

#include "gameplay/tiles/TilePackProgressData.h"

namespace QM::Meta {

void MainMenuNotificationIcon::Init(MainMenuTabType tabType) {
    // This switches the whole badge object by tab type, while Refresh switches only the Container
    // inside it.
    GetObject()->SetActive(tabType == MainMenuTabType::WorldMap);
}

void MainMenuNotificationIcon::Refresh() {
    if (Container) {
        Container->SetActive(ProgressData && ProgressData->HasPacksAvailableToBuy());
    }
}

void MainMenuNotificationIcon::OnEnable() {
    if (TilePackUpdatedEvent) {
        TilePackUpdatedEvent->Subscribe(this, &MainMenuNotificationIcon::Refresh);
    }
    Refresh();
}

void MainMenuNotificationIcon::OnDisable() {
    if (TilePackUpdatedEvent) {
        TilePackUpdatedEvent->Unsubscribe(this, &MainMenuNotificationIcon::Refresh);
    }
}

} // namespace QM::Meta
