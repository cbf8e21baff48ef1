#pragma once

#include "contracts/MainMenuTabType.h"
#include "core/variables/Variables.h"
#include "engine/Object.h"

#include <vector>

namespace Engine {
class Image;
class Text;
} // namespace Engine

namespace QM::Meta {

class WorldMapData;

// The world-map page. Until the zone cards are built it lists the zones around the player's own as plain cards:
// the zone's name, its levels, and whether it is locked, in progress or done.
class ZoneView : public Engine::Component, public ITab {
public:
    struct Card {
        Engine::Object* Root = nullptr;
        Engine::Text* Title = nullptr;
        Engine::Text* Info = nullptr;
        Engine::Object* Lock = nullptr;
        Engine::Object* Done = nullptr;
    };

    QM::Meta::WorldMapData* ZoneData = nullptr;
    Keel::Variables::Int* CurrentLevel = nullptr;
    std::vector<Card> Cards;

    void InitializeTab() override;
    void OnTabSelected() override {}
    void OnTabDeSelected() override {}
};

} // namespace QM::Meta
