/*
 * Creates the assets for lives and the main menu, registers their templates and then connects
 * everything by name. It works in two passes: Create makes the objects, and Wire looks them up and
 * stores pointers between them, which lets assets refer to each other and to those of other
 * subsystems whatever their order of creation. The two passes share menu_, which the templates
 * receive empty and WireMenu fills. Wire therefore has to follow Create, and both have to come
 * before a template is built.
 */
#include "meta/MetaInstaller.h"

#include "analytics/AnalyticsSystem.h"
#include "contracts/ChestSprites.h"
#include "contracts/FullScreenAds.h"
#include "contracts/JigsawFTUEData.h"
#include "contracts/LiveOpsSystem.h"
#include "contracts/MicroBattlePassConfig.h"
#include "contracts/SocialRemoteReader.h"
#include "contracts/StarChestModuleData.h"
#include "contracts/StoreSubstate.h"
#include "contracts/ZenRushConfig.h"
#include "core/events/GameEvent.h"
#include "core/helpers/GyroInput.h"
#include "core/install/InstallContext.h"
#include "core/inventory/Inventory.h"
#include "core/ui/UIConfig.h"
#include "core/variables/DBVariables.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "gameplay/design/WorldMapData.h"
#include "gameplay/levelend/AffirmationMessagesLists.h"
#include "gameplay/levelend/LevelCompleteState.h"
#include "gameplay/levelend/LevelEndTemplates.h"
#include "gameplay/levelend/LevelFailState.h"
#include "gameplay/stars/LevelsPlayedData.h"
#include "gameplay/states/LevelCascadeInfo.h"
#include "gameplay/states/NormalGameState.h"
#include "gameplay/tiles/TileCollectionHub.h"
#include "gameplay/tiles/TilePackProgressData.h"
#include "meta/MetaAssets.h"
#include "meta/getmorelives/GetExtraLifeState.h"
#include "meta/getmorelives/GetMoreLivesTemplate.h"
#include "meta/lives/EnergyHelpers.h"
#include "meta/lives/EnergySystem.h"
#include "meta/mainmenu/BarItemData.h"
#include "meta/mainmenu/MainMenuSounds.h"
#include "meta/mainmenu/MainMenuState.h"
#include "meta/mainmenu/MainMenuTemplate.h"
#include "meta/starchest/StarChestSpawnData.h"
#include "shell/config/RemoteConfig.h"
#include "shell/floaters/GenericFloaterSpawnData.h"
#include "shell/floaters/GenericFloaterTemplate.h"
#include "shell/sound/AudioPlayer.h"
#include "shell/sound/BackgroundSoundSystem.h"
#include "shell/sound/HapticsSystem.h"
#include "shell/sound/SoundBanks.h"
#include "shell/widgets/ButtonClickAnimationConfig.h"
#include "shell/widgets/ViewBuilder.h"

