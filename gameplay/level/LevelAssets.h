#pragma once

#include "core/events/GameEvent.h"
#include "core/variables/DBVariables.h"
#include "core/variables/Variables.h"

#include <memory>
#include <string>

class LevelProgressImplementation;
class SpinWheelTimer;

namespace Engine {
struct AnimatorController;
class Resources;
class Runtime;
class TemplateFactory;
} // namespace Engine
namespace Keel {
class AssetDatabase;
}
namespace Keel::Ads {
class RewardedAd;
}
namespace QM::Analytics {
class AnalyticsSystem;
class IAnalyticsTracker;
} // namespace QM::Analytics
namespace QM::Inventory {
class Coin;
}
namespace QM::LiveOps {
class MicroBattlePassConfig;
}
namespace QM::Meta {
class AlgoDifficultyDataDictionary;
class DailyChallengeDataList;
class LevelCascadeDataList;
class LevelDifficultyDataList;
class MetaData;
class MissionDataList;
class SpecialTileProbabilitiesDictionary;
class TileCollectionRewards;
class TileUnlockDataList;
class WorldMapData;
} // namespace QM::Meta
namespace QM::Monetization {
class IAPRewardType;
}
namespace QM::Sounds {
class UISounds;
}
namespace QM::UI {
class ButtonClickAnimationConfig;
class GameEventWithGenericFloaterData;
class InGameInterstitial;
class ViewBuilder;
} // namespace QM::UI

namespace QM::GamePlay {

class BoardAssets;
class DynamicDifficultyConfig;
class DynamicDifficultyInt;
class GameHudConfig;
class LevelCascadeInfo;
class LevelConfigOverride;
class LevelsPlayedData;
class NormalGameState;
class PerLevelStarData;
namespace PowerUps {
class PowerUpAssets;
}
class SaveSystem;

// The wiring of a main level, made once by the composition root on top of the board's: the level state and its
// variables and events, the design tables, the dynamic difficulty and overrides, the star meter and best stars,
// the level save, and the templates of the HUD, the tray view and the praise banner. Every asset is made in the
// asset database under its name (content/assets/<name>.json gives its values); one made there before is used as
// it is, so subsystems that share an asset find the same one.
class LevelAssets {
public:
    // Makes the level's own assets and finds those of other subsystems; `standalone` (tools, tests) makes the
    // missing ones quietly instead of reporting them.
    LevelAssets(Keel::AssetDatabase& database, Engine::Runtime& runtime, Engine::TemplateFactory& templates,
                const Engine::Resources& resources, BoardAssets& board, Analytics::AnalyticsSystem* analytics,
                bool standalone = false);
    ~LevelAssets();
    LevelAssets(const LevelAssets&) = delete;
    LevelAssets& operator=(const LevelAssets&) = delete;

    // Clears the design tables and reads them from their resource; answers whether a table was read.
    bool LoadDesignTables();

    BoardAssets& Board;
    Analytics::AnalyticsSystem* Analytics;

    // Level counters and flags.
    Keel::Variables::Int& GameLevel;
    Keel::Variables::Int& TestLevel;
    Keel::Variables::Int& TilesTotal;
    Keel::Variables::Int& TilesCollected;
    Keel::Variables::Int& PowerUpUndoUsed;
    Keel::Variables::Int& PowerUpHintUsed;
    Keel::Variables::Int& PowerUpShuffleUsed;
    Keel::Variables::Int& LevelReviveCount;
    Keel::Variables::Bool& ShouldReviveGameOnResume;
    Keel::Variables::DBInt& CompletedCascadeIndex;
    Keel::Variables::Int& CurrentCascadeIndex;
    Keel::Variables::Int& DifficultyIndex;
    Keel::Variables::Int& BaseDifficultyForLevel;
    Keel::Variables::Bool& CornerButtonsStatus;
    Keel::Variables::Bool& CanShowSmartFloater;
    Keel::Variables::String& TutorialText;
    Keel::Variables::Bool& BannerStatus;
    Keel::Variables::Float& BannerHeight;

