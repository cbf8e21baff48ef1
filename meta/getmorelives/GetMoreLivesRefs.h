/*
 * Gathers in one component the widgets, stored values, events and services that the popup's view
 * and tutorial work with. The template fills it once while building, and its users test the
 * pointers before use.
 */
#pragma once

#include "core/events/GameEvent.h"
#include "core/variables/DBVariables.h"
#include "engine/Object.h"

namespace Engine {
class Button;
class Image;
class Text;
} // namespace Engine
namespace Keel::Ads {
class RewardedAd;
}
namespace QM::Inventory {
class Coin;
}

namespace QM::Meta {

class EnergySystem;
class GetExtraLifeState;

// What the get-more-lives popup is made of and talks to.
class GetMoreLivesRefs : public Engine::Component {
public:
    Engine::Button* CoinButton = nullptr;
    Engine::Button* RVButton = nullptr;
    Engine::Button* FreeRefillButton = nullptr;
    Engine::Button* CloseButton = nullptr;
    // True while the free refill is still to be had; taking it sets this to false.
    Keel::Variables::DBBool* CanShowFreeEnergyTutorial = nullptr;
    Keel::Variables::DBInt* PlayerLivesCount = nullptr;
    QM::Inventory::Coin* CoinsCount = nullptr;
    // Price in coins of one refill; the view takes a missing cost as zero.
    Keel::Variables::Int* EnergyRefillCost = nullptr;
    Keel::Variables::String* PlacementKey = nullptr;
    Engine::Text* TopIconLivesCountText = nullptr;
    Engine::Text* BigHeartLivesCount = nullptr;
    Engine::Text* EnergyRefillCostText = nullptr;
    Engine::Text* CoinsCountText = nullptr;
    Engine::Text* PanelTimerText = nullptr;
    Engine::Text* HudTimerText = nullptr;
    Keel::Events::GameEventWithInt* GetMoreLivesViewClose = nullptr;
    Engine::Image* FTUEOverlayImage = nullptr;
    Keel::Ads::RewardedAd* RewardedAd = nullptr;
    Engine::Object* RVButtonObject = nullptr;
    // The dimmed background, switched off when the hearts start to fly.
    Engine::Object* PopupBgObject = nullptr;
    QM::Meta::EnergySystem* EnergySystem = nullptr;
    GetExtraLifeState* GetMoreLivesState = nullptr;
};

} // namespace QM::Meta
