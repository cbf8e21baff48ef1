/*
 * Creates the star chest's assets, links them to each other and to assets made elsewhere, and
 * registers the reveal template. Create makes the named assets and registers the template with a
 * still-empty ChestAssets; Wire looks the assets up by name and fills that struct; Start builds
 * the track. The phases depend on this order, since Wire dereferences what Create made without a
 * null check. The names are plain strings, so a name changed in one phase has to be changed in the
 * others too.
 */
#include "meta/starchest/ChestInstaller.h"

#include "analytics/AnalyticsSystem.h"
#include "core/install/InstallContext.h"
#include "shell/sound/SoundBanks.h"
#include "meta/starchest/StarChestSpawnData.h"
#include "shell/widgets/ButtonClickAnimationConfig.h"
#include "shell/widgets/ViewBuilder.h"
#include "contracts/TimeBasedBonus.h"
#include "core/inventory/Inventory.h"
#include "core/ui/UIConfig.h"
#include "core/variables/DBVariables.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/scene/Resources.h"
#include "engine/tween/AnimatorController.h"
#include "gameplay/tiles/TileCollectionHub.h"
#include "meta/starchest/ChestAssets.h"
#include "meta/starchest/ChestSpriteSet.h"
#include "meta/starchest/StarChest.h"
#include "meta/starchest/StarChestStandaloneData.h"
#include "meta/starchest/StarChestTemplate.h"
#include "meta/starchest/StarChestTrack.h"

