/*
 * Gathers in one struct the pointers that the main menu and the get-more-lives popup are built
 * from. The installer hands the struct to the templates while the pointers are still null and
 * fills them later, so they can be read only once wiring is done. A pointer can stay null after
 * that when its asset is not found.
 */
#pragma once

#include <memory>

namespace CustomUtilities::Gyro {
class GyroInput;
}
namespace Keel::Ads {
class RewardedAd;
}
namespace Keel::Events {
class GameEvent;
class GameEventWithInt;
} // namespace Keel::Events
namespace Keel::Variables {
class Bool;
class BoolWithEvent;
class DBBool;
class DBInt;
class Int;
class String;
} // namespace Keel::Variables
namespace QM::GamePlay {
class NormalGameState;
}
namespace QM::Inventory {
class Coin;
}
namespace QM::LiveOps {
class LiveOpsSystem;
class MicroBattlePassConfig;
} // namespace QM::LiveOps
namespace QM::Sounds {
class LiveRefillSound;
class UISounds;
} // namespace QM::Sounds
namespace QM::UI {
class ButtonClickAnimationConfig;
class GameEventWithGenericFloaterData;
class ViewBuilder;
} // namespace QM::UI
namespace QM::ZenRush {
class ZenRushConfig;
}
// Lives at global scope, which is why the member at the end of the struct is written ::UIConfig.
class UIConfig;

namespace QM::Meta {

class BarItemData;
class EnergySystem;
class GetExtraLifeState;
class MainMenuSounds;
class TilePackProgressData;
class WorldMapData;

// The shared assets the main menu's and the get-more-lives popup's templates are wired to, found once every
// subsystem has made its own.
struct MetaAssets {
    // The one member the struct owns. ViewBuilder is only declared here, so a source file that
    // destroys a MetaAssets must include ViewBuilder.h for the unique_ptr to delete it.
    std::unique_ptr<QM::UI::ViewBuilder> Views;

    Keel::Variables::Int* GameLevel = nullptr;
    Keel::Variables::Int* DailyChallengeUnlockLevel = nullptr;
    // The member has the same name as its type and hides it inside the struct, hence the full
    // qualification; the members below follow the same pattern.
    QM::Meta::EnergySystem* EnergySystem = nullptr;
    // The same variable that EnergySystem counts in, so the menu and the system see one number.
    Keel::Variables::DBInt* EnergyCount = nullptr;
    Keel::Variables::Int* EnergyRefillCost = nullptr;
    Keel::Variables::DBBool* CanShowFreeEnergyTutorial = nullptr;
    Keel::Variables::String* RefillLivesPlacement = nullptr;
    Keel::Variables::BoolWithEvent* IsInfiniteLivesActive = nullptr;
    Keel::Variables::String* InfiniteLivesRemainingTime = nullptr;
    Keel::Variables::Bool* SocialInfiteLiveActive = nullptr;
    Keel::Events::GameEvent* TimeMachineTick = nullptr;
    Keel::Events::GameEventWithInt* ShowMoreLives = nullptr;
    Keel::Events::GameEventWithInt* GetMoreLivesViewClose = nullptr;
    Keel::Events::GameEvent* GotoGame = nullptr;
    Keel::Events::GameEvent* UpdateCoinValue = nullptr;
    Keel::Events::GameEvent* TilePackUpdatedEvent = nullptr;
    QM::Inventory::Coin* Coins = nullptr;
    QM::GamePlay::NormalGameState* NormalGameState = nullptr;
    QM::UI::GameEventWithGenericFloaterData* ShowGenericFloater = nullptr;
    QM::UI::ButtonClickAnimationConfig* ButtonClickAnimationConfig = nullptr;
    QM::Sounds::UISounds* UISounds = nullptr;
    QM::Sounds::LiveRefillSound* LiveRefillSound = nullptr;
    QM::Meta::MainMenuSounds* MainMenuSounds = nullptr;
    QM::Meta::BarItemData* BarItemData = nullptr;
    QM::Meta::TilePackProgressData* TilePackProgressData = nullptr;
    QM::Meta::WorldMapData* WorldMapData = nullptr;
    QM::LiveOps::LiveOpsSystem* LiveOpsSystem = nullptr;
    QM::LiveOps::MicroBattlePassConfig* MicroBattlePassConfig = nullptr;
    QM::ZenRush::ZenRushConfig* ZenRushConfig = nullptr;
    Keel::Ads::RewardedAd* RewardedAd = nullptr;
    QM::Meta::GetExtraLifeState* GetExtraLifeState = nullptr;
    ::UIConfig* UIPanelConfig = nullptr;
};

} // namespace QM::Meta
