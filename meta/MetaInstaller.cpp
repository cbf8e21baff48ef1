#include "meta/MetaInstaller.h"

#include "analytics/AnalyticsSystem.h"
#include "app/floaters/GenericFloaterSpawnData.h"
#include "app/floaters/GenericFloaterTemplate.h"
#include "app/root/GameRoot.h"
#include "app/sound/AudioPlayer.h"
#include "app/sound/BackgroundSoundSystem.h"
#include "app/sound/HapticsSystem.h"
#include "app/sound/SoundBanks.h"
#include "app/standins/FullScreenAds.h"
#include "app/standins/MicroBattlePassConfig.h"
#include "app/standins/RemoteConfig.h"
#include "app/standins/SocialRemoteReader.h"
#include "app/standins/StarChestModuleData.h"
#include "app/standins/StarChestSpawnData.h"
#include "app/standins/ZenRushConfig.h"
#include "app/widgets/ButtonClickAnimationConfig.h"
#include "app/widgets/ViewBuilder.h"
#include "core/events/GameEvent.h"
#include "core/helpers/GyroInput.h"
#include "core/inventory/Inventory.h"
#include "core/ui/UIConfig.h"
#include "core/variables/DBVariables.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "gameplay/levelend/AffirmationMessagesLists.h"
#include "gameplay/levelend/LevelCompleteState.h"
#include "gameplay/levelend/LevelEndTemplates.h"
#include "gameplay/levelend/LevelFailState.h"
#include "gameplay/standins/LiveOpsSystem.h"
#include "gameplay/standins/TilePackProgressData.h"
#include "gameplay/states/LevelCascadeInfo.h"
#include "gameplay/states/NormalGameState.h"
#include "gameplay/stars/LevelsPlayedData.h"
#include "gameplay/tiles/TileCollectionHub.h"
#include "meta/MetaAssets.h"
#include "meta/getmorelives/GetExtraLifeState.h"
#include "meta/getmorelives/GetMoreLivesTemplate.h"
#include "meta/lives/EnergyHelpers.h"
#include "meta/lives/EnergySystem.h"
#include "meta/mainmenu/BarItemData.h"
#include "meta/mainmenu/MainMenuSounds.h"
#include "meta/mainmenu/MainMenuState.h"
#include "meta/mainmenu/MainMenuTemplate.h"
#include "meta/standins/ChestSprites.h"
#include "meta/standins/JigsawFTUEData.h"
#include "meta/standins/StoreSubstate.h"
#include "meta/worldmap/WorldMapData.h"