namespace QM::Chest {
namespace {

using QM::Application::InstallContext;
namespace V = Keel::Variables;

// Looks up an asset the chest expects from elsewhere. A missing one is logged and comes back as
// null, so start-up goes on and the users of the pointer have to cope with null.
template <typename T>
T* Must(InstallContext& root, const std::string& name) {
    T* found = root.Find<T>(name);
    if (!found) {
        Engine::Log::Error("[ERR][BOOT] The star chest finds no asset \"" + name + "\"");
    }
    return found;
}

// One row holds the asset names of a timed bonus and the three variables it runs on. Create and
// Wire both loop over the rows, so a new row is created and linked without further code there,
// though ChestAssets still needs its own fields.
struct Booster {
    const char* name;
    const char* duration;
    const char* endTime;
    const char* active;
};

// The infinite-lives booster runs on the lives' own end time and flag, so a chest's hours are the lives' hours.
constexpr Booster Boosters[] = {
    {"InfiniteLivesBooster", "InfiniteLivesDuration", "InfiniteEnergyEndTime", "IsInfiniteLivesBonusActive"},
    {"PiggyBooster", "PiggyBoosterDuration", "PiggyBoosterEndTime", "PiggyBoosterActive"},
    {"DoubleTilesTimedBonus", "DoubleTilesDuration", "DoubleTilesEndTime", "DoubleTilesBoosterActive"},
};

} // namespace

ChestInstaller::ChestInstaller() = default;
// Defined here, where ChestAssets and ViewBuilder are complete types, because a unique_ptr needs
// the full type to delete its object.
ChestInstaller::~ChestInstaller() = default;

void ChestInstaller::Create(InstallContext& root) {
    root.Assets().Create<V::DBInt>("StarChestIndex");
    root.Assets().Create<V::DBInt>("StarChestStarsCount");
    // The stars beyond a filled step wait here for the next level-complete screen; saved, so a restart between
    // the chest and that screen keeps them.
    root.Assets().Create<V::DBInt>("CreditStarsAmount");
    root.Assets().Create<StarChestTrack>("StarChestModuleData");
    root.Assets().Create<ChestSpriteSet>("ChestSprites");
    root.Assets().Create<StarChestRewardIcons>("StarChestRewardIcons");
    root.Assets().Create<StarChestStandaloneData>("StarChestStandaloneData");
    root.Assets().Create<StarChestSpawnData>("StarChestSpawnData");
    root.Assets().Create<QM::Sounds::ChestSounds>("ChestSounds");
    // The duration is created for each row, while the other three names are created only if
    // absent. If the lives have already made their end time and flag, the first row adds just the
    // duration and, if needed, the bonus; a row with nothing present adds four assets. Whoever
    // shares these names must therefore create them before this loop runs.
    for (const Booster& b : Boosters) {
        root.Assets().Create<V::Int>(b.duration);
        // The lives booster's end time belongs to the lives; the others are the chest's own.
        if (!root.Has(b.endTime)) {
            root.Assets().Create<V::DBInt>(b.endTime);
        }
        if (!root.Has(b.active)) {
            root.Assets().Create<V::DBBool>(b.active);
        }
        // The shop's boosters take this place in the game; the chest makes its own only when it runs alone.
        if (!root.Has(b.name)) {
            root.Assets().Create<QM::Monetization::TimeBasedBonus>(b.name);
        }
    }
    root.Assets().Create<V::Int>("PiggyBoosterPercentage");
    root.Assets().Create<StarChestState>("StarChestState");

    // Allocated before registration, which takes a reference to it. Wire fills this same object in
    // place; replacing it there would leave the registered reference pointing at a deleted struct.
    assets_ = std::make_unique<ChestAssets>();
    StarChestTemplate::Register(root.Templates(), *assets_);
}

void ChestInstaller::Wire(InstallContext& root) {
    auto& track = *root.Find<StarChestTrack>("StarChestModuleData");
    // The track gets its variables first, because the sprite set below copies the index pointer
    // from it.
    track.TotalStarsCount = root.Find<V::DBInt>("StarChestStarsCount");
    track.StarChestIndex = root.Find<V::DBInt>("StarChestIndex");
    auto& sprites = *root.Find<ChestSpriteSet>("ChestSprites");
    sprites.ChestData = &track;
    sprites.CurrentChestIndex = track.StarChestIndex;
    sprites.ResolveSprites(root.Runtime().Sprites());
    auto& icons = *root.Find<StarChestRewardIcons>("StarChestRewardIcons");
    icons.ResolveSprites(root.Runtime().Sprites());
    auto& spawn = *root.Find<StarChestSpawnData>("StarChestSpawnData");
    spawn.ResolveSprites(root.Runtime().Sprites());

    for (const Booster& b : Boosters) {
        // The links are set even on a bonus that was created elsewhere, so it ends up on the
        // variables named in its row.
        auto* bonus = root.Find<QM::Monetization::TimeBasedBonus>(b.name);
        bonus->BonusDuration = root.Find<V::Int>(b.duration);
        bonus->EndTime = root.Find<V::DBInt>(b.endTime);
        bonus->IsActive = root.Find<V::Bool>(b.active);
        bonus->Clock = &root.Runtime().Clock();
    }

    auto& state = *root.Find<StarChestState>("StarChestState");
    state.EventWithCloseReason = root.Find<Keel::Events::GameEventWithInt>("StarChestViewClose");
    state.Analytics = root.Service<QM::Analytics::AnalyticsSystem>();

    ChestAssets& a = *assets_;
    // Kept in a member because ChestAssets stores only the raw pointer.
    views_ = std::make_unique<QM::UI::ViewBuilder>(
        root.Runtime(), root.Find<QM::UI::ButtonClickAnimationConfig>("ButtonClickAnimationConfig"));
    a.Views = views_.get();
    a.UIPanelConfig = root.Find<::UIConfig>("UIPanelConfig");
    a.UISounds = root.Find<QM::Sounds::UISounds>("UISounds");
    a.ChestSounds = root.Find<QM::Sounds::ChestSounds>("ChestSounds");
    if (auto text = root.Resources().LoadText("animators", "StarChest")) {
        a.ChestAnimation =
            std::make_shared<Engine::AnimatorController>(Engine::AnimatorController::FromText(*text, "StarChest"));
    } else {
        // An empty controller takes the place of the missing one, so the template still receives
        // an object and the chest simply stays still.
        Engine::Log::Error("[ERR][CONTENT] Animation StarChest is missing; the chest does not move");
        a.ChestAnimation = std::make_shared<Engine::AnimatorController>();
    }
    a.StarChestModuleData = &track;
    a.ChestSprites = &sprites;
    a.RewardIcons = &icons;
    a.StandaloneData = root.Find<StarChestStandaloneData>("StarChestStandaloneData");
    a.SpawnData = &spawn;
    a.StarChestState = &state;
    a.Analytics = state.Analytics;
    // The coins and power-ups go through Must, so a missing one shows up in the log at boot; the
    // plain Find calls around them leave null without a message.
    a.Coins = Must<QM::Inventory::Coin>(root, "Coins");
    a.StarChestDataIndex = track.StarChestIndex ? root.Find<V::DBInt>("StarChestIndex") : nullptr;
    a.Magnets = Must<QM::Inventory::DBPowerUp>(root, "MagnetPowerUp");
    a.Shuffles = Must<QM::Inventory::DBPowerUp>(root, "ShufflePowerUp");
    a.Undos = Must<QM::Inventory::DBPowerUp>(root, "UndoPowerUp");
    // These are the bonuses linked in the loop above, and the durations below are the variables
    // they already hold.
    a.InfiniteLivesBooster = root.Find<QM::Monetization::TimeBasedBonus>("InfiniteLivesBooster");
    a.PiggyBooster = root.Find<QM::Monetization::TimeBasedBonus>("PiggyBooster");
    a.DoubleTilesBooster = root.Find<QM::Monetization::TimeBasedBonus>("DoubleTilesTimedBonus");
    a.InfiniteLivesDuration = root.Find<V::Int>("InfiniteLivesDuration");
    a.PiggyBoosterDuration = root.Find<V::Int>("PiggyBoosterDuration");
    a.PiggyBoosterPercentage = root.Find<V::Int>("PiggyBoosterPercentage");
    a.DoubleTilesDuration = root.Find<V::Int>("DoubleTilesDuration");
    a.VibrationEnabled = root.Find<V::Bool>("VibrationEnabled");
    a.TileCollectionHub = root.Find<QM::Tiles::TileCollectionHub>("TileCollectionHub");
}

void ChestInstaller::Start(InstallContext& root) {
    // The boot state builds the track again once the server copy may have replaced the star total.
    if (auto* track = root.Find<StarChestTrack>("StarChestModuleData")) {
        // Belongs after Wire, which is where the track receives its star total and chest index.
        track->Init();
    }
}

} // namespace QM::Chest
