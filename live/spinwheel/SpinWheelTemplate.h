/*
 * Declares the set of shared objects the spin wheel popup is wired with and the function that
 * registers its template. Forward declarations are enough here because the struct holds nothing
 * but pointers.
 */
#pragma once

namespace Engine {
class TemplateFactory;
}
namespace Keel::Events {
class GameEvent;
}
namespace Keel::Variables {
class DBBool;
class String;
} // namespace Keel::Variables
namespace Keel::Ads {
class RewardedAd;
}
namespace QM::UI {
class ViewBuilder;
}
namespace QM::Inventory {
class Coin;
class DBPowerUp;
} // namespace QM::Inventory
namespace QM::Sounds {
class SpinWheelSounds;
}

namespace QM::SpinWheel {

class SpinWheelCooldown;
class SpinWheelState;

// Holds borrowed pointers and owns none of them. The registered builder keeps the address of this
// struct, so it must stay alive and in place for as long as the template can be built.
struct SpinWheelViewAssets {
    const QM::UI::ViewBuilder* Views = nullptr;
    Keel::Variables::DBBool* SpinWheelTutorial = nullptr;
    Inventory::DBPowerUp* Hint = nullptr;
    Inventory::DBPowerUp* Shuffle = nullptr;
    Inventory::DBPowerUp* Undo = nullptr;
    Inventory::Coin* Coins = nullptr;
    Sounds::SpinWheelSounds* Sounds = nullptr;
    Keel::Events::GameEvent* SpinWheelUsed = nullptr;
    Keel::Events::GameEvent* SpinWheelRvPressed = nullptr;
    Keel::Ads::RewardedAd* RewardedAd = nullptr;
    Keel::Variables::String* PlacementKey = nullptr;
    SpinWheelState* State = nullptr;
    SpinWheelCooldown* Timer = nullptr;
};

// Registers "SpinWheelView".
void RegisterSpinWheelTemplate(Engine::TemplateFactory& templates, const SpinWheelViewAssets& assets);

} // namespace QM::SpinWheel
