#pragma once

#include "contracts/MainMenuTabType.h"
#include "core/events/GameEvent.h"
#include "engine/Object.h"

namespace QM::Meta {

class TilePackProgressData;

// The badge on the world-map tab: shown while a saved tile pack waits to be bought.
class MainMenuNotificationIcon : public Engine::Component {
public:
    Engine::Object* Container = nullptr;
    QM::Meta::TilePackProgressData* ProgressData = nullptr;
    Keel::Events::GameEvent* TilePackUpdatedEvent = nullptr;

    void Init(MainMenuTabType tabType);
    void Refresh();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace QM::Meta
