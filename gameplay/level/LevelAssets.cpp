/*
 * Gathers the shared variables, events, tables and systems of a level from the asset database and
 * wires them together by pointer. The constructor does the wiring in one pass: power-ups, design
 * tables, difficulty, stars, the save, the level state, and then the banner, HUD and tray view
 * templates. Parts work together because they are given the address of the same object, so a
 * counter changed through one is seen by the others. The constructor does not call
 * LoadDesignTables; that step is left to the caller. Animation supplies the controllers that the
 * templates need.
 */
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
#include "gameplay/powerups/PowerUpAssets.h"
#include "gameplay/save/SaveSystem.h"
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

// Assets are requested by the string, not by the member's name, and the two differ in places:
// ShowStorePanel is "ShowStoreView", SettingsEvent is "ShowSettings", TimerTick is
// "TimeMachineTick" and ApplicationPause is "AppPaused". Changing a string therefore changes which
// asset is asked for, while the code still compiles. The Use calls also pass an owner text and
// `standalone`; the Create calls pass only the name. Several members share the name of their type,
// which is why those types are written with a qualifier here. GameLevel and WorldMapData come from
// the board.
LevelAssets::LevelAssets(Keel::AssetDatabase& db, Engine::Runtime& runtime, Engine::TemplateFactory& templates,
                         const Engine::Resources& resources, BoardAssets& board, Analytics::AnalyticsSystem* analytics,
                         bool standalone)
    : Board(board), Analytics(analytics), GameLevel(board.GameLevel),
      TestLevel(db.Create<Keel::Variables::Int>("TestLevel")),
      TilesTotal(db.Use<Keel::Variables::Int>("TilesTotal", "The level", standalone)),
      TilesCollected(db.Use<Keel::Variables::Int>("TilesCollected", "The level", standalone)),
      PowerUpUndoUsed(db.Create<Keel::Variables::Int>("PowerUpUndoUsed")),
      PowerUpHintUsed(db.Create<Keel::Variables::Int>("PowerUpHintUsed")),
      PowerUpShuffleUsed(db.Create<Keel::Variables::Int>("PowerUpShuffleUsed")),
      LevelReviveCount(db.Create<Keel::Variables::Int>("LevelReviveCount")),
      ShouldReviveGameOnResume(db.Use<Keel::Variables::Bool>("ShouldReviveGameOnResume", "The level", standalone)),
      CompletedCascadeIndex(db.Use<Keel::Variables::DBInt>("CompletedCascadeIndex", "The level", standalone)),
      CurrentCascadeIndex(db.Use<Keel::Variables::Int>("CurrentCascadeIndex", "The level", standalone)),
      DifficultyIndex(db.Create<Keel::Variables::Int>("DifficultyIndex")),
      BaseDifficultyForLevel(db.Create<Keel::Variables::Int>("BaseDifficultyForLevel")),
      CornerButtonsStatus(db.Create<Keel::Variables::Bool>("CornerButtonsStatus")),
      CanShowSmartFloater(db.Create<Keel::Variables::Bool>("CanShowSmartFloater")),
      TutorialText(db.Create<Keel::Variables::String>("TutorialText")),
      BannerStatus(db.Create<Keel::Variables::Bool>("BannerStatus")),
      BannerHeight(db.Create<Keel::Variables::Float>("BannerHeight")),
      GameStateStart(db.Create<Keel::Events::GameEvent>("GameStateStart")),
      GameStateResume(db.Create<Keel::Events::GameEvent>("GameStateResume")),
      GameStateExit(db.Create<Keel::Events::GameEvent>("GameStateExit")),
      GameStatePause(db.Create<Keel::Events::GameEvent>("GameStatePause")),
      LevelFail(db.Use<Keel::Events::GameEvent>("LevelFail", "The level", standalone)),
      LevelComplete(db.Use<Keel::Events::GameEvent>("LevelComplete", "The level", standalone)),
      ShowBannerAd(db.Create<Keel::Events::GameEvent>("ShowBannerAd")),
      HideBannerAd(db.Create<Keel::Events::GameEvent>("HideBannerAd")),
      DDValueUpdated(db.Create<Keel::Events::GameEvent>("DDValueUpdated")),
      HideSmartFloater(db.Create<Keel::Events::GameEvent>("HideSmartFloater")),
      GotoMainMenu(db.Use<Keel::Events::GameEvent>("GotoMainMenu", "The level", standalone)),
      ShowStorePanel(db.Use<Keel::Events::GameEventWithBool>("ShowStoreView", "The level", standalone)),
      SettingsEvent(db.Use<Keel::Events::GameEventWithBool>("ShowSettings", "The level", standalone)),
      ShowSpinWheelView(db.Use<Keel::Events::GameEvent>("ShowSpinWheel", "The level", standalone)),
      UpdateCoinValue(db.Use<Keel::Events::GameEvent>("UpdateCoinValue", "The level", standalone)),
      TimerTick(db.Use<Keel::Events::GameEvent>("TimeMachineTick", "The level", standalone)),
      ApplicationPause(db.Use<Keel::Events::GameEvent>("AppPaused", "The level", standalone)),
      ShowGenericFloater(db.Use<UI::GameEventWithGenericFloaterData>("ShowGenericFloater", "The level", standalone)),
      DefaultMetaFileName(db.Create<Keel::Variables::String>("DefaultMetaFileName")),
      LoadedMetaFileName(db.Create<Keel::Variables::String>("LoadedMetaFileName")),
      MetaFileNameToLoad(db.Create<Keel::Variables::DBString>("MetaFileNameToLoad")),
      EnableLevelCascade(db.Create<Keel::Variables::Int>("EnableLevelCascade")),
      LevelDifficultyDataList(db.Create<Meta::LevelDifficultyDataList>("LevelDifficultyDataList")),
      AlgoDifficulty(db.Create<Meta::AlgoDifficultyDataDictionary>("AlgoDifficulty")),
      DailyChallengeAlgoDifficulty(db.Create<Meta::AlgoDifficultyDataDictionary>("DailyChallengeAlgoDifficulty")),
      LevelCascadeDataList(db.Create<Meta::LevelCascadeDataList>("LevelCascadeDataList")),
      TileUnlockDataList(db.Create<Meta::TileUnlockDataList>("TileUnlockDataList")),
      DailyChallengeCalendar(db.Create<Meta::DailyChallengeDataList>("DailyChallengeCalendar")),
      AllMissionsList(db.Create<Meta::MissionDataList>("AllMissionsList")),
      CollectibleTileProbabilities(db.Create<Meta::SpecialTileProbabilitiesDictionary>("CollectibleTileProbabilities")),
      EventBigReward(db.Create<Meta::TileCollectionRewards>("EventBigReward")),
      EventSmallReward(db.Create<Meta::TileCollectionRewards>("EventSmallReward")), WorldMapData(board.WorldMapData),
      MetaData(db.Create<Meta::MetaData>("MetaData")),
      DynamicDifficultyConfigJson(db.Create<Keel::Variables::String>("DynamicDifficultyConfigJson")),
      LevelConfigOverrideJson(db.Create<Keel::Variables::String>("LevelConfigOverrideJson")),
      DynamicDifficultyConfig(db.Create<GamePlay::DynamicDifficultyConfig>("DynamicDifficultyConfig")),
      DynamicDifficultyInt(db.Create<GamePlay::DynamicDifficultyInt>("DynamicDifficultyInt")),
      LevelConfigOverride(db.Create<GamePlay::LevelConfigOverride>("LevelConfigOverride")),
      LevelProgress(db.Create<Keel::Variables::Float>("LevelProgress")),
      StarsAttained(db.Use<Keel::Variables::Int>("StarsAttained", "The level", standalone)),
      TotalMergeMargin(db.Create<Keel::Variables::Float>("TotalMergeMargin")),
      StarProgressFillPerSecond(db.Create<Keel::Variables::Float>("StarProgressFillPerSecond")),
      LevelCascadeInfo(db.Use<GamePlay::LevelCascadeInfo>("LevelCascadeInfo", "The level", standalone)),
      LevelProgressImplementation(db.Create<::LevelProgressImplementation>("LevelProgressImplementation")),
      LevelStarData(db.Use<Keel::Variables::DBString>("LevelStarData", "The level", standalone)),
      LevelsPlayedData(db.Use<GamePlay::LevelsPlayedData>("LevelsPlayedData", "The level", standalone)),
      LevelStarDataCloudSync(db.Create<Keel::Variables::DBString>("LevelStarDataCloudSync")),
      CurrentLevelStars(db.Create<Keel::Variables::Int>("CurrentLevelStars")),
      PerLevelStarData(db.Create<GamePlay::PerLevelStarData>("PerLevelStarData")),
      SaveSystem(db.Create<GamePlay::SaveSystem>("SaveSystem")),
      ExtraTileUnlockLevel(db.Create<Keel::Variables::Int>("ExtraTileUnlockLevel")),
      HasUnlockedExtraSlotRV(db.Create<Keel::Variables::DBBool>("HasUnlockedExtraSlotRV")),
      HasSeenExtraSlotRv(db.Create<Keel::Variables::DBBool>("HasSeenExtraSlotRv")),
      HasBoughtExtraSlot(db.Create<Keel::Variables::DBBool>("HasBoughtExtraSlot")),
      HasGottenFreeSlot(db.Create<Keel::Variables::Bool>("HasGottenFreeSlot")),
      AnimationSeen(db.Create<Keel::Variables::Bool>("ExtraSlotAnimationSeen")),
      ExtraSlotPlacementKey(db.Create<Keel::Variables::String>("ExtraSlotPlacementKey")),
      RewardedAd(db.Use<Keel::Ads::RewardedAd>("RewardedAd", "The level", standalone)),
      InGameInterstitial(db.Use<UI::InGameInterstitial>("InGameInterstitial", "The level", standalone)),
      MicroBattlePassConfig(db.Use<LiveOps::MicroBattlePassConfig>("MicroBattlePassConfig", "The level", standalone)),
      Tracker(db.Use<Analytics::IAnalyticsTracker>("AnalyticsTracker", "The level", standalone)),
      SpinWheelTimer(db.Use<::SpinWheelTimer>("SpinWheelTimer", "The level", standalone)),
      Coins(db.Use<Inventory::Coin>("Coins", "The level", standalone)),
      UISounds(db.Use<Sounds::UISounds>("UISounds", "The level", standalone)),
      ButtonClickAnimationConfig(
          db.Use<UI::ButtonClickAnimationConfig>("ButtonClickAnimationConfig", "The level", standalone)),
      GameHudConfig(db.Create<GamePlay::GameHudConfig>("GameHudConfig")),
      NormalGameState(db.Create<GamePlay::NormalGameState>("NormalGameState")), resources_(resources) {
    // Made first because the three template registrations further down all use *Views.
    Views = std::make_unique<UI::ViewBuilder>(runtime, &ButtonClickAnimationConfig);
    // The three used-counters passed here are also linked into the save and the level state below,
    // so all of them work on one set of numbers. This must come before the HUD bundle, which takes
    // PowerUps.get().
    PowerUps = std::make_unique<PowerUps::PowerUpAssets>(db, board, Coins, PowerUpHintUsed, PowerUpShuffleUsed,
                                                         PowerUpUndoUsed, analytics);
    PowerUps->UISounds = &UISounds;
    PowerUps->PressTimings = &ButtonClickAnimationConfig;
    // The board exists before this constructor runs, so its hint system gets its way to the level
    // state here; s.AutoHintSystem below is the link in the other direction.
    board.AutoHintSystem.NormalGameState = &NormalGameState;

    // Design tables.
    LevelCascadeDataList.EnableLevelCascade = &EnableLevelCascade;
    Meta::MetaData& meta = MetaData;
    meta.DefaultMetaFileName = &DefaultMetaFileName;
    meta.LoadedMetaFileName = &LoadedMetaFileName;
    meta.MetaFileNameToLoad = &MetaFileNameToLoad;
    // Created on the spot and not in the initialiser list; within this constructor only `meta` is
    // given its address.
    meta.TileUnlockData = &db.Create<Keel::Variables::RuntimeDictionaryIntInt>("TileUnlockData");
    meta.LevelDifficultyDataList = &LevelDifficultyDataList;
    meta.DailyChallengeCalendar = &DailyChallengeCalendar;
    meta.TileUnlockDataList = &TileUnlockDataList;
    meta.AllMissionsList = &AllMissionsList;
    meta.AlgoDifficulty = &AlgoDifficulty;
    // Same type as AlgoDifficulty above, so the compiler would not notice the two being swapped;
    // the level state later receives only AlgoDifficulty.
    meta.DailyChallengeAlgoDifficulty = &DailyChallengeAlgoDifficulty;
    meta.CollectibleTileProbabilities = &CollectibleTileProbabilities;
    meta.EventBigReward = &EventBigReward;
    meta.EventSmallReward = &EventSmallReward;
    // These four share one type as well; the string alone tells them apart, so each must match its
    // field.
    meta.UndoReward = &db.Create<Monetization::IAPRewardType>("UndoReward");
    meta.CoinsReward = &db.Create<Monetization::IAPRewardType>("CoinsReward");
    meta.ShuffleReward = &db.Create<Monetization::IAPRewardType>("ShuffleReward");
    meta.MagnetReward = &db.Create<Monetization::IAPRewardType>("MagnetReward");
    meta.WorldMapData = &WorldMapData;
    meta.LevelCascadeDataList = &LevelCascadeDataList;
    // MetaData is given the same resources that Animation() reads, so both look at one set of
    // content.
    meta.Resources = &resources_;

    // Difficulty.
    DynamicDifficultyConfig.DynamicDifficultyConfigJson = &DynamicDifficultyConfigJson;
    DynamicDifficultyInt.DynamicDifficultyConfig = &DynamicDifficultyConfig;
    // The level state is linked to the same two counters, so difficulty and play refer to the same
    // tile numbers.
    DynamicDifficultyInt.TilesTotal = &TilesTotal;
    DynamicDifficultyInt.TilesCollected = &TilesCollected;
    LevelConfigOverride.LevelConfigOverrideJson = &LevelConfigOverrideJson;

    // Stars.
    LevelCascadeInfo.LevelCascadeDataList = &LevelCascadeDataList;
    LevelCascadeInfo.LevelDifficultyDataList = &LevelDifficultyDataList;
    // LevelProgress and StarsAttained are shared: this object, the save and the HUD all point at
    // them.
    LevelProgressImplementation.LevelProgress = &LevelProgress;
    LevelProgressImplementation.StarsAttained = &StarsAttained;
    LevelProgressImplementation.GameLevel = &GameLevel;
    LevelProgressImplementation.TotalMergeMargin = &TotalMergeMargin;
    LevelProgressImplementation.StarProgressFillPerSecond = &StarProgressFillPerSecond;
    LevelProgressImplementation.LevelDifficultyData = &LevelDifficultyDataList;
    LevelProgressImplementation.LevelCascadeInfo = &LevelCascadeInfo;
    // Two different star strings are in play: LevelsPlayedData is given LevelStarData, while
    // PerLevelStarData below is given LevelStarDataCloudSync. Both have the type DBString, so a
    // mix-up would compile.
    LevelsPlayedData.LevelStarData = &LevelStarData;
    // PerLevelStarData wants a DBInt, while GameLevel is held here by a more general type. If the
    // board supplies another kind of variable, the cast yields null and the field is null too,
    // without a message.
    PerLevelStarData.GameLevel = dynamic_cast<Keel::Variables::DBInt*>(&GameLevel);
    PerLevelStarData.CurrentLevelStars = &CurrentLevelStars;
    PerLevelStarData.LevelStarDataCloudSync = &LevelStarDataCloudSync;

    // The save.
    SaveSystem.PowerUpUndoUsed = &PowerUpUndoUsed;
    SaveSystem.PowerUpHintUsed = &PowerUpHintUsed;
    SaveSystem.PowerUpShuffleUsed = &PowerUpShuffleUsed;
    // These are the live board objects, not copies, so the board has to outlive the save system's
    // use of them. The level state is given the same two.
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
    // The two templates are given by name, not as objects. HudTemplate is registered only further
    // down, which suffices as long as the state builds nothing before this constructor ends.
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
    // Passed on as received; this constructor neither tests nor dereferences it, so a null reaches
    // the state, the power-ups and the tray view unchanged.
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
    // The completed index is a DBInt and the current one a plain Int, two separate assets; the HUD
    // is given only the completed one.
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
    // The name used to register must be the one stored in AffirmationBannerData on the next line,
    // so change both together.
    GameHudTemplate::RegisterAffirmationBanner(templates, BannerTemplate, *Views, Animation("AffirmationBanner"));
    board.AffirmationBannerData.AffirmationBanner = BannerTemplate;

    // Only a carrier of pointers that ends with this constructor; the objects it points to live on
    // in the database, the board or this class.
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
    // Animation reads and parses its resource right here, so a missing one is logged while the
    // level is being set up. The result is never null.
    hud.SpinWheelAnimation = Animation("SpinWheelButton");
    // A borrowed pointer; the unique_ptr member keeps ownership, so PowerUps must not be replaced
    // while the HUD is in use.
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
    // Read once at this point and not linked by address, so the board's tile constants need their
    // value before this constructor runs; a later change does not reach the bundle.
    tray.SlotSpacing = board.TileConstants.TileUnitSize;
    tray.ExtraSlotAnimation = Animation("ExtraSlot");
    tray.RedAlertAnimation = Animation("TrayRedAlert");
    TileTrayViewTemplate::Register(templates, BoardAssets::TrayViewTemplate, *Views, tray);
    // The tray gets the same name the view was just registered under, so the two must stay equal.
    board.Tray.TrayTemplate = BoardAssets::TrayViewTemplate;
}

// Defined here, where ViewBuilder and PowerUpAssets are complete types; the unique_ptr members
// need that to delete them.
LevelAssets::~LevelAssets() = default;

// Reads the text from "animators" and builds a new controller on each call, with no cache. When
// the text is missing it logs and returns a default-made controller, which spares callers a null
// check.
std::shared_ptr<const Engine::AnimatorController> LevelAssets::Animation(const std::string& name) const {
    std::optional<std::string> text = resources_.LoadText("animators", name);
    if (!text) {
        Engine::Log::Error("[ERR][CONTENT] Animation " + name + " is missing; it plays nothing");
        return std::make_shared<Engine::AnimatorController>();
    }
    return std::make_shared<Engine::AnimatorController>(Engine::AnimatorController::FromText(*text, name));
}

// Call this on a finished object, because MetaData is given its tables through the pointers set in
// the constructor. Init comes first, and the result is whatever LoadData reports; this method
// neither logs nor retries, so the caller has to check it.
bool LevelAssets::LoadDesignTables() {
    MetaData.Init();
    return MetaData.LoadData();
}

} // namespace QM::GamePlay
