/*
 * Fills the install context in two passes. Create registers the shared settings, configs, events
 * and sound banks under string names and builds the view builder for the floater template. Wire
 * then looks assets up by those names and joins them with raw pointers: banks to one template
 * player, haptics to the runtime, the coin purse to its events. Create has to come first, since
 * Wire finds only what is already registered.
 */
#include "shell/ShellInstaller.h"

#include "analytics/AnalyticsSystem.h"
#include "core/events/GameEvent.h"
#include "core/install/InstallContext.h"
#include "core/inventory/Inventory.h"
#include "core/ui/UIConfig.h"
#include "core/variables/DBVariables.h"
#include "engine/Runtime.h"
#include "shell/floaters/GenericFloaterTemplate.h"
#include "shell/sound/AudioPlayer.h"
#include "shell/sound/HapticsSystem.h"
#include "shell/sound/SoundBanks.h"
#include "shell/widgets/ButtonClickAnimationConfig.h"
#include "shell/widgets/ViewBuilder.h"

namespace QM::Application {

namespace V = Keel::Variables;
using Keel::Events::GameEvent;

// Defined here and not in the header, because views_ holds a type that is only forward-declared
// there and unique_ptr needs the full type to delete it.
ShellInstaller::ShellInstaller() = default;
ShellInstaller::~ShellInstaller() = default;

void ShellInstaller::Create(InstallContext& root) {
    // Settings the player changes and every feature reads; they survive a restart.
    root.Assets().Create<V::DBBool>("SettingsSoundEnabled");
    root.Assets().Create<V::DBBool>("SettingsMusicEnabled");
    root.Assets().Create<V::DBBool>("VibrationEnabled");
    root.Assets().Create<QM::Inventory::Coin>("Coins");
    root.Assets().Create<GameEvent>("UpdateCoinValue");
    root.Assets().Create<QM::UI::ButtonClickAnimationConfig>("ButtonClickAnimationConfig");
    root.Assets().Create<::UIConfig>("UIPanelConfig");

    root.Assets().Create<QM::Sounds::UISounds>("UISounds");
    root.Assets().Create<QM::Sounds::LevelCompleteSounds>("LevelCompleteSounds");
    root.Assets().Create<QM::Sounds::LiveRefillSound>("LiveRefillSound");

    // Has to follow the creation of ButtonClickAnimationConfig, which it looks up. The floater
    // template keeps a reference to this builder, so views_ must live as long as that template can
    // be instantiated.
    views_ = std::make_unique<QM::UI::ViewBuilder>(
        root.Runtime(), root.Find<QM::UI::ButtonClickAnimationConfig>("ButtonClickAnimationConfig"));
    QM::UI::GenericFloaterTemplate::Register(root.Templates(), *views_);
}

void ShellInstaller::Wire(InstallContext& root) {
    root.Find<::UIConfig>("UIPanelConfig")->Screen = &root.Runtime();

    // This player only serves as the template: it never enters the pool, but gives new players
    // their sound setting and runtime.
    Engine::Object* holder = root.Runtime().PersistentRoot()->CreateChild("AudioPlayerTemplate");
    root.OwnPersistentObject(holder);
    auto* player = holder->AddComponent<QM::Sounds::AudioPlayer>();
    player->SettingsSoundEnabled = root.Find<V::Bool>("SettingsSoundEnabled");
    player->TemplateRuntime = &root.Runtime();
    for (const char* bank : {"UISounds", "LevelCompleteSounds", "LiveRefillSound", "MainMenuSounds", "TileSounds",
                             "TileLayerSounds", "ShufflePowerUpSound", "ChestSounds", "GiftBoxSound", "PiggyBankSound",
                             "SpinWheelSounds", "TileUnlockSound", "StoreSounds"}) {
        // A name with no bank behind it is skipped, and a bank that already has a player keeps it.
        if (auto* sounds = root.Find<QM::Sounds::SoundSystem>(bank); sounds && !sounds->audioPlayer) {
            sounds->audioPlayer = player;
        }
    }
    QM::Sounds::HapticsSystem::SetOutput(&root.Runtime().Haptics());

    if (auto* coins = root.Find<QM::Inventory::Coin>("Coins")) {
        coins->UpdateCoinValue = root.Find<GameEvent>("UpdateCoinValue");
        coins->StartCoinAnimation = root.Find<GameEvent>("StartCoinAnimation");
        coins->Analytics = root.Service<QM::Analytics::AnalyticsSystem>();
    }
}

} // namespace QM::Application
