#include "gameplay/level/LevelAssets.h"

#include "analytics/AnalyticsSystem.h"
#include "contracts/AnalyticsTracker.h"
#include "contracts/FullScreenAds.h"
#include "contracts/InGameInterstitial.h"
#include "contracts/LiveOpsSystem.h"
#include "contracts/MicroBattlePassConfig.h"
#include "contracts/SpinWheelTimer.h"
#include "core/AssetDatabase.h"
#include "core/inventory/IAPReward.h"
#include "core/inventory/Inventory.h"
#include "gameplay/board/BoardAssets.h"
#include "gameplay/board/TileFallAnimation.h"
#include "gameplay/design/MetaData.h"
#include "gameplay/design/WorldMapData.h"
#include "gameplay/difficulty/DynamicDifficultyConfig.h"
#include "gameplay/difficulty/DynamicDifficultyInt.h"
#include "gameplay/difficulty/LevelConfigOverride.h"
#include "gameplay/difficulty/PerLevelStarData.h"
#include "gameplay/hint/AutoHintSystem.h"
#include "gameplay/hud/AffirmationBannerData.h"
#include "gameplay/hud/GameHudConfig.h"
#include "gameplay/hud/GameHudTemplate.h"
#include "gameplay/layouts/LayoutTileGeneration.h"
#include "gameplay/save/SaveSystem.h"
#include "gameplay/powerups/PowerUpAssets.h"
#include "gameplay/stars/LevelProgressImplementation.h"
#include "gameplay/stars/LevelsPlayedData.h"
#include "gameplay/states/LevelCascadeInfo.h"
#include "gameplay/states/NormalGameState.h"
#include "gameplay/tiles/TileCollectionHub.h"
#include "gameplay/tiles/TileConstants.h"
#include "gameplay/tiles/TileList.h"
#include "gameplay/tray/TileTray.h"
#include "gameplay/trayview/TileTrayViewTemplate.h"
#include "shell/floaters/GenericFloaterSpawnData.h"
#include "shell/sound/SoundBanks.h"
#include "shell/widgets/ButtonClickAnimationConfig.h"
#include "shell/widgets/ViewBuilder.h"

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/scene/Resources.h"
#include "engine/scene/TemplateFactory.h"
#include "engine/tween/AnimatorController.h"