namespace QM::Meta {
namespace {

using Keel::Events::GameEvent;
using Keel::Events::GameEventWithInt;
using QM::Application::InstallContext;
namespace V = Keel::Variables;

// Looks an asset up like Find but logs its name when it is absent. It still returns null then, so
// start-up goes on and the caller gets no guarantee of a usable pointer.
template <typename T> T* Must(InstallContext& root, const std::string& name) {
    T* found = root.Find<T>(name);
    if (!found) {
        Engine::Log::Error("[ERR][BOOT] The main menu finds no asset \"" + name + "\"");
    }
    return found;
}

} // namespace

// Defined here rather than in the header because menu_ is a unique_ptr, and MetaAssets with its
// ViewBuilder is a complete type in this file.
MetaInstaller::MetaInstaller() = default;
MetaInstaller::~MetaInstaller() = default;

void MetaInstaller::Create(InstallContext& root) {
    // The name strings are the keys that the wiring below searches by. A name changed on one side
    // only makes Find return null there.
    root.Assets().Create<MainMenuSounds>("MainMenuSounds");

    // Lives.
    root.Assets().Create<V::DBInt>("EnergyCount");
    root.Assets().Create<V::Int>("MaxEnergyCount");
    root.Assets().Create<V::DBInt>("EnergyRefillTime");
    root.Assets().Create<V::DBInt>("InfiniteEnergyEndTime");
    root.Assets().Create<V::Int>("NextRefillCounter");
    root.Assets().Create<V::Bool>("IsEnergyDeductedAtStart");
    root.Assets().Create<V::BoolWithEvent>("IsInfiniteLivesBonusActive");
    root.Assets().Create<V::Int>("EnergyRefillCoinCost");
    root.Assets().Create<V::DBBool>("CanShowFreeEnergyTutorial");
    root.Assets().Create<V::String>("RefillLivesPlacementKey");
    root.Assets().Create<V::String>("InfiniteLivesRemainingTime");
    root.Assets().Create<V::Bool>("SocialInfiteLiveActive");
    root.Assets().Create<LimitedEnergySO>("LimitedEnergySO");
    root.Assets().Create<InfiniteEnergySO>("InfiniteEnergySO");
    root.Assets().Create<LimitedEnergyHelper>("LimitedEnergyHelper");
    root.Assets().Create<InfiniteEnergyHelper>("InfiniteEnergyHelper");
    root.Assets().Create<EnergySystem>("EnergySystem");

    // The main menu.
    root.Assets().Create<MainMenuState>("MainMenuState");
    root.Assets().Create<BarItemData>("BarItemData");
    root.Assets().Create<V::Int>("DailyChallengeUnlockLevel");
    root.Assets().Create<V::Bool>("DailyChallengeHasStarted");
    root.Assets().Create<GameEvent>("HideBanner");
    root.Assets().Create<GameEvent>("TilePackUpdated");
    root.Assets().Create<Vector3Shared>("DeviceTilt");
    root.Assets().Create<CustomUtilities::Gyro::GyroInput>("GyroInput");
    // The shop's modal step; this closed shop stands in only when the shop is not in the game.
    if (!root.Has("StoreSubstate")) {
        root.Assets().Create<QM::Monetization::StoreSubstate>("StoreSubstate");
    }
    root.Assets().Create<GetExtraLifeState>("GetExtraLifeState");

    // Templates; their references are filled in Wire, before any template is built.
    menu_ = std::make_unique<MetaAssets>();
    // The animation config is looked up now, not in Wire, so it has to exist already; otherwise
    // the builder is given null.
    menu_->Views = std::make_unique<QM::UI::ViewBuilder>(
        root.Runtime(), root.Find<QM::UI::ButtonClickAnimationConfig>("ButtonClickAnimationConfig"));
    // Both templates are given this one object. WireMenu must fill it in place, since putting a
    // new object in menu_ would cut the templates off from the wired pointers.
    MainMenuTemplate::Register(root.Templates(), *menu_);
    GetMoreLivesTemplate::Register(root.Templates(), *menu_);

    // The music plays from the boot scene, which lives as long as the game.
    root.AddSceneStep(InstallContext::BootSceneName, [&root](Engine::Object& scene) {
        Engine::Object* music = scene.CreateChild("BackgroundMusic");
        auto* player = music->AddComponent<QM::Sounds::BackgroundSoundSystem>();
        player->MusicToggle = root.Find<V::Bool>("SettingsMusicEnabled");
        for (const char* ad : {"RewardedAd", "InterstitialAd", "PowerUpRewardedAd", "AppOpenAd"}) {
            Keel::Ads::FullScreenAd* object = root.Find<Keel::Ads::FullScreenAd>(ad);
            // The pointer is captured by value, so each check keeps its own ad after the loop
            // variable is gone. An ad that is not found gives a check that answers false.
            player->AdShowing.push_back([object] { return object && object->AdShowing(); });
        }
    });
}

// Neither half reads a pointer set by the other; what both need is that Create has already run.
void MetaInstaller::Wire(InstallContext& root) {
    WireLives(root);
    WireMenu(root);
}

void MetaInstaller::WireLives(InstallContext& root) {
    // These five are dereferenced without a null test because Create makes them under the same
    // names and types. Removing or renaming one there would break this at start-up.
    auto& energy = *root.Find<EnergySystem>("EnergySystem");
    auto& limited = *root.Find<LimitedEnergyHelper>("LimitedEnergyHelper");
    auto& infinite = *root.Find<InfiniteEnergyHelper>("InfiniteEnergyHelper");
    auto& limitedSO = *root.Find<LimitedEnergySO>("LimitedEnergySO");
    auto& infiniteSO = *root.Find<InfiniteEnergySO>("InfiniteEnergySO");
    // Comes from outside this installer, hence the logged lookup; the limited and the infinite
    // helper both get the same event.
    GameEvent* tick = Must<GameEvent>(root, "TimeMachineTick");

    // The limit is one shared variable: EnergySystem receives the same MaxEnergyCount below, so a
    // change to its value reaches both.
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
    // The system and its helpers point at each other, which works only because all of them exist
    // before the first pointer is set.
    energy.LimitedEnergyHelper = &limited;
    energy.InfiniteEnergyHelper = &infinite;
    energy.EnergyCount = root.Find<V::DBInt>("EnergyCount");
    energy.MaxEnergyCount = root.Find<V::Int>("MaxEnergyCount");
    energy.EnergyRefillTime = root.Find<V::DBInt>("EnergyRefillTime");
    energy.InfiniteEnergyEndTime = root.Find<V::DBInt>("InfiniteEnergyEndTime");
    energy.IsInfiniteLivesBonusActive = root.Find<V::BoolWithEvent>("IsInfiniteLivesBonusActive");
}

void MetaInstaller::WireMenu(InstallContext& root) {
    // A reference to the object the templates already hold, so each assignment below reaches them.
    MetaAssets& a = *menu_;
    // Must marks the assets whose absence is worth an error in the log. Those fetched with Find
    // may be missing silently, for instance when their subsystem is not installed, and then stay
    // null.
    a.GameLevel = Must<V::Int>(root, "GameLevel");
    a.DailyChallengeUnlockLevel = root.Find<V::Int>("DailyChallengeUnlockLevel");
    a.EnergySystem = root.Find<EnergySystem>("EnergySystem");
    a.EnergyCount = root.Find<V::DBInt>("EnergyCount");
    // The field and asset names differ here, and also for the placement, the infinite-lives flag
    // and the tile pack event, so search by the string when tracing one.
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
    // The sprites come from the runtime, so they are resolved here, once the bar data has been
    // found.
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

    // The tilt vector is shared: GyroInput gets it here, and the menu state is given the same
    // GyroInput below.
    if (auto* gyro = root.Find<CustomUtilities::Gyro::GyroInput>("GyroInput")) {
        gyro->Vector3Shared = root.Find<Vector3Shared>("DeviceTilt");
    }

    // Dereferenced directly, as Create makes the MainMenuState; the references stored in it may
    // still be null.
    auto& menu = *root.Find<MainMenuState>("MainMenuState");
    menu.ShowQuitGameView = root.Find<GameEvent>("ShowQuitGameView");
    menu.HideBanner = root.Find<GameEvent>("HideBanner");
    menu.DailyChallengeHasStarted = root.Find<V::Bool>("DailyChallengeHasStarted");
    menu.GyroInput = root.Find<CustomUtilities::Gyro::GyroInput>("GyroInput");
    // Services are looked up by type alone, without an asset name.
    menu.Analytics = root.Service<QM::Analytics::AnalyticsSystem>();
    menu.HasMinAppVersion = root.Find<V::Bool>("HasMinAppVersion");
    menu.ShowUpdatePopup = root.Find<GameEvent>("ShowUpdatePopUp");
    menu.FirebaseRemoteData = root.Find<QM::Application::FirebaseRemoteData>("FirebaseRemoteData");
    menu.SocialRemoteReader = root.Find<QM::Monetization::SocialRemoteReader>("SocialRemoteReader");
    menu.TileCollectionHub = root.Find<QM::Tiles::TileCollectionHub>("TileCollectionHub");
    menu.ShowTilePackUnlockViewEvent = root.Find<GameEvent>("ShowTilePackUnlockView");
    // The asset name says standalone star chest while the field speaks of a tile pack chest; the
    // two are joined only here.
    menu.ShowTilePackChest = root.Find<QM::Chest::GameEventWithStarChestSpawnData>("ShowStandaloneStarChest");

    // Uses two fields filled above, GetExtraLifeState and GetMoreLivesViewClose, so this block has
    // to stay after those assignments.
    auto& lives = *a.GetExtraLifeState;
    lives.StoreSubstate = root.Find<QM::Monetization::StoreSubstate>("StoreSubstate");
    lives.EventWithCloseReason = a.GetMoreLivesViewClose;
    lives.Analytics = root.Service<QM::Analytics::AnalyticsSystem>();
}

} // namespace QM::Meta