    // Events.
    Keel::Events::GameEvent& GameStateStart;
    Keel::Events::GameEvent& GameStateResume;
    Keel::Events::GameEvent& GameStateExit;
    Keel::Events::GameEvent& GameStatePause;
    Keel::Events::GameEvent& LevelFail;
    Keel::Events::GameEvent& LevelComplete;
    Keel::Events::GameEvent& ShowBannerAd;
    Keel::Events::GameEvent& HideBannerAd;
    Keel::Events::GameEvent& DDValueUpdated;
    Keel::Events::GameEvent& HideSmartFloater;
    Keel::Events::GameEvent& GotoMainMenu;
    Keel::Events::GameEventWithBool& ShowStorePanel;
    Keel::Events::GameEventWithBool& SettingsEvent;
    Keel::Events::GameEvent& ShowSpinWheelView;
    Keel::Events::GameEvent& UpdateCoinValue;
    Keel::Events::GameEvent& TimerTick;
    Keel::Events::GameEvent& ApplicationPause;
    UI::GameEventWithGenericFloaterData& ShowGenericFloater;

    // Design tables.
    Keel::Variables::String& DefaultMetaFileName;
    Keel::Variables::String& LoadedMetaFileName;
    Keel::Variables::DBString& MetaFileNameToLoad;
    Keel::Variables::Int& EnableLevelCascade;
    Meta::LevelDifficultyDataList& LevelDifficultyDataList;
    Meta::AlgoDifficultyDataDictionary& AlgoDifficulty;
    Meta::AlgoDifficultyDataDictionary& DailyChallengeAlgoDifficulty;
    Meta::LevelCascadeDataList& LevelCascadeDataList;
    Meta::TileUnlockDataList& TileUnlockDataList;
    Meta::DailyChallengeDataList& DailyChallengeCalendar;
    Meta::MissionDataList& AllMissionsList;
    Meta::SpecialTileProbabilitiesDictionary& CollectibleTileProbabilities;
    Meta::TileCollectionRewards& EventBigReward;
    Meta::TileCollectionRewards& EventSmallReward;
    Meta::WorldMapData& WorldMapData;
    Meta::MetaData& MetaData;

    // Difficulty, stars and the save.
    Keel::Variables::String& DynamicDifficultyConfigJson;
    Keel::Variables::String& LevelConfigOverrideJson;
    GamePlay::DynamicDifficultyConfig& DynamicDifficultyConfig;
    GamePlay::DynamicDifficultyInt& DynamicDifficultyInt;
    GamePlay::LevelConfigOverride& LevelConfigOverride;
    Keel::Variables::Float& LevelProgress;
    Keel::Variables::Int& StarsAttained;
    Keel::Variables::Float& TotalMergeMargin;
    Keel::Variables::Float& StarProgressFillPerSecond;
    GamePlay::LevelCascadeInfo& LevelCascadeInfo;
    ::LevelProgressImplementation& LevelProgressImplementation;
    Keel::Variables::DBString& LevelStarData;
    GamePlay::LevelsPlayedData& LevelsPlayedData;
    Keel::Variables::DBString& LevelStarDataCloudSync;
    Keel::Variables::Int& CurrentLevelStars;
    GamePlay::PerLevelStarData& PerLevelStarData;
    GamePlay::SaveSystem& SaveSystem;

    // Tray view and extra slot.
    Keel::Variables::Int& ExtraTileUnlockLevel;
    Keel::Variables::DBBool& HasUnlockedExtraSlotRV;
    Keel::Variables::DBBool& HasSeenExtraSlotRv;
    Keel::Variables::DBBool& HasBoughtExtraSlot;
    Keel::Variables::Bool& HasGottenFreeSlot;
    Keel::Variables::Bool& AnimationSeen;
    Keel::Variables::String& ExtraSlotPlacementKey;

    // Services of later subsystems the level calls.
    Keel::Ads::RewardedAd& RewardedAd;
    UI::InGameInterstitial& InGameInterstitial;
    LiveOps::MicroBattlePassConfig& MicroBattlePassConfig;
    Analytics::IAnalyticsTracker& Tracker;
    ::SpinWheelTimer& SpinWheelTimer;
    Inventory::Coin& Coins;
    Sounds::UISounds& UISounds;
    UI::ButtonClickAnimationConfig& ButtonClickAnimationConfig;
    GamePlay::GameHudConfig& GameHudConfig;

    GamePlay::NormalGameState& NormalGameState;
    std::unique_ptr<UI::ViewBuilder> Views;
    std::unique_ptr<PowerUps::PowerUpAssets> PowerUps;

    static constexpr const char* HudTemplate = "NormalGameHud";
    static constexpr const char* BannerTemplate = "AffirmationBanner";

private:
    std::shared_ptr<const Engine::AnimatorController> Animation(const std::string& name) const;

    const Engine::Resources& resources_;
};

} // namespace QM::GamePlay
