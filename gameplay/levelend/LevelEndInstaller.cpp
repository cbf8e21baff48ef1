/*
 * Creates the assets behind the level-complete and level-fail screens, then connects them. Create
 * makes states, events, variables and records under string names and registers both screen
 * templates against a still unfilled LevelEndAssets; Wire looks assets up by name and fills that
 * struct. The template builders read the struct through a reference, so Create must run before
 * Wire, Wire before a template is built, and this object must outlive the templates' use.
 */
#include "gameplay/levelend/LevelEndInstaller.h"

#include "analytics/AnalyticsSystem.h"
#include "contracts/ChestSprites.h"
#include "contracts/FullScreenAds.h"
#include "contracts/JigsawFTUEData.h"
#include "contracts/LiveOpsSystem.h"
#include "contracts/MicroBattlePassConfig.h"
#include "contracts/StarChestModuleData.h"
#include "core/events/GameEvent.h"
#include "core/install/InstallContext.h"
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
#include "gameplay/tiles/TilePackProgressData.h"
#include "shell/sound/SoundBanks.h"
#include "shell/widgets/ButtonClickAnimationConfig.h"
#include "shell/widgets/ViewBuilder.h"

namespace QM::GamePlay {
namespace {

using Application::InstallContext;
using Keel::Events::GameEvent;
using Keel::Events::GameEventWithInt;
namespace V = Keel::Variables;

// Logs a missing asset and still returns null, so boot goes on and callers get a null pointer.
// Wire uses it for GameLevel and the two close events; its other lookups go through Find and log
// nothing here.
template <typename T> T* Must(InstallContext& root, const std::string& name) {
    T* found = root.Find<T>(name);
    if (!found) {
        Engine::Log::Error("[ERR][BOOT] The level-end screens find no asset \"" + name + "\"");
    }
    return found;
}

} // namespace

// Defined here, where LevelEndAssets and ViewBuilder are complete types: the header only declares
// them, and unique_ptr needs the full type to delete its object.
LevelEndInstaller::LevelEndInstaller() = default;
LevelEndInstaller::~LevelEndInstaller() = default;

void LevelEndInstaller::Create(InstallContext& root) {
    // The level-end screens.
    root.Assets().Create<QM::GamePlay::LevelCompleteState>("LevelCompleteState");
    root.Assets().Create<QM::GamePlay::LevelFailState>("LevelFailState");
    root.Assets().Create<QM::GamePlay::AffirmationMessagesLists>("AffirmationMessagesLists");
    // These events carry no value. Their names are the lookup keys in Wire, so a changed spelling
    // here must change there too.
    for (const char* name : {"MovePlantOnTrigger", "HideLevelEndGiftBox", "EnableLevelCompleteEaseIn",
                             "LevelCompleteStarRaised", "ExtraLifeButtonClosed", "ExtraLifeOnRV"}) {
        root.Assets().Create<GameEvent>(name);
    }
    root.Assets().Create<GameEventWithInt>("StarsCollected");
    root.Assets().Create<V::Int>("ReviveRVUnlockLevel");
    root.Assets().Create<V::Float>("ShowExtraLifeAtPercentage");
    root.Assets().Create<V::String>("ReviveRVPlacementKey");

    // The level's records the level-end screens read and write.
    root.Assets().Create<V::Int>("TilesTotal");
    root.Assets().Create<V::Int>("TilesCollected");
    root.Assets().Create<V::DBInt>("CompletedCascadeIndex");
    root.Assets().Create<V::Int>("CurrentCascadeIndex");
    root.Assets().Create<QM::GamePlay::LevelCascadeInfo>("LevelCascadeInfo");
    root.Assets().Create<QM::GamePlay::LevelsPlayedData>("LevelsPlayedData");
    root.Assets().Create<V::DBString>("LevelStarData");
    root.Assets().Create<GameEvent>("ShowLevelCompletePanel");
    root.Assets().Create<QM::Meta::WorldMapData>("WorldMapData");
    root.Assets().Create<QM::Meta::TilePackProgressData>("TilePackProgressData");

    // Templates; their references are filled in Wire, before any template is built.
    assets_ = std::make_unique<LevelEndAssets>();
    // The installer owns the builder; the assets hold a plain pointer to it, which the template
    // builders use to draw.
    views_ = std::make_unique<QM::UI::ViewBuilder>(
        root.Runtime(), root.Find<QM::UI::ButtonClickAnimationConfig>("ButtonClickAnimationConfig"));
    assets_->Views = views_.get();
    // Register keeps a reference to the struct, not a copy, so what Wire writes later is what the
    // builders see.
    LevelEndTemplates::Register(root.Templates(), *assets_);
}

void LevelEndInstaller::Wire(InstallContext& root) {
    // Create made the struct; calling Wire first would dereference null.
    LevelEndAssets& a = *assets_;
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
    // One event with two users: the star-chest panel raises it when a step fills, and the view
    // listens to it to hide the plant panel.
    a.ShowStarChest = root.Find<GameEventWithInt>("ShowStarChest");
    a.ShowJigsawGallery = root.Find<GameEventWithInt>("ShowJigsawGallery");
    a.StarsCollected = root.Find<GameEventWithInt>("StarsCollected");
    a.StarChestModuleData = root.Find<QM::Chest::StarChestModuleData>("StarChestModuleData");
    a.ChestSprites = root.Find<QM::Chest::ChestSprites>("ChestSprites");
    if (a.ChestSprites) {
        // Set before a star-chest panel can ask for the current chest sprite, since templates are
        // built after Wire.
        a.ChestSprites->CommonChestSprite = root.Runtime().Sprites().Intern("art/chest_wood");
    }
    a.LevelsPlayedData = root.Find<QM::GamePlay::LevelsPlayedData>("LevelsPlayedData");
    // Keeps a store that is already attached and otherwise supplies the one from Create.
    if (a.LevelsPlayedData && !a.LevelsPlayedData->LevelStarData) {
        a.LevelsPlayedData->LevelStarData = root.Find<V::DBString>("LevelStarData");
    }
    // The asset is named StarChestIndex, unlike the field it fills; ReviveRVPlacementKey below
    // differs from its field in the same way.
    a.StarChestDataIndex = root.Find<V::DBInt>("StarChestIndex");
    a.StarChestStarsCount = root.Find<V::DBInt>("StarChestStarsCount");
    a.CreditStarsAmount = root.Find<V::Int>("CreditStarsAmount");
    a.JigsawFTUEData = root.Find<QM::Meta::JigsawFTUEData>("JigsawFTUEData");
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
    // The two thresholds go straight into the struct, from which BuildLevelFail hands them to
    // LevelFailMessage.
    nlohmann::json thresholds = root.Assets().ReadContent("LevelFailMessage", true);
    V::ReadField(thresholds, "LittleProgressPercentage", a.LittleProgressPercentage, "LevelFailMessage");
    V::ReadField(thresholds, "ModerateProgressPercentage", a.ModerateProgressPercentage, "LevelFailMessage");

    // The states are assets, not parts of a template, so their references are set here instead of
    // in a builder. Create must have made both.
    auto& complete = *a.LevelCompleteState;
    complete.LiveOpsSystem = a.LiveOpsSystem;
    complete.ShowLevelCompletePanel = root.Find<GameEvent>("ShowLevelCompletePanel");
    // Each state gets its own close event, so closing one screen isn't reported as closing the
    // other.
    complete.EventWithCloseReason = Must<GameEventWithInt>(root, "LevelCompleteViewClose");
    complete.Analytics = a.Analytics;
    auto& fail = *a.LevelFailState;
    fail.LiveOpsSystem = a.LiveOpsSystem;
    fail.EventWithCloseReason = Must<GameEventWithInt>(root, "LevelFailViewClose");
    fail.Analytics = a.Analytics;
}

} // namespace QM::GamePlay
