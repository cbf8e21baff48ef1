/*
 * Bundles the pointers the chest reveal works with. ChestInstaller allocates the struct empty,
 * passes it to the template's registration, and fills in the fields later in Wire, so nothing may
 * read them before that. The raw pointers own nothing; their targets must live as long as the
 * struct is used.
 */
#pragma once

#include <memory>

class UIConfig;
namespace Engine {
struct AnimatorController;
}
namespace Keel::Variables {
class Bool;
class DBInt;
class Int;
} // namespace Keel::Variables
namespace QM::Analytics {
class AnalyticsSystem;
}
namespace QM::Inventory {
class Coin;
class DBPowerUp;
} // namespace QM::Inventory
namespace QM::Monetization {
class TimeBasedBonus;
}
namespace QM::Sounds {
class ChestSounds;
class UISounds;
} // namespace QM::Sounds
namespace QM::Tiles {
class TileCollectionHub;
}
namespace QM::UI {
class ViewBuilder;
}

namespace QM::Chest {

class ChestSpriteSet;
class StarChestRewardIcons;
class StarChestSpawnData;
class StarChestStandaloneData;
class StarChestState;
class StarChestTrack;

// What the chest reveal's template is wired to.
struct ChestAssets {
    // Owned by ChestInstaller, so it is valid only while the installer lives.
    const QM::UI::ViewBuilder* Views = nullptr;
    ::UIConfig* UIPanelConfig = nullptr;
    QM::Sounds::UISounds* UISounds = nullptr;
    QM::Sounds::ChestSounds* ChestSounds = nullptr;
    // Wire sets an empty controller when the animation text cannot be loaded, so this is not null
    // afterwards.
    std::shared_ptr<const Engine::AnimatorController> ChestAnimation;
    StarChestTrack* StarChestModuleData = nullptr;
    ChestSpriteSet* ChestSprites = nullptr;
    StarChestRewardIcons* RewardIcons = nullptr;
    StarChestStandaloneData* StandaloneData = nullptr;
    StarChestSpawnData* SpawnData = nullptr;
    QM::Chest::StarChestState* StarChestState = nullptr;
    // The same service pointer that StarChestState holds.
    QM::Analytics::AnalyticsSystem* Analytics = nullptr;
    // Null if the asset is not found, as are the three power-ups below; Wire logs an error for
    // each one missing.
    QM::Inventory::Coin* Coins = nullptr;
    Keel::Variables::DBInt* StarChestDataIndex = nullptr;
    QM::Inventory::DBPowerUp* Magnets = nullptr;
    QM::Inventory::DBPowerUp* Shuffles = nullptr;
    QM::Inventory::DBPowerUp* Undos = nullptr;
    QM::Monetization::TimeBasedBonus* PiggyBooster = nullptr;
    QM::Monetization::TimeBasedBonus* InfiniteLivesBooster = nullptr;
    QM::Monetization::TimeBasedBonus* DoubleTilesBooster = nullptr;
    // The duration variables are the same objects the boosters hold as BonusDuration, so a value
    // written through either side is shared.
    Keel::Variables::Int* PiggyBoosterDuration = nullptr;
    Keel::Variables::Int* PiggyBoosterPercentage = nullptr;
    Keel::Variables::Int* InfiniteLivesDuration = nullptr;
    Keel::Variables::Int* DoubleTilesDuration = nullptr;
    Keel::Variables::Bool* VibrationEnabled = nullptr;
    QM::Tiles::TileCollectionHub* TileCollectionHub = nullptr;
};

} // namespace QM::Chest
