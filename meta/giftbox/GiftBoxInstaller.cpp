/*
 * Creates the assets the gift-box popup uses and fills the table of pointers its template is built
 * from. Create makes the assets and registers the template with a reference to a still empty
 * GiftBoxAssets; Wire then fills that same object with what the install context can find. Wire
 * relies on Create having run, and no popup may be built before Wire has ended. The template keeps
 * only the reference, so this installer has to live as long as popups can be built.
 */
#include "meta/giftbox/GiftBoxInstaller.h"

#include "analytics/AnalyticsSystem.h"
#include "contracts/FullScreenAds.h"
#include "core/events/GameEvent.h"
#include "core/install/InstallContext.h"
#include "core/inventory/Inventory.h"
#include "core/ui/UIConfig.h"
#include "core/variables/DBVariables.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/scene/Resources.h"
#include "engine/tween/AnimatorController.h"
#include "meta/giftbox/GiftBox.h"
#include "meta/giftbox/GiftBoxRewards.h"
#include "meta/giftbox/GiftBoxTemplate.h"
#include "meta/jigsaw/JigsawProgressData.h"
#include "shell/sound/SoundBanks.h"
#include "shell/widgets/ButtonClickAnimationConfig.h"
#include "shell/widgets/ViewBuilder.h"

namespace QM::Meta {
namespace {

namespace V = Keel::Variables;

// A missing asset is logged by name but does not stop the install: the caller still gets null and
// stores it.
template <typename T> T* Must(QM::Application::InstallContext& root, const std::string& name) {
    T* found = root.Find<T>(name);
    if (!found) {
        Engine::Log::Error("[ERR][BOOT] The gift boxes find no asset \"" + name + "\"");
    }
    return found;
}

} // namespace

// Defined here because the header only forward-declares GiftBoxAssets and ViewBuilder, and
// unique_ptr needs the complete types to destroy them.
GiftBoxInstaller::GiftBoxInstaller() = default;
GiftBoxInstaller::~GiftBoxInstaller() = default;

void GiftBoxInstaller::Create(QM::Application::InstallContext& root) {
    root.Assets().Create<GiftBoxSO>("GiftBoxFremiumReward");
    root.Assets().Create<GiftBoxSO>("GiftBoxPremiumReward");
    root.Assets().Create<QM::Sounds::GiftBoxSound>("GiftBoxSound");
    root.Assets().Create<V::String>("GiftBoxPlacementKey");
    root.Assets().Create<Keel::Events::GameEventWithInt>("CheckPointsCompleted");
    root.Assets().Create<GiftBoxState>("GiftBoxState");
    // Must exist before Register, which captures a reference to it. Wire has to fill this object
    // in place, since replacing it would leave the template with a dangling reference.
    assets_ = std::make_unique<GiftBoxAssets>();
    GiftBoxTemplate::Register(root.Templates(), *assets_);
}

void GiftBoxInstaller::Wire(QM::Application::InstallContext& root) {
    auto* analytics = root.Service<QM::Analytics::AnalyticsSystem>();
    // Dereferenced without a test, so the state made in Create has to be found under the same
    // name.
    auto& state = *root.Find<GiftBoxState>("GiftBoxState");
    state.EventWithCloseReason = root.Find<Keel::Events::GameEventWithInt>("GiftBoxViewClose");
    state.Analytics = analytics;

    GiftBoxAssets& a = *assets_;
    views_ = std::make_unique<QM::UI::ViewBuilder>(
        root.Runtime(), root.Find<QM::UI::ButtonClickAnimationConfig>("ButtonClickAnimationConfig"));
    a.Views = views_.get();
    a.UIPanelConfig = root.Find<::UIConfig>("UIPanelConfig");
    a.UISounds = root.Find<QM::Sounds::UISounds>("UISounds");
    a.GiftBoxSound = root.Find<QM::Sounds::GiftBoxSound>("GiftBoxSound");
    if (auto text = root.Resources().LoadText("animators", "GiftBox")) {
        a.BoxAnimation =
            std::make_shared<Engine::AnimatorController>(Engine::AnimatorController::FromText(*text, "GiftBox"));
    } else {
        Engine::Log::Error("[ERR][CONTENT] Animation GiftBox is missing; the boxes do not move");
        // An empty controller keeps BoxAnimation non-null, so the popup can still be built when
        // the animation text is missing.
        a.BoxAnimation = std::make_shared<Engine::AnimatorController>();
    }
    a.FremiumReward = root.Find<GiftBoxSO>("GiftBoxFremiumReward");
    a.PremiumReward = root.Find<GiftBoxSO>("GiftBoxPremiumReward");
    // Analytics may be null here; RollBox tests it before each log.
    a.FremiumReward->Analytics = analytics;
    a.PremiumReward->Analytics = analytics;
    a.IsPremiumUser = root.Find<V::Bool>("PremiumUser");
    a.VibrationEnabled = root.Find<V::Bool>("VibrationEnabled");
    a.CoinSpawnPosition = root.Find<Vector3Shared>("CoinSpawnPosition");
    a.Coins = Must<QM::Inventory::Coin>(root, "Coins");
    a.Magnets = Must<QM::Inventory::DBPowerUp>(root, "MagnetPowerUp");
    a.Shuffles = Must<QM::Inventory::DBPowerUp>(root, "ShufflePowerUp");
    a.Undos = Must<QM::Inventory::DBPowerUp>(root, "UndoPowerUp");
    a.JigsawProgress = root.Find<JigsawProgressData>("JigsawProgressData");
    a.RewardedAd = root.Find<Keel::Ads::RewardedAd>("RewardedAd");
    a.PlacementKey = root.Find<V::String>("GiftBoxPlacementKey");
    a.State = &state;
    a.GameLevel = Must<V::Int>(root, "GameLevel");
    a.CheckPointsCompleted = root.Find<Keel::Events::GameEventWithInt>("CheckPointsCompleted");
}

} // namespace QM::Meta
