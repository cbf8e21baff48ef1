#pragma once

#include "core/events/GameEvent.h"
#include "core/variables/DBVariables.h"
#include "core/variables/Variables.h"

#include <memory>
#include <string>

class SpinWheelTimer;

namespace Engine {
struct AnimatorController;
class TemplateFactory;
} // namespace Engine
namespace QM::Inventory {
class Coin;
}
namespace QM::Sounds {
class UISounds;
}
namespace QM::UI {
class GameEventWithGenericFloaterData;
class ViewBuilder;
} // namespace QM::UI

namespace QM::GamePlay {

class GameHudConfig;
class LevelCascadeInfo;
namespace PowerUps {
class PowerUpAssets;
}

// What every HUD made from the template is wired to.
struct GameHudAssets {
    GamePlay::GameHudConfig* GameHudConfig = nullptr;
    Keel::Variables::Int* GameLevel = nullptr;
    Keel::Variables::String* TutorialText = nullptr;
    Keel::Variables::Bool* CornerButtonsStatus = nullptr;
    Keel::Variables::Bool* BannerStatus = nullptr;
    Keel::Variables::Float* BannerHeight = nullptr;
    Keel::Variables::Float* LevelProgress = nullptr;
    Keel::Variables::Int* StarsAttained = nullptr;
    Keel::Variables::Int* CompletedCascadeIndex = nullptr;
    Keel::Events::GameEvent* LevelStarted = nullptr;
    GamePlay::LevelCascadeInfo* LevelCascadeInfo = nullptr;
    Inventory::Coin* Coins = nullptr;
    Keel::Events::GameEvent* UpdateCoinValue = nullptr;
    Keel::Events::GameEventWithBool* ShowStorePanel = nullptr;
    Keel::Events::GameEventWithBool* SettingsEvent = nullptr;
    Keel::Events::GameEvent* ShowSpinWheelView = nullptr;
    Keel::Events::GameEvent* TimerTick = nullptr;
    UI::GameEventWithGenericFloaterData* ShowGenericFloater = nullptr;
    ::SpinWheelTimer* SpinWheelTimer = nullptr;
    Sounds::UISounds* UISounds = nullptr;
    std::shared_ptr<const Engine::AnimatorController> SpinWheelAnimation;
    // The footer's power-up buttons; plain buttons without it.
    const PowerUps::PowerUpAssets* PowerUps = nullptr;
};

// The main level's HUD template: a header with the coin bar, the level label, the star bar, the page dots and the
// settings button, and a footer with the three power-up buttons and the spin-wheel corner button.
class GameHudTemplate {
public:
    static constexpr int SortingOrder = 10;
    static constexpr float HeaderHeight = 300.0f;
    static constexpr float FooterHeight = 170.0f;

    static void Register(Engine::TemplateFactory& factory, const std::string& name, const UI::ViewBuilder& builder,
                         GameHudAssets assets);
    // The praise banner over the board.
    static void RegisterAffirmationBanner(Engine::TemplateFactory& factory, const std::string& name,
                                          const UI::ViewBuilder& builder,
                                          std::shared_ptr<const Engine::AnimatorController> animation);
};

} // namespace QM::GamePlay
