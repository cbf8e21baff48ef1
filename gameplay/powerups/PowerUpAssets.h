#pragma once

#include "core/events/GameEvent.h"
#include "core/variables/DBVariables.h"
#include "core/variables/Variables.h"

#include <string>

class PowerUpRewardedAd;

namespace Engine {
class Object;
}
namespace Keel {
class AssetDatabase;
}
namespace QM::Analytics {
class AnalyticsSystem;
class DDNACoinBreakDownData;
} // namespace QM::Analytics
namespace QM::Inventory {
class Coin;
class DBPowerUp;
} // namespace QM::Inventory
namespace QM::Sounds {
class UISounds;
}
namespace QM::Tiles {
class TileList;
}
namespace QM::UI {
class ButtonClickAnimationConfig;
class GameEventWithGenericFloaterData;
class ViewBuilder;
} // namespace QM::UI

class PowerUpButton;

namespace QM::GamePlay {

class AutoHintSystem;
class BoardAssets;
class NormalGameHud;

namespace PowerUps {

class Magnet;
class PowerUp;
class Shuffle;
class Undo;

// The three power-ups with their stocks, lifetime counts and the flags their buttons and tutorials read, made once
// in the asset database (content/assets/<name>.json gives the values). The level's HUD builds one button per
// power-up from it.
class PowerUpAssets {
public:
    PowerUpAssets(Keel::AssetDatabase& database, BoardAssets& board, Inventory::Coin& coins,
                  Keel::Variables::Int& magnetUsedInLevel, Keel::Variables::Int& shuffleUsedInLevel,
                  Keel::Variables::Int& undoUsedInLevel, Analytics::AnalyticsSystem* analytics);

    // The references to assets other installers make after the level's (the ad objects).
    void Wire(Keel::AssetDatabase& database);
    void SetAnalytics(Analytics::AnalyticsSystem* analytics);

    // A footer button for one power-up under `parent`, its badges, markers and hint hand included.
    PowerUpButton* BuildButton(const UI::ViewBuilder& builder, Engine::Object* parent, const std::string& name,
                               float x, PowerUp& powerUp, Keel::Variables::DBBool& seen) const;

    // The tutorials of the HUD: the dimming, the spotlight, the message panel, the intro's hand and the three
    // power-up unlock tutorials, as the last children of the HUD's root.
    void BuildTutorials(const UI::ViewBuilder& builder, Engine::Object* root, NormalGameHud& hud) const;

    Magnet& MagnetPowerUp;
    Shuffle& ShufflePowerUp;
    Undo& UndoPowerUp;
    Inventory::DBPowerUp& MagnetCount;
    Inventory::DBPowerUp& ShuffleCount;
    Inventory::DBPowerUp& UndoCount;
    Keel::Variables::Int& PowerUpIndex;
    Keel::Events::GameEvent& ShowRefillInAppView;
    Keel::Events::GameEventWithInt& PowerupUsed;
    Keel::Events::GameEvent& ShuffleUsed;
    Keel::Variables::Bool& RefillRVEnabled;
    Keel::Variables::Bool& FirebasePremiumUser;
    Keel::Variables::Bool& NetworkReachable;
    Keel::Variables::Bool& InfiniteUndoBoosterActive;
    Keel::Variables::Bool& IsTutorialRunning;
    Keel::Variables::DBBool& UndoFTUEShown;
    Keel::Variables::DBBool& MagnetFTUEShown;
    Keel::Variables::DBBool& ShuffleFTUEShown;
    Analytics::DDNACoinBreakDownData& CoinBreakdown;
    Keel::Variables::Int& GameLevel;
    UI::GameEventWithGenericFloaterData& ShowGenericFloater;
    GamePlay::AutoHintSystem& AutoHintSystem;
    Keel::Events::GameEvent& TutorialTextChanged;
    Keel::Events::GameEvent& EnableOverlay;
    Keel::Events::GameEvent& DisableOverlay;
    ::Vector3Shared& IntroHandPosition;
    Keel::Variables::Float& TutorialTypeRate;
    Keel::Variables::Bool& BannerStatus;
    Keel::Variables::Float& BannerHeight;
    Tiles::TileList& BoardTiles;
    ::PowerUpRewardedAd* RewardedAd = nullptr;
    Sounds::UISounds* UISounds = nullptr;
    const UI::ButtonClickAnimationConfig* PressTimings = nullptr;
};

} // namespace PowerUps
} // namespace QM::GamePlay
