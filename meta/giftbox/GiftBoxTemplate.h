/*
 * Declares the popup's template and the bundle of pointers it is built from. The installer owns
 * the bundle, registers the template with it and fills it in later; each build then copies the
 * pointers into the new popup's components.
 */
#pragma once

#include <memory>

class UIConfig;
class Vector3Shared;
namespace Engine {
class TemplateFactory;
struct AnimatorController;
} // namespace Engine
namespace Keel::Ads {
class RewardedAd;
}
namespace Keel::Events {
class GameEventWithInt;
}
namespace Keel::Variables {
class Bool;
class Int;
class String;
} // namespace Keel::Variables
namespace QM::Inventory {
class Coin;
class DBPowerUp;
} // namespace QM::Inventory
namespace QM::Sounds {
class GiftBoxSound;
class UISounds;
} // namespace QM::Sounds
namespace QM::UI {
class ViewBuilder;
}

namespace QM::Meta {

class GiftBoxSO;
class GiftBoxState;
class JigsawProgressData;

// Apart from BoxAnimation these are borrowed pointers, and nothing here frees them. Some may stay
// null when an asset was not found, so the components that receive them have to allow for that.
struct GiftBoxAssets {
    // Has to be set before a build, which dereferences it without a test.
    const QM::UI::ViewBuilder* Views = nullptr;
    ::UIConfig* UIPanelConfig = nullptr;
    QM::Sounds::UISounds* UISounds = nullptr;
    QM::Sounds::GiftBoxSound* GiftBoxSound = nullptr;
    // Shared ownership, as the animators of all three boxes are given this same controller.
    std::shared_ptr<const Engine::AnimatorController> BoxAnimation;
    GiftBoxSO* FremiumReward = nullptr;
    GiftBoxSO* PremiumReward = nullptr;
    Keel::Variables::Bool* IsPremiumUser = nullptr;
    Keel::Variables::Bool* VibrationEnabled = nullptr;
    Vector3Shared* CoinSpawnPosition = nullptr;
    QM::Inventory::Coin* Coins = nullptr;
    QM::Inventory::DBPowerUp* Magnets = nullptr;
    QM::Inventory::DBPowerUp* Shuffles = nullptr;
    QM::Inventory::DBPowerUp* Undos = nullptr;
    JigsawProgressData* JigsawProgress = nullptr;
    Keel::Ads::RewardedAd* RewardedAd = nullptr;
    Keel::Variables::String* PlacementKey = nullptr;
    GiftBoxState* State = nullptr;
    Keel::Variables::Int* GameLevel = nullptr;
    Keel::Events::GameEventWithInt* CheckPointsCompleted = nullptr;
};

// The gift-box popup: three closed boxes, the rewards that fly out of them and the continue button.
class GiftBoxTemplate {
public:
    static constexpr const char* Name = "GiftBoxView";
    // Also the size of the table of box positions in the source file, so the two have to change
    // together.
    static constexpr int BoxCount = 3;
    static void Register(Engine::TemplateFactory& templates, const GiftBoxAssets& assets);
};

} // namespace QM::Meta