namespace QM::Meta {
namespace {

using QM::Application::GameRoot;
using Keel::Events::GameEvent;
using Keel::Events::GameEventWithInt;
namespace V = Keel::Variables;

// A variable that any subsystem may have made first as a plain one (a setting read by many): the one there is,
// else a persisted one made here.
template <typename Base, typename Persisted>
Base& Shared(GameRoot& root, const std::string& name) {
    if (Base* existing = root.Find<Base>(name)) {
        return *existing;
    }
    return root.Assets().Create<Persisted>(name);
}

template <typename T>
T* Must(GameRoot& root, const std::string& name) {
    T* found = root.Find<T>(name);
    if (!found) {
        Engine::Log::Error("[ERR][BOOT] The main menu finds no asset \"" + name + "\"");
    }
    return found;
}

} // namespace

MetaInstaller::MetaInstaller() = default;
MetaInstaller::~MetaInstaller() = default;

void MetaInstaller::Create(GameRoot& root) {
    // Settings and shared counters that several subsystems read.
    Shared<V::Bool, V::DBBool>(root, "SettingsSoundEnabled");
    Shared<V::Bool, V::DBBool>(root, "SettingsMusicEnabled");
    Shared<V::Bool, V::DBBool>(root, "VibrationEnabled");
    root.Ensure<QM::Inventory::Coin>("Coins");
    root.Ensure<GameEvent>("UpdateCoinValue");
    root.Ensure<GameEvent>("StartCoinAnimation");
    root.Ensure<QM::UI::ButtonClickAnimationConfig>("ButtonClickAnimationConfig");
    root.Ensure<::UIConfig>("UIPanelConfig");

    // Sound banks.
    root.Ensure<QM::Sounds::UISounds>("UISounds");
    root.Ensure<QM::Sounds::LevelCompleteSounds>("LevelCompleteSounds");
    root.Ensure<QM::Sounds::LiveRefillSound>("LiveRefillSound");
    root.Ensure<MainMenuSounds>("MainMenuSounds");

    // Lives.
    root.Ensure<V::DBInt>("EnergyCount");
    root.Ensure<V::Int>("MaxEnergyCount");
    root.Ensure<V::DBInt>("EnergyRefillTime");
    root.Ensure<V::DBInt>("InfiniteEnergyEndTime");
    root.Ensure<V::Int>("NextRefillCounter");
    root.Ensure<V::Bool>("IsEnergyDeductedAtStart");
    root.Ensure<V::BoolWithEvent>("IsInfiniteLivesBonusActive");
    root.Ensure<V::Int>("EnergyRefillCoinCost");
    root.Ensure<V::DBBool>("CanShowFreeEnergyTutorial");
    root.Ensure<V::String>("RefillLivesPlacementKey");
    root.Ensure<V::String>("InfiniteLivesRemainingTime");
    root.Ensure<V::Bool>("SocialInfiteLiveActive");
    root.Ensure<LimitedEnergySO>("LimitedEnergySO");
    root.Ensure<InfiniteEnergySO>("InfiniteEnergySO");
    root.Ensure<LimitedEnergyHelper>("LimitedEnergyHelper");
    root.Ensure<InfiniteEnergyHelper>("InfiniteEnergyHelper");
    root.Ensure<EnergySystem>("EnergySystem");

    // The main menu.
    root.Ensure<MainMenuState>("MainMenuState");
    root.Ensure<BarItemData>("BarItemData");
    root.Ensure<V::Int>("DailyChallengeUnlockLevel");
    root.Ensure<V::Bool>("DailyChallengeHasStarted");
    root.Ensure<GameEvent>("HideBanner");
    root.Ensure<GameEvent>("TilePackUpdated");
    root.Ensure<Vector3Shared>("DeviceTilt");
    root.Ensure<CustomUtilities::Gyro::GyroInput>("GyroInput");
    root.Ensure<QM::Chest::GameEventWithStarChestSpawnData>("ShowStandaloneStarChest");
    root.Ensure<QM::Monetization::StoreSubstate>("StoreSubstate");
    root.Ensure<GetExtraLifeState>("GetExtraLifeState");

    // The level-end screens.
    root.Ensure<QM::GamePlay::LevelCompleteState>("LevelCompleteState");
    root.Ensure<QM::GamePlay::LevelFailState>("LevelFailState");
    root.Ensure<QM::GamePlay::AffirmationMessagesLists>("AffirmationMessagesLists");
    for (const char* name : {"MovePlantOnTrigger", "HideLevelEndGiftBox", "EnableLevelCompleteEaseIn",
                             "LevelCompleteStarRaised", "ExtraLifeButtonClosed", "ExtraLifeOnRV"}) {
        root.Ensure<GameEvent>(name);
    }
    root.Ensure<GameEventWithInt>("StarsCollected");
    root.Ensure<V::DBInt>("StarChestIndex");
    root.Ensure<V::DBInt>("StarChestStarsCount");
    root.Ensure<V::Int>("CreditStarsAmount");
    root.Ensure<V::Int>("ReviveRVUnlockLevel");
    root.Ensure<V::Float>("ShowExtraLifeAtPercentage");
    root.Ensure<V::String>("ReviveRVPlacementKey");
    root.Ensure<QM::Chest::ChestSprites>("ChestSprites");
    root.Ensure<JigsawFTUEData>("JigsawFTUEData");

    // What other subsystems' installers may also make: whoever comes first makes it.
    root.Ensure<V::Int>("StarsAttained");
    root.Ensure<V::Int>("TilesTotal");
    root.Ensure<V::Int>("TilesCollected");
    root.Ensure<V::DBInt>("CompletedCascadeIndex");
    root.Ensure<V::Int>("CurrentCascadeIndex");
    root.Ensure<QM::GamePlay::LevelCascadeInfo>("LevelCascadeInfo");
    root.Ensure<QM::GamePlay::LevelsPlayedData>("LevelsPlayedData");
    root.Ensure<V::DBString>("LevelStarData");
    root.Ensure<QM::LiveOps::LiveOpsSystem>("LiveOpsSystem");
    root.Ensure<WorldMapData>("WorldMapData");
    root.Ensure<TilePackProgressData>("TilePackProgressData");
    root.Ensure<GameEvent>("GotoGame");
    root.Ensure<GameEventWithInt>("ShowMoreLives");
    root.Ensure<GameEventWithInt>("ShowStarChest");
    root.Ensure<GameEventWithInt>("ShowJigsawGallery");

    // Templates; their references are filled in Wire, before any template is built.
    menu_ = std::make_unique<MetaAssets>();
    levelEnd_ = std::make_unique<QM::GamePlay::LevelEndAssets>();
    menu_->Views = std::make_unique<QM::UI::ViewBuilder>(
        root.Runtime(), root.Find<QM::UI::ButtonClickAnimationConfig>("ButtonClickAnimationConfig"));
    levelEnd_->Views = menu_->Views.get();
    MainMenuTemplate::Register(root.Templates(), *menu_);
    GetMoreLivesTemplate::Register(root.Templates(), *menu_);
    QM::GamePlay::LevelEndTemplates::Register(root.Templates(), *levelEnd_);
    QM::UI::GenericFloaterTemplate::Register(root.Templates(), *menu_->Views);

    // The music plays from the boot scene, which lives as long as the game.
    root.AddSceneStep(GameRoot::BootSceneName, [&root](Engine::Object& scene) {
        Engine::Object* music = scene.CreateChild("BackgroundMusic");
        auto* player = music->AddComponent<QM::Sounds::BackgroundSoundSystem>();
        player->MusicToggle = root.Find<V::Bool>("SettingsMusicEnabled");
        for (const char* ad : {"RewardedAd", "InterstitialAd", "PowerUpRewardedAd", "AppOpenAd"}) {
            Keel::Ads::FullScreenAd* object = root.Find<Keel::Ads::FullScreenAd>(ad);
            player->AdShowing.push_back([object] { return object && object->AdShowing(); });
        }
    });
}

void MetaInstaller::Wire(GameRoot& root) {
    root.Find<::UIConfig>("UIPanelConfig")->Screen = &root.Runtime();
    WireSound(root);
    WireLives(root);
    WireMenu(root);
    WireLevelEnd(root);
}

void MetaInstaller::WireSound(GameRoot& root) {
    Engine::Object* holder = root.Runtime().PersistentRoot()->CreateChild("AudioPlayerTemplate");
    root.OwnPersistentObject(holder);
    auto* player = holder->AddComponent<QM::Sounds::AudioPlayer>();
    player->SettingsSoundEnabled = root.Find<V::Bool>("SettingsSoundEnabled");
    player->TemplateRuntime = &root.Runtime();
    for (const char* bank : {"UISounds", "LevelCompleteSounds", "LiveRefillSound", "MainMenuSounds", "TileSounds",
                             "TileLayerSounds", "ShufflePowerUpSound", "ChestSounds", "GiftBoxSound",
                             "PiggyBankSound", "SpinWheelSounds", "TileUnlockSound"}) {
        if (auto* sounds = root.Find<QM::Sounds::SoundSystem>(bank); sounds && !sounds->audioPlayer) {
            sounds->audioPlayer = player;
        }
    }
    QM::Sounds::HapticsSystem::SetOutput(&root.Runtime().Haptics());
}

void MetaInstaller::WireLives(GameRoot& root) {
    auto& energy = *root.Find<EnergySystem>("EnergySystem");
    auto& limited = *root.Find<LimitedEnergyHelper>("LimitedEnergyHelper");
    auto& infinite = *root.Find<InfiniteEnergyHelper>("InfiniteEnergyHelper");
    auto& limitedSO = *root.Find<LimitedEnergySO>("LimitedEnergySO");
    auto& infiniteSO = *root.Find<InfiniteEnergySO>("InfiniteEnergySO");
    GameEvent* tick = Must<GameEvent>(root, "TimeMachineTick");

    limitedSO.MaxEnergyCount = root.Find<V::Int>("MaxEnergyCount");
    limitedSO.EnergyRefillCoinCost = root.Find<V::Int>("EnergyRefillCoinCost");
    limited.LimitedEnergySO = &limitedSO;
    limited.EnergySystem = &energy;
    limited.NextRefillCounter = root.Find<V::Int>("NextRefillCounter");
    limited.IsEnergyDeductedAtStart = root.Find<V::Bool>("IsEnergyDeductedAtStart");
    limited.TimeMachineTick = tick;
    infinite.InfiniteEnergySO = &infiniteSO;
    infinite.EnergySystem = &energy;
    infinite.TimeMachineTick = tick;
    energy.LimitedEnergyHelper = &limited;
    energy.InfiniteEnergyHelper = &infinite;
    energy.EnergyCount = root.Find<V::DBInt>("EnergyCount");
    energy.MaxEnergyCount = root.Find<V::Int>("MaxEnergyCount");
    energy.EnergyRefillTime = root.Find<V::DBInt>("EnergyRefillTime");
    energy.InfiniteEnergyEndTime = root.Find<V::DBInt>("InfiniteEnergyEndTime");
    energy.IsInfiniteLivesBonusActive = root.Find<V::BoolWithEvent>("IsInfiniteLivesBonusActive");
}

void MetaInstaller::WireMenu(GameRoot& root) {
    MetaAssets& a = *menu_;
    a.GameLevel = Must<V::Int>(root, "GameLevel");
    a.DailyChallengeUnlockLevel = root.Find<V::Int>("DailyChallengeUnlockLevel");
    a.EnergySystem = root.Find<EnergySystem>("EnergySystem");
    a.EnergyCount = root.Find<V::DBInt>("EnergyCount");
    a.EnergyRefillCost = root.Find<V::Int>("EnergyRefillCoinCost");
    a.CanShowFreeEnergyTutorial = root.Find<V::DBBool>("CanShowFreeEnergyTutorial");
    a.RefillLivesPlacement = root.Find<V::String>("RefillLivesPlacementKey");
    a.IsInfiniteLivesActive = root.Find<V::BoolWithEvent>("IsInfiniteLivesBonusActive");
    a.InfiniteLivesRemainingTime = root.Find<V::String>("InfiniteLivesRemainingTime");
    a.SocialInfiteLiveActive = root.Find<V::Bool>("SocialInfiteLiveActive");
    a.TimeMachineTick = Must<GameEvent>(root, "TimeMachineTick");
    a.ShowMoreLives = root.Find<GameEventWithInt>("ShowMoreLives");
    a.GetMoreLivesViewClose = Must<GameEventWithInt>(root, "GetMoreLivesViewClose");
    a.GotoGame = root.Find<GameEvent>("GotoGame");
    a.UpdateCoinValue = root.Find<GameEvent>("UpdateCoinValue");
    a.TilePackUpdatedEvent = root.Find<GameEvent>("TilePackUpdated");
    a.Coins = root.Find<QM::Inventory::Coin>("Coins");
    a.NormalGameState = root.Find<QM::GamePlay::NormalGameState>("NormalGameState");
    a.ShowGenericFloater = Must<QM::UI::GameEventWithGenericFloaterData>(root, "ShowGenericFloater");
    a.ButtonClickAnimationConfig = root.Find<QM::UI::ButtonClickAnimationConfig>("ButtonClickAnimationConfig");
    a.UISounds = root.Find<QM::Sounds::UISounds>("UISounds");
    a.LiveRefillSound = root.Find<QM::Sounds::LiveRefillSound>("LiveRefillSound");
    a.MainMenuSounds = root.Find<MainMenuSounds>("MainMenuSounds");
    a.BarItemData = root.Find<BarItemData>("BarItemData");
    if (a.BarItemData) {
        a.BarItemData->ResolveSprites(root.Runtime().Sprites());
    }
    a.TilePackProgressData = root.Find<TilePackProgressData>("TilePackProgressData");
    a.WorldMapData = root.Find<WorldMapData>("WorldMapData");
    a.LiveOpsSystem = root.Find<QM::LiveOps::LiveOpsSystem>("LiveOpsSystem");
    a.MicroBattlePassConfig = root.Find<QM::LiveOps::MicroBattlePassConfig>("MicroBattlePassConfig");
    a.ZenRushConfig = root.Find<QM::ZenRush::ZenRushConfig>("ZenRushConfig");
    a.RewardedAd = root.Find<Keel::Ads::RewardedAd>("RewardedAd");
    a.GetExtraLifeState = root.Find<GetExtraLifeState>("GetExtraLifeState");
    a.UIPanelConfig = root.Find<::UIConfig>("UIPanelConfig");

    if (auto* coins = a.Coins) {
        coins->UpdateCoinValue = a.UpdateCoinValue;
        coins->StartCoinAnimation = root.Find<GameEvent>("StartCoinAnimation");
        coins->Analytics = root.Service<QM::Analytics::AnalyticsSystem>();
    }
    if (auto* gyro = root.Find<CustomUtilities::Gyro::GyroInput>("GyroInput")) {
        gyro->Vector3Shared = root.Find<Vector3Shared>("DeviceTilt");
    }

    auto& menu = *root.Find<MainMenuState>("MainMenuState");
    menu.ShowQuitGameView = root.Find<GameEvent>("ShowQuitGameView");
    menu.HideBanner = root.Find<GameEvent>("HideBanner");
    menu.DailyChallengeHasStarted = root.Find<V::Bool>("DailyChallengeHasStarted");
    menu.GyroInput = root.Find<CustomUtilities::Gyro::GyroInput>("GyroInput");
    menu.Analytics = root.Service<QM::Analytics::AnalyticsSystem>();
    menu.HasMinAppVersion = root.Find<V::Bool>("HasMinAppVersion");
    menu.ShowUpdatePopup = root.Find<GameEvent>("ShowUpdatePopUp");
    menu.FirebaseRemoteData = root.Find<QM::Application::FirebaseRemoteData>("FirebaseRemoteData");
    menu.SocialRemoteReader = root.Find<QM::Monetization::SocialRemoteReader>("SocialRemoteReader");
    menu.TileCollectionHub = root.Find<QM::Tiles::TileCollectionHub>("TileCollectionHub");
    menu.ShowTilePackUnlockViewEvent = root.Find<GameEvent>("ShowTilePackUnlockView");
    menu.ShowTilePackChest = root.Find<QM::Chest::GameEventWithStarChestSpawnData>("ShowStandaloneStarChest");

    auto& lives = *a.GetExtraLifeState;
    lives.StoreSubstate = root.Find<QM::Monetization::StoreSubstate>("StoreSubstate");
    lives.EventWithCloseReason = a.GetMoreLivesViewClose;
    lives.Analytics = root.Service<QM::Analytics::AnalyticsSystem>();
}

void MetaInstaller::WireLevelEnd(GameRoot& root) {
    QM::GamePlay::LevelEndAssets& a = *levelEnd_;
    a.UIPanelConfig = root.Find<::UIConfig>("UIPanelConfig");
    a.GameLevel = Must<V::Int>(root, "GameLevel");
    a.StarsAttained = root.Find<V::Int>("StarsAttained");
    a.VibrationEnabled = root.Find<V::Bool>("VibrationEnabled");
    a.LevelCompleteSounds = root.Find<QM::Sounds::LevelCompleteSounds>("LevelCompleteSounds");
    a.UISounds = root.Find<QM::Sounds::UISounds>("UISounds");
    a.LiveOpsSystem = root.Find<QM::LiveOps::LiveOpsSystem>("LiveOpsSystem");
    a.MicroBattlePassConfig = root.Find<QM::LiveOps::MicroBattlePassConfig>("MicroBattlePassConfig");
    a.LevelCompleteState = root.Find<QM::GamePlay::LevelCompleteState>("LevelCompleteState");
    a.LevelFailState = root.Find<QM::GamePlay::LevelFailState>("LevelFailState");
    a.AffirmationMessagesLists = root.Find<QM::GamePlay::AffirmationMessagesLists>("AffirmationMessagesLists");
    a.MovePlantOnTrigger = root.Find<GameEvent>("MovePlantOnTrigger");
    a.HideLevelEndGiftBox = root.Find<GameEvent>("HideLevelEndGiftBox");
    a.EnableLevelCompleteEaseIn = root.Find<GameEvent>("EnableLevelCompleteEaseIn");
    a.LevelCompleteStarRaised = root.Find<GameEvent>("LevelCompleteStarRaised");
    a.ShowStarChest = root.Find<GameEventWithInt>("ShowStarChest");
    a.ShowJigsawGallery = root.Find<GameEventWithInt>("ShowJigsawGallery");
    a.StarsCollected = root.Find<GameEventWithInt>("StarsCollected");
    a.StarChestModuleData = root.Find<QM::Chest::StarChestModuleData>("StarChestModuleData");
    a.ChestSprites = root.Find<QM::Chest::ChestSprites>("ChestSprites");
    if (a.ChestSprites) {
        a.ChestSprites->CommonChestSprite = root.Runtime().Sprites().Intern("art/chest_wood");
    }
    a.LevelsPlayedData = root.Find<QM::GamePlay::LevelsPlayedData>("LevelsPlayedData");
    if (a.LevelsPlayedData && !a.LevelsPlayedData->LevelStarData) {
        a.LevelsPlayedData->LevelStarData = root.Find<V::DBString>("LevelStarData");
    }
    a.StarChestDataIndex = root.Find<V::DBInt>("StarChestIndex");
    a.StarChestStarsCount = root.Find<V::DBInt>("StarChestStarsCount");
    a.CreditStarsAmount = root.Find<V::Int>("CreditStarsAmount");
    a.JigsawFTUEData = root.Find<JigsawFTUEData>("JigsawFTUEData");
    a.TilesTotal = root.Find<V::Int>("TilesTotal");
    a.TilesCollected = root.Find<V::Int>("TilesCollected");
    a.LevelCascadeInfo = root.Find<QM::GamePlay::LevelCascadeInfo>("LevelCascadeInfo");
    a.CompletedCascadeIndex = root.Find<V::DBInt>("CompletedCascadeIndex");
    a.CurrentCascadeIndex = root.Find<V::Int>("CurrentCascadeIndex");
    a.ReviveRVUnlockLevel = root.Find<V::Int>("ReviveRVUnlockLevel");
    a.ShowExtraLifeAtPercentage = root.Find<V::Float>("ShowExtraLifeAtPercentage");
    a.RevivePlacementKey = root.Find<V::String>("ReviveRVPlacementKey");
    a.RewardedAd = root.Find<Keel::Ads::RewardedAd>("RewardedAd");
    a.NoAdsBoosterActive = root.Find<V::Bool>("NoAdsBoosterActive");
    a.ExtraLifeButtonClosed = root.Find<GameEvent>("ExtraLifeButtonClosed");
    a.ExtraLifeOnRV = root.Find<GameEvent>("ExtraLifeOnRV");
    a.Analytics = root.Service<QM::Analytics::AnalyticsSystem>();
    nlohmann::json thresholds = root.Assets().ReadContent("LevelFailMessage", true);
    V::ReadField(thresholds, "LittleProgressPercentage", a.LittleProgressPercentage, "LevelFailMessage");
    V::ReadField(thresholds, "ModerateProgressPercentage", a.ModerateProgressPercentage, "LevelFailMessage");

    auto& complete = *a.LevelCompleteState;
    complete.LiveOpsSystem = a.LiveOpsSystem;
    complete.EventWithCloseReason = Must<GameEventWithInt>(root, "LevelCompleteViewClose");
    complete.Analytics = a.Analytics;
    auto& fail = *a.LevelFailState;
    fail.LiveOpsSystem = a.LiveOpsSystem;
    fail.EventWithCloseReason = Must<GameEventWithInt>(root, "LevelFailViewClose");
    fail.Analytics = a.Analytics;
}

} // namespace QM::Meta
