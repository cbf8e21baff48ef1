#pragma once

#include "contracts/FullScreenAds.h"
#include "core/variables/DBVariables.h"
#include "core/variables/Variables.h"
#include "engine/tween/TweenHandle.h"
#include "gameplay/tray/ITileTrayView.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Animator;
class Button;
} // namespace Engine
namespace QM::Analytics {
class AnalyticsSystem;
}
namespace QM::Tutorial {
class TutorialBase;
}
namespace QM::UI {
class GameEventWithGenericFloaterData;
}

namespace QM::GamePlay {

class TileTray;
class TileTrayRedBarIndicator;

// The on-screen tray of a level: it slides with the level, lifts itself above a banner advert, says where tiles
// sit, shows the red alert, and owns the eighth slot: free once on its unlock level, for a rewarded video on later
// levels, and for the whole level when it was granted or bought.
class TileTrayView : public ITileTrayView, public Keel::Ads::IFullScreenAd {
public:
    static constexpr const char* EXTRASLOTIDLE = "PremiumSlot_Static";
    static constexpr const char* EXTRASLOTACTIVATE = "PremiumSlot_Activate";
    static constexpr const char* ExtraSlotRewardName = "premium_slot";
    static constexpr const char* ExtraSlotRewardType = "collection";
    static constexpr float UnlockFloaterY = -700.0f;

    Engine::Object* InnerContainer = nullptr;
    Engine::Object* BannerAdjuster = nullptr;
    Engine::Object* FirstSlot = nullptr;
    Keel::Variables::Bool* BannerStatus = nullptr;
    Keel::Variables::Float* BannerHeight = nullptr;
    float OffScreenY = -420.0f;
    float OnScreenY = 0.0f;
    float AnimationDuration = 0.3f;
    Engine::Animator* ExtraSlotAnimator = nullptr;
    Keel::Variables::Int* Gamelevel = nullptr;
    Keel::Variables::Int* ExtraTileUnlockLevel = nullptr;
    Keel::Variables::Int* TotalSlotsAvailable = nullptr;
    Keel::Variables::DBBool* HasUnlockedExtraSlotRV = nullptr;
    Keel::Variables::DBBool* HasSeenExtraSlotRv = nullptr;
    Keel::Variables::DBBool* HasBoughtExtraSlot = nullptr;
    Keel::Variables::Bool* HasGottenFreeSlot = nullptr;
    Keel::Variables::Bool* AnimationSeen = nullptr;
    Engine::Button* ExtraSlotAdButton = nullptr;
    Keel::Variables::String* PlacementKey = nullptr;
    Keel::Ads::RewardedAd* RewardedAd = nullptr;
    UI::GameEventWithGenericFloaterData* ShowGenericFloater = nullptr;
    GamePlay::TileTrayRedBarIndicator* TileTrayRedBarIndicator = nullptr;
    Analytics::AnalyticsSystem* AnalyticsSystem = nullptr;
    Tutorial::TutorialBase* ExtraSlotTutorial = nullptr;

    // Where the slots go: the tray's first tile x and the spacing of its tiles, in world units. The slot images
    // are laid under the places the tray puts its tiles.
    TileTray* Tray = nullptr;
    float SlotSpacing = 1.0f;
    std::vector<Engine::Object*> Slots;
    // The eighth slot's open look, shown while the tray has eight slots.
    Engine::Object* ExtraSlot = nullptr;
    // The bar behind the slots and the alert glow over it, sized to the slots.
    Engine::Object* TrayBar = nullptr;
    Engine::Object* AlertGlow = nullptr;

    // ITileTrayView
    void Show() override;
    void Hide() override;
    void StartTrayAlert() override;
    void StopTrayAlert() override;
    float TrayYForTiles() override;
    void ExtraSlotRvCheck() override;
    void GetExtraSlotResumeState() override;

    void OnBannerShown() { UpdatePositionForBanner(true); }
    void OnBannerHidden() { UpdatePositionForBanner(false); }
    void UpdatePositionForBanner(bool bannerStatus);
    void AnimateY(float startY, float destinationY, bool cacheFirstSlotY, std::function<void()> action);
    void KillTween() { _tween.Kill(); }

    void ExtraSlotPurchaseCheck();
    void SetExtraSlotState();
    void ExtraSlotUnlockState();
    void UpdateExtraSlotState();
    void ExtraSlotButtonClicked();

    // IFullScreenAd
    void AdShown(Keel::Ads::FullScreenAd* /*sender*/, bool /*result*/, const std::string& /*placement*/) override {}
    void AdHidden(Keel::Ads::FullScreenAd* sender, bool rewarded, const std::string& placement) override;
    void OnAdLoaded(Keel::Ads::FullScreenAd* /*sender*/, bool /*result*/) override {}

    // Lays the slots under the tray's tile places, as the main camera shows them.
    void LayoutSlots();
    int32_t SlotLimit() const { return TotalSlotsAvailable ? TotalSlotsAvailable->GetValue() : 7; }

protected:
    void Awake() override;
    void Start() override { LayoutSlots(); }
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetTotalSlots(int32_t slots);
    void SetButtonEnabled(bool on);
    void SetAnimatorEnabled(bool on);
    void PlayExtraSlotState(const char* state);
    int32_t Level() const { return Gamelevel ? Gamelevel->GetValue() : 1; }
    int32_t UnlockLevel() const { return ExtraTileUnlockLevel ? ExtraTileUnlockLevel->GetValue() : 0; }
    std::optional<float> ReadFirstSlotY() const;

    std::optional<float> _firstSlotY;
    Engine::TweenHandle _tween;
    int _clickListener = 0;
    bool _levelStarted = false;
};

} // namespace QM::GamePlay