namespace QM::GamePlay {

namespace {

// The asset of that name when it was made before, else a new one.
template <typename T> T& Get(Keel::AssetDatabase& database, const std::string& name) {
    if (T* existing = database.Find<T>(name)) {
        return *existing;
    }
    if (database.Find<Keel::Asset>(name)) {
        Engine::Log::Error("[ERR][CONTENT] Asset " + name + " exists with another kind; the level makes its own");
    }
    return database.Create<T>(name);
}

} // namespace

LevelAssets::LevelAssets(Keel::AssetDatabase& db, Engine::Runtime& runtime, Engine::TemplateFactory& templates,
                         const Engine::Resources& resources, BoardAssets& board, Analytics::AnalyticsSystem* analytics)
    : Board(board), Analytics(analytics), GameLevel(board.GameLevel),
      TestLevel(Get<Keel::Variables::Int>(db, "TestLevel")), TilesTotal(Get<Keel::Variables::Int>(db, "TilesTotal")),
      TilesCollected(Get<Keel::Variables::Int>(db, "TilesCollected")),
      PowerUpUndoUsed(Get<Keel::Variables::Int>(db, "PowerUpUndoUsed")),
      PowerUpHintUsed(Get<Keel::Variables::Int>(db, "PowerUpHintUsed")),
      PowerUpShuffleUsed(Get<Keel::Variables::Int>(db, "PowerUpShuffleUsed")),
      LevelReviveCount(Get<Keel::Variables::Int>(db, "LevelReviveCount")),
      ShouldReviveGameOnResume(Get<Keel::Variables::Bool>(db, "ShouldReviveGameOnResume")),
      CompletedCascadeIndex(Get<Keel::Variables::DBInt>(db, "CompletedCascadeIndex")),
      CurrentCascadeIndex(Get<Keel::Variables::Int>(db, "CurrentCascadeIndex")),
      DifficultyIndex(Get<Keel::Variables::Int>(db, "DifficultyIndex")),
      BaseDifficultyForLevel(Get<Keel::Variables::Int>(db, "BaseDifficultyForLevel")),
      CornerButtonsStatus(Get<Keel::Variables::Bool>(db, "CornerButtonsStatus")),
      CanShowSmartFloater(Get<Keel::Variables::Bool>(db, "CanShowSmartFloater")),
      TutorialText(Get<Keel::Variables::String>(db, "TutorialText")),
      BannerStatus(Get<Keel::Variables::Bool>(db, "BannerStatus")),
      BannerHeight(Get<Keel::Variables::Float>(db, "BannerHeight")),
      GameStateStart(Get<Keel::Events::GameEvent>(db, "GameStateStart")),
      GameStateResume(Get<Keel::Events::GameEvent>(db, "GameStateResume")),
      GameStateExit(Get<Keel::Events::GameEvent>(db, "GameStateExit")),
      GameStatePause(Get<Keel::Events::GameEvent>(db, "GameStatePause")),
      LevelFail(Get<Keel::Events::GameEvent>(db, "LevelFail")),
      LevelComplete(Get<Keel::Events::GameEvent>(db, "LevelComplete")),
      ShowBannerAd(Get<Keel::Events::GameEvent>(db, "ShowBannerAd")),
      HideBannerAd(Get<Keel::Events::GameEvent>(db, "HideBannerAd")),
      DDValueUpdated(Get<Keel::Events::GameEvent>(db, "DDValueUpdated")),
      HideSmartFloater(Get<Keel::Events::GameEvent>(db, "HideSmartFloater")),
      GotoMainMenu(Get<Keel::Events::GameEvent>(db, "GotoMainMenu")),
      ShowStorePanel(Get<Keel::Events::GameEventWithBool>(db, "ShowStoreView")),
      SettingsEvent(Get<Keel::Events::GameEventWithBool>(db, "ShowSettings")),
      ShowSpinWheelView(Get<Keel::Events::GameEvent>(db, "ShowSpinWheel")),
      UpdateCoinValue(Get<Keel::Events::GameEvent>(db, "UpdateCoinValue")),
      TimerTick(Get<Keel::Events::GameEvent>(db, "TimeMachineTick")),
      ApplicationPause(Get<Keel::Events::GameEvent>(db, "AppPaused")),
      ShowGenericFloater(Get<UI::GameEventWithGenericFloaterData>(db, "ShowGenericFloater")),
      DefaultMetaFileName(Get<Keel::Variables::String>(db, "DefaultMetaFileName")),
      LoadedMetaFileName(Get<Keel::Variables::String>(db, "LoadedMetaFileName")),
      MetaFileNameToLoad(Get<Keel::Variables::DBString>(db, "MetaFileNameToLoad")),
      EnableLevelCascade(Get<Keel::Variables::Int>(db, "EnableLevelCascade")),
      LevelDifficultyDataList(Get<Meta::LevelDifficultyDataList>(db, "LevelDifficultyDataList")),
      AlgoDifficulty(Get<Meta::AlgoDifficultyDataDictionary>(db, "AlgoDifficulty")),
      DailyChallengeAlgoDifficulty(Get<Meta::AlgoDifficultyDataDictionary>(db, "DailyChallengeAlgoDifficulty")),
      LevelCascadeDataList(Get<Meta::LevelCascadeDataList>(db, "LevelCascadeDataList")),
      TileUnlockDataList(Get<Meta::TileUnlockDataList>(db, "TileUnlockDataList")),
      DailyChallengeCalendar(Get<Meta::DailyChallengeDataList>(db, "DailyChallengeCalendar")),
      AllMissionsList(Get<Meta::MissionDataList>(db, "AllMissionsList")),
      CollectibleTileProbabilities(Get<Meta::SpecialTileProbabilitiesDictionary>(db, "CollectibleTileProbabilities")),
      EventBigReward(Get<Meta::TileCollectionRewards>(db, "EventBigReward")),
      EventSmallReward(Get<Meta::TileCollectionRewards>(db, "EventSmallReward")), WorldMapData(board.WorldMapData),
      MetaData(Get<Meta::MetaData>(db, "MetaData")),
      DynamicDifficultyConfigJson(Get<Keel::Variables::String>(db, "DynamicDifficultyConfigJson")),
      LevelConfigOverrideJson(Get<Keel::Variables::String>(db, "LevelConfigOverrideJson")),
      DynamicDifficultyConfig(Get<GamePlay::DynamicDifficultyConfig>(db, "DynamicDifficultyConfig")),
      DynamicDifficultyInt(Get<GamePlay::DynamicDifficultyInt>(db, "DynamicDifficultyInt")),
      LevelConfigOverride(Get<GamePlay::LevelConfigOverride>(db, "LevelConfigOverride")),
      LevelProgress(Get<Keel::Variables::Float>(db, "LevelProgress")),
      StarsAttained(Get<Keel::Variables::Int>(db, "StarsAttained")),
      TotalMergeMargin(Get<Keel::Variables::Float>(db, "TotalMergeMargin")),
      StarProgressFillPerSecond(Get<Keel::Variables::Float>(db, "StarProgressFillPerSecond")),
      LevelCascadeInfo(Get<GamePlay::LevelCascadeInfo>(db, "LevelCascadeInfo")),
      LevelProgressImplementation(Get<::LevelProgressImplementation>(db, "LevelProgressImplementation")),
      LevelStarData(Get<Keel::Variables::DBString>(db, "LevelStarData")),
      LevelsPlayedData(Get<GamePlay::LevelsPlayedData>(db, "LevelsPlayedData")),
      LevelStarDataCloudSync(Get<Keel::Variables::DBString>(db, "LevelStarDataCloudSync")),
      CurrentLevelStars(Get<Keel::Variables::Int>(db, "CurrentLevelStars")),
      PerLevelStarData(Get<GamePlay::PerLevelStarData>(db, "PerLevelStarData")),
      SaveSystem(Get<GamePlay::SaveSystem>(db, "SaveSystem")),
      ExtraTileUnlockLevel(Get<Keel::Variables::Int>(db, "ExtraTileUnlockLevel")),
      HasUnlockedExtraSlotRV(Get<Keel::Variables::DBBool>(db, "HasUnlockedExtraSlotRV")),
      HasSeenExtraSlotRv(Get<Keel::Variables::DBBool>(db, "HasSeenExtraSlotRv")),
      HasBoughtExtraSlot(Get<Keel::Variables::DBBool>(db, "HasBoughtExtraSlot")),
      HasGottenFreeSlot(Get<Keel::Variables::Bool>(db, "HasGottenFreeSlot")),
      AnimationSeen(Get<Keel::Variables::Bool>(db, "ExtraSlotAnimationSeen")),
      ExtraSlotPlacementKey(Get<Keel::Variables::String>(db, "ExtraSlotPlacementKey")),
      RewardedAd(Get<Keel::Ads::RewardedAd>(db, "RewardedAd")),
      InGameInterstitial(Get<UI::InGameInterstitial>(db, "InGameInterstitial")),
      MicroBattlePassConfig(Get<LiveOps::MicroBattlePassConfig>(db, "MicroBattlePassConfig")),
      Tracker(Get<Analytics::AnalyticsTracker>(db, "AnalyticsTracker")),
      SpinWheelTimer(Get<::SpinWheelTimer>(db, "SpinWheelTimer")), Coins(Get<Inventory::Coin>(db, "Coins")),
      UISounds(Get<Sounds::UISounds>(db, "UISounds")),
      ButtonClickAnimationConfig(Get<UI::ButtonClickAnimationConfig>(db, "ButtonClickAnimationConfig")),
      GameHudConfig(Get<GamePlay::GameHudConfig>(db, "GameHudConfig")),
      NormalGameState(Get<GamePlay::NormalGameState>(db, "NormalGameState")), resources_(resources) {
    Views = std::make_unique<UI::ViewBuilder>(runtime, &ButtonClickAnimationConfig);
    PowerUps = std::make_unique<PowerUps::PowerUpAssets>(db, board, Coins, PowerUpHintUsed, PowerUpShuffleUsed,
                                                         PowerUpUndoUsed, analytics);
    PowerUps->UISounds = &UISounds;
    PowerUps->PressTimings = &ButtonClickAnimationConfig;
    board.AutoHintSystem.NormalGameState = &NormalGameState;

    // Design tables.
    LevelCascadeDataList.EnableLevelCascade = &EnableLevelCascade;
    Meta::MetaData& meta = MetaData;
    meta.DefaultMetaFileName = &DefaultMetaFileName;
    meta.LoadedMetaFileName = &LoadedMetaFileName;
    meta.MetaFileNameToLoad = &MetaFileNameToLoad;
    meta.TileUnlockData = &Get<Keel::Variables::RuntimeDictionaryIntInt>(db, "TileUnlockData");
    meta.LevelDifficultyDataList = &LevelDifficultyDataList;
    meta.DailyChallengeCalendar = &DailyChallengeCalendar;
    meta.TileUnlockDataList = &TileUnlockDataList;
    meta.AllMissionsList = &AllMissionsList;
    meta.AlgoDifficulty = &AlgoDifficulty;
    meta.DailyChallengeAlgoDifficulty = &DailyChallengeAlgoDifficulty;
    meta.CollectibleTileProbabilities = &CollectibleTileProbabilities;
    meta.EventBigReward = &EventBigReward;
    meta.EventSmallReward = &EventSmallReward;
    meta.UndoReward = &Get<Monetization::IAPRewardType>(db, "UndoReward");
    meta.CoinsReward = &Get<Monetization::IAPRewardType>(db, "CoinsReward");
    meta.ShuffleReward = &Get<Monetization::IAPRewardType>(db, "ShuffleReward");
    meta.MagnetReward = &Get<Monetization::IAPRewardType>(db, "MagnetReward");
    meta.WorldMapData = &WorldMapData;
    meta.LevelCascadeDataList = &LevelCascadeDataList;
    meta.Resources = &resources_;

    // Difficulty.
    DynamicDifficultyConfig.DynamicDifficultyConfigJson = &DynamicDifficultyConfigJson;
    DynamicDifficultyInt.DynamicDifficultyConfig = &DynamicDifficultyConfig;
    DynamicDifficultyInt.TilesTotal = &TilesTotal;
    DynamicDifficultyInt.TilesCollected = &TilesCollected;
    LevelConfigOverride.LevelConfigOverrideJson = &LevelConfigOverrideJson;

    // Stars.
    LevelCascadeInfo.LevelCascadeDataList = &LevelCascadeDataList;
    LevelCascadeInfo.LevelDifficultyDataList = &LevelDifficultyDataList;
    LevelProgressImplementation.LevelProgress = &LevelProgress;
    LevelProgressImplementation.StarsAttained = &StarsAttained;
    LevelProgressImplementation.GameLevel = &GameLevel;
    LevelProgressImplementation.TotalMergeMargin = &TotalMergeMargin;
    LevelProgressImplementation.StarProgressFillPerSecond = &StarProgressFillPerSecond;
    LevelProgressImplementation.LevelDifficultyData = &LevelDifficultyDataList;
    LevelProgressImplementation.LevelCascadeInfo = &LevelCascadeInfo;
    LevelsPlayedData.LevelStarData = &LevelStarData;
    PerLevelStarData.GameLevel = dynamic_cast<Keel::Variables::DBInt*>(&GameLevel);
    PerLevelStarData.CurrentLevelStars = &CurrentLevelStars;
    PerLevelStarData.LevelStarDataCloudSync = &LevelStarDataCloudSync;

    // The save.
    SaveSystem.PowerUpUndoUsed = &PowerUpUndoUsed;
    SaveSystem.PowerUpHintUsed = &PowerUpHintUsed;
    SaveSystem.PowerUpShuffleUsed = &PowerUpShuffleUsed;
    SaveSystem.BoardTiles = &board.BoardTiles;
    SaveSystem.Tray = &board.Tray;
    SaveSystem.LevelProgressImplementation = &LevelProgressImplementation;
    SaveSystem.LevelProgress = &LevelProgress;
    SaveSystem.StarsAttained = &StarsAttained;

    // The level state.
    GamePlay::NormalGameState& s = NormalGameState;
    s.LayoutTileGeneration = &board.LayoutTileGeneration;
    s.BoardTiles = &board.BoardTiles;
    s.Tray = &board.Tray;
    s.TilesTotal = &TilesTotal;
    s.TilesCollected = &TilesCollected;
    s.PowerUpUndoUsed = &PowerUpUndoUsed;
    s.PowerUpHintUsed = &PowerUpHintUsed;
    s.PowerUpShuffleUsed = &PowerUpShuffleUsed;
    s.LevelReviveCount = &LevelReviveCount;
    s.ShouldReviveGameOnResume = &ShouldReviveGameOnResume;
    s.LevelObjectTemplate = BoardAssets::LevelTemplate;
    s.GameHudTemplate = HudTemplate;
    s.Templates = &templates;
    s.Runtime = &runtime;
    s.GameStateStart = &GameStateStart;
    s.GameStateResume = &GameStateResume;
    s.GameStateExit = &GameStateExit;
    s.GameStatePause = &GameStatePause;
    s.LevelFail = &LevelFail;
    s.LevelComplete = &LevelComplete;
    s.ShowBannerAd = &ShowBannerAd;
    s.HideBannerAd = &HideBannerAd;
    s.Analytics = analytics;
    s.Tracker = &Tracker;
    s.InGameInterstitial = &InGameInterstitial;
    s.MicroBattlePassConfig = &MicroBattlePassConfig;
    s.TileFallAnimation = &board.FallAnimation;
    s.SaveSystem = &SaveSystem;
    s.LevelDifficultyDataList = &LevelDifficultyDataList;
    s.AlgoDifficultyDataDictionary = &AlgoDifficulty;
    s.LevelProgressImplementation = &LevelProgressImplementation;
    s.GameLevel = &GameLevel;
    s.TestLevel = &TestLevel;
    s.DynamicDifficultyInt = &DynamicDifficultyInt;
    s.HideSmartFloater = &HideSmartFloater;
    s.CanShowSmartFloater = &CanShowSmartFloater;
    s.LiveOpsSystem = &board.LiveOpsSystem;
    s.LevelCascadeDataList = &LevelCascadeDataList;
    s.LevelCascadeInfo = &LevelCascadeInfo;
    s.LevelConfigOverride = &LevelConfigOverride;
    s.CompletedCascadeIndex = &CompletedCascadeIndex;
    s.CurrentCascadeIndex = &CurrentCascadeIndex;
    s.DifficultyIndex = &DifficultyIndex;
    s.BaseDifficultyForLevel = &BaseDifficultyForLevel;
    s.DDValueUpdated = &DDValueUpdated;
    s.CornerButtonsStatus = &CornerButtonsStatus;
    s.AutoHintSystem = &board.AutoHintSystem;
    s.TileCollectionHub = &board.TileCollectionHub;
    s.GotoMainMenu = &GotoMainMenu;

    // The praise banner the tiles ask for.
    board.AffirmationBannerData.Templates = &templates;
    GameHudTemplate::RegisterAffirmationBanner(templates, BannerTemplate, *Views, Animation("AffirmationBanner"));
    board.AffirmationBannerData.AffirmationBanner = BannerTemplate;

    GameHudAssets hud;
    hud.GameHudConfig = &GameHudConfig;
    hud.GameLevel = &GameLevel;
    hud.TutorialText = &TutorialText;
    hud.CornerButtonsStatus = &CornerButtonsStatus;
    hud.BannerStatus = &BannerStatus;
    hud.BannerHeight = &BannerHeight;
    hud.LevelProgress = &LevelProgress;
    hud.StarsAttained = &StarsAttained;
    hud.CompletedCascadeIndex = &CompletedCascadeIndex;
    hud.LevelStarted = &GameStateStart;
    hud.LevelCascadeInfo = &LevelCascadeInfo;
    hud.Coins = &Coins;
    hud.UpdateCoinValue = &UpdateCoinValue;
    hud.ShowStorePanel = &ShowStorePanel;
    hud.SettingsEvent = &SettingsEvent;
    hud.ShowSpinWheelView = &ShowSpinWheelView;
    hud.TimerTick = &TimerTick;
    hud.ShowGenericFloater = &ShowGenericFloater;
    hud.SpinWheelTimer = &SpinWheelTimer;
    hud.UISounds = &UISounds;
    hud.SpinWheelAnimation = Animation("SpinWheelButton");
    hud.PowerUps = PowerUps.get();
    GameHudTemplate::Register(templates, HudTemplate, *Views, hud);

    TileTrayViewAssets tray;
    tray.BannerStatus = &BannerStatus;
    tray.BannerHeight = &BannerHeight;
    tray.GameLevel = &GameLevel;
    tray.ExtraTileUnlockLevel = &ExtraTileUnlockLevel;
    tray.TotalSlotsAvailable = &board.TrayLimit;
    tray.HasUnlockedExtraSlotRV = &HasUnlockedExtraSlotRV;
    tray.HasSeenExtraSlotRv = &HasSeenExtraSlotRv;
    tray.HasBoughtExtraSlot = &HasBoughtExtraSlot;
    tray.HasGottenFreeSlot = &HasGottenFreeSlot;
    tray.AnimationSeen = &AnimationSeen;
    tray.PlacementKey = &ExtraSlotPlacementKey;
    tray.RewardedAd = &RewardedAd;
    tray.ShowGenericFloater = &ShowGenericFloater;
    tray.Analytics = analytics;
    tray.ApplicationPause = &ApplicationPause;
    tray.Tray = &board.Tray;
    tray.SlotSpacing = board.TileConstants.TileUnitSize;
    tray.ExtraSlotAnimation = Animation("ExtraSlot");
    tray.RedAlertAnimation = Animation("TrayRedAlert");
    TileTrayViewTemplate::Register(templates, BoardAssets::TrayViewTemplate, *Views, tray);
    board.Tray.TrayTemplate = BoardAssets::TrayViewTemplate;
}

LevelAssets::~LevelAssets() = default;

std::shared_ptr<const Engine::AnimatorController> LevelAssets::Animation(const std::string& name) const {
    std::optional<std::string> text = resources_.LoadText("animators", name);
    if (!text) {
        Engine::Log::Error("[ERR][CONTENT] Animation " + name + " is missing; it plays nothing");
        return std::make_shared<Engine::AnimatorController>();
    }
    return std::make_shared<Engine::AnimatorController>(Engine::AnimatorController::FromText(*text, name));
}

bool LevelAssets::LoadDesignTables() {
    MetaData.Init();
    return MetaData.LoadData();
}

} // namespace QM::GamePlay
