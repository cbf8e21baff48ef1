#pragma once

#include "core/events/GameEvent.h"
#include "core/variables/DBVariables.h"
#include "core/variables/Variables.h"

#include <memory>
#include <string>

namespace Engine {
struct AnimatorController;
class TemplateFactory;
} // namespace Engine
namespace Keel::Ads {
class RewardedAd;
}
namespace QM::Analytics {
class AnalyticsSystem;
}
namespace QM::UI {
class GameEventWithGenericFloaterData;
class ViewBuilder;
} // namespace QM::UI

namespace QM::GamePlay {

class TileTray;

// What every tray view made from the template is wired to.
struct TileTrayViewAssets {
    Keel::Variables::Bool* BannerStatus = nullptr;
    Keel::Variables::Float* BannerHeight = nullptr;
    Keel::Variables::Int* GameLevel = nullptr;
    Keel::Variables::Int* ExtraTileUnlockLevel = nullptr;
    Keel::Variables::Int* TotalSlotsAvailable = nullptr;
    Keel::Variables::DBBool* HasUnlockedExtraSlotRV = nullptr;
    Keel::Variables::DBBool* HasSeenExtraSlotRv = nullptr;
    Keel::Variables::DBBool* HasBoughtExtraSlot = nullptr;
    Keel::Variables::Bool* HasGottenFreeSlot = nullptr;
    Keel::Variables::Bool* AnimationSeen = nullptr;
    Keel::Variables::String* PlacementKey = nullptr;
    Keel::Ads::RewardedAd* RewardedAd = nullptr;
    UI::GameEventWithGenericFloaterData* ShowGenericFloater = nullptr;
    Analytics::AnalyticsSystem* Analytics = nullptr;
    Keel::Events::GameEvent* ApplicationPause = nullptr;
    TileTray* Tray = nullptr;
    float SlotSpacing = 1.0f;
    // Canvas units from the bottom of the screen to the middle of the tray, and the slide.
    float OnScreenY = 252.0f;
    float OffScreenY = -220.0f;
    float AnimationDuration = 0.3f;
    std::shared_ptr<const Engine::AnimatorController> ExtraSlotAnimation;
    std::shared_ptr<const Engine::AnimatorController> RedAlertAnimation;
};

// The tray view's template: a screen canvas drawn beneath the tiles, holding the bar, eight slots (the eighth
// behind its button), the alert glow and the banner lift.
class TileTrayViewTemplate {
public:
    static constexpr int SortingOrder = -10;

    static void Register(Engine::TemplateFactory& factory, const std::string& name, const UI::ViewBuilder& builder,
                         TileTrayViewAssets assets);
};

} // namespace QM::GamePlay
