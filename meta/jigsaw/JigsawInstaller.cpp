/*
 * Sets up the jigsaw feature in three steps that must run in order. Create makes the named assets
 * and registers the popup template, Wire looks the assets up by name and links them with raw
 * pointers, and Start loads the saved progress through those links. The popup's asset bundle is
 * made empty in Create, because the template needs its address, and is filled in Wire. Names tie
 * the steps together, so a renamed asset has to change in both Create and Wire.
 */
#include "meta/jigsaw/JigsawInstaller.h"

#include "analytics/AnalyticsSystem.h"
#include "core/events/GameEvent.h"
#include "core/install/InstallContext.h"
#include "core/variables/DBVariables.h"
#include "engine/Log.h"
#include "meta/jigsaw/JigsawProgressData.h"
#include "meta/jigsaw/JigsawPuzzleData.h"
#include "meta/jigsaw/JigsawCollection.h"
#include "meta/jigsaw/JigsawRules.h"
#include "meta/jigsaw/JigsawSounds.h"
#include "meta/jigsaw/JigsawTemplates.h"
#include "meta/jigsaw/JigsawTilePieceAnimation.h"
#include "contracts/DDNACoinBreakDownData.h"
#include "contracts/FullScreenAds.h"
#include "contracts/StoreSubstate.h"
#include "core/inventory/Inventory.h"
#include "core/ui/UIConfig.h"
#include "engine/Runtime.h"
#include "engine/render/SpriteRegistry.h"
#include "shell/sound/SoundBanks.h"
#include "shell/widgets/ButtonClickAnimationConfig.h"
#include "shell/widgets/ViewBuilder.h"

namespace QM::Meta {
namespace {

namespace V = Keel::Variables;

// Used for assets that Create does not make itself. A missing one is logged but does not stop the
// boot: the null is still returned and stored, so whoever uses the pointer has to cope with it.
template <typename T> T* Must(QM::Application::InstallContext& root, const std::string& name) {
    T* found = root.Find<T>(name);
    if (!found) {
        Engine::Log::Error("[ERR][BOOT] The jigsaw finds no asset \"" + name + "\"");
    }
    return found;
}

} // namespace

JigsawInstaller::JigsawInstaller() = default;
// Defined here and not in the header, because the header only forward-declares JigsawAssets and
// ViewBuilder, and a unique_ptr needs the complete type to delete its object.
JigsawInstaller::~JigsawInstaller() = default;

void JigsawInstaller::Create(QM::Application::InstallContext& root) {
    root.Assets().Create<JigsawPuzzleData>("JigsawPuzzleData");
    // Two lists of the same type, told apart by name alone: JigsawProgress holds the pieces placed
    // in the picture, JigsawRevealed those found but not yet placed.
    root.Assets().Create<JigsawProgress>("JigsawProgress");
    root.Assets().Create<JigsawProgress>("JigsawRevealed");
    root.Assets().Create<V::DBInt>("CurrentJigsaw");
    root.Assets().Create<V::DBBool>("PieceCollectFTUE");
    root.Assets().Create<V::DBBool>("LevelCompleteFTUE");
    root.Assets().Create<V::DBBool>("GalleryFTUE");
    root.Assets().Create<JigsawTutorialFlags>("JigsawFTUEData");
    root.Assets().Create<Keel::Events::GameEvent>("JigsawProgressUpdated");
    root.Assets().Create<Keel::Events::GameEventWithInt>("JigsawRevealedEvent");
    root.Assets().Create<JigsawProgressData>("JigsawProgressData");
    root.Assets().Create<V::Int>("StartingJigsawSpawnLevel");
    root.Assets().Create<V::DBInt>("JigsawSpawnedLevel");
    root.Assets().Create<JigsawSpawnRule>("JigsawSpawnData");
    root.Assets().Create<V::DBInt>("JigsawCollectionCount");
    root.Assets().Create<V::Bool>("JigsawDiscountActive");
    root.Assets().Create<V::Int>("JigsawDiscountValue");
    root.Assets().Create<JigsawCostData>("JigsawCostData");
    root.Assets().Create<JigsawSounds>("JigsawSounds");
    root.Assets().Create<JigsawTilePieceLook>("JigsawTileLook");
    root.Assets().Create<Keel::Events::GameEvent>("PlayJigsawCollectAnimation");
    root.Assets().Create<V::String>("JigsawPiecePlacementKey");
    root.Assets().Create<V::DBBool>("IsJigsawLocked");
    root.Assets().Create<V::Bool>("IsJigsawButtonLocked");
    root.Assets().Create<JigsawCollectionViewState>("JigsawCollectionViewState");
    // The bundle must exist before Register, which keeps a reference to it. Assigning a new object
    // to assets_ later would leave the template with a dangling reference, so Wire fills this one
    // in place.
    assets_ = std::make_unique<JigsawAssets>();
    JigsawCollectionTemplate::Register(root.Templates(), *assets_);
}

void JigsawInstaller::Wire(QM::Application::InstallContext& root) {
    // The results of Find for assets made in Create are dereferenced without a test, so the name
    // and type here must match those in Create exactly.
    auto& flags = *root.Find<JigsawTutorialFlags>("JigsawFTUEData");
    flags.PieceCollectFTUE = root.Find<V::DBBool>("PieceCollectFTUE");
    flags.LevelCompleteFTUE = root.Find<V::DBBool>("LevelCompleteFTUE");
    flags.GalleryFTUE = root.Find<V::DBBool>("GalleryFTUE");

    auto& progress = *root.Find<JigsawProgressData>("JigsawProgressData");
    progress.JigsawProgressList = root.Find<JigsawProgress>("JigsawProgress");
    progress.JigsawRevealed = root.Find<JigsawProgress>("JigsawRevealed");
    progress.PuzzleData = root.Find<JigsawPuzzleData>("JigsawPuzzleData");
    progress.CurrentJigsaw = root.Find<V::DBInt>("CurrentJigsaw");
    // The progress data and the view state further down work on the same flag objects, so a
    // tutorial finished in one place is finished for both.
    progress.FtueData = &flags;
    progress.ProgressUpdatedEvent = root.Find<Keel::Events::GameEvent>("JigsawProgressUpdated");
    progress.JigsawRevealedEvent = root.Find<Keel::Events::GameEventWithInt>("JigsawRevealedEvent");
    progress.Analytics = root.Service<QM::Analytics::AnalyticsSystem>();

    auto& spawn = *root.Find<JigsawSpawnRule>("JigsawSpawnData");
    spawn.StartingJigsawSpawnLevel = root.Find<V::Int>("StartingJigsawSpawnLevel");
    // The popup gets this same JigsawSpawnedLevel object below, so a level written by one side is
    // read by the other.
    spawn.RecentJigsawSpawnLevel = root.Find<V::DBInt>("JigsawSpawnedLevel");
    // A missing GameLevel leaves this null, and the popup's CurrentLevel with it, since that is
    // copied from here.
    spawn.CurrentLevel = Must<V::Int>(root, "GameLevel");
    spawn.PiecelCollectFTUE = flags.PieceCollectFTUE;
    spawn.Progress = &progress;

    auto& cost = *root.Find<JigsawCostData>("JigsawCostData");
    cost.JigsawCollectionCount = root.Find<V::DBInt>("JigsawCollectionCount");
    cost.JigsawDiscountActive = root.Find<V::Bool>("JigsawDiscountActive");
    cost.JigsawDiscountValue = root.Find<V::Int>("JigsawDiscountValue");

    auto& sounds = *root.Find<JigsawSounds>("JigsawSounds");
    // A player that is already set is kept. Otherwise the one of the UI sounds is borrowed, and
    // without UI sounds the pointer stays null.
    if (!sounds.audioPlayer) {
        if (auto* ui = root.Find<QM::Sounds::UISounds>("UISounds")) {
            sounds.audioPlayer = ui->audioPlayer;
        }
    }
    auto& look = *root.Find<JigsawTilePieceLook>("JigsawTileLook");
    look.Sounds = &sounds;
    // The sprites are interned once here and kept as ids. The names match the glow art and the
    // piece emoji of the popup template, so tile and popup look alike.
    look.GlowSpriteId = root.Runtime().Sprites().Intern("art/radial_glow");
    look.PieceSpriteId = root.Runtime().Sprites().Intern("emoji/1f9e9");

    auto& state = *root.Find<JigsawCollectionViewState>("JigsawCollectionViewState");
    // This event is not made in Create, nor are StoreSubstate, RewardedAd and the UI assets below.
    // They are looked up with plain Find, without the error line that Must would write.
    state.EventWithCloseReason = root.Find<Keel::Events::GameEventWithInt>("JigsawCollectionClose");
    state.Analytics = root.Service<QM::Analytics::AnalyticsSystem>();
    state.PieceCollectFTUE = flags.PieceCollectFTUE;
    state.StoreSubstate = root.Find<QM::Monetization::StoreSubstate>("StoreSubstate");

    JigsawAssets& a = *assets_;
    views_ = std::make_unique<QM::UI::ViewBuilder>(
        root.Runtime(), root.Find<QM::UI::ButtonClickAnimationConfig>("ButtonClickAnimationConfig"));
    // The bundle gets a bare pointer while views_ keeps ownership, so the installer has to outlive
    // every build of the popup.
    a.Views = views_.get();
    a.UIPanelConfig = root.Find<::UIConfig>("UIPanelConfig");
    a.UISounds = root.Find<QM::Sounds::UISounds>("UISounds");
    a.Sounds = &sounds;
    a.Progress = &progress;
    a.Cost = &cost;
    a.CollectionState = &state;
    a.PlayJigsawCollectAnimation = root.Find<Keel::Events::GameEvent>("PlayJigsawCollectAnimation");
    a.PiecePlacementKey = root.Find<V::String>("JigsawPiecePlacementKey");
    a.RewardedAd = root.Find<Keel::Ads::RewardedAd>("RewardedAd");
    a.Analytics = state.Analytics;
    // Taken from the cost data and not looked up again, so price and popup are certain to use one
    // counter. The discount pointers below follow the same rule.
    a.JigsawCount = cost.JigsawCollectionCount;
    a.Coins = Must<QM::Inventory::Coin>(root, "Coins");
    a.IsJigsawLocked = root.Find<V::DBBool>("IsJigsawLocked");
    a.JigsawSpawnedLevel = root.Find<V::DBInt>("JigsawSpawnedLevel");
    a.CurrentLevel = spawn.CurrentLevel;
    a.PieceCollectFTUE = flags.PieceCollectFTUE;
    a.IsJigsawButtonLocked = root.Find<V::Bool>("IsJigsawButtonLocked");
    a.CoinSink = root.Find<QM::Analytics::DDNACoinBreakDownData>("DDNACoinBreakDownData");
    a.DiscountActive = cost.JigsawDiscountActive;
    a.DiscountValue = cost.JigsawDiscountValue;
}

void JigsawInstaller::Start(QM::Application::InstallContext& root) {
    if (auto* progress = root.Find<JigsawProgressData>("JigsawProgressData")) {
        // Load deals starting pieces and repairs the saved lists, so it needs the pointers that
        // Wire has set.
        progress->Load();
    }
}

} // namespace QM::Meta
