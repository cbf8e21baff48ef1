#pragma once

#include "contracts/FullScreenAds.h"
#include "core/events/GameEvent.h"
#include "core/variables/DBVariables.h"
#include "engine/Object.h"
#include "engine/tween/TweenHandle.h"

class UIConfig;
namespace Engine {
class Image;
}

namespace QM::GamePlay {

class LevelCascadeInfo;

// The revive offer of the level-fail screen: a video button whose fill drains over five seconds. Watching the video
// to its end revives the level; when the fill runs out the button shrinks away and the Home and Retry buttons show.
class ExtraLife : public Engine::Component, public Keel::Ads::IFullScreenAd {
public:
    Keel::Variables::Float* ShowExtraLifeAtPercentage = nullptr;
    QM::GamePlay::LevelCascadeInfo* LevelCascadeInfo = nullptr;
    Keel::Variables::Int* TilesCollected = nullptr;
    Keel::Variables::DBInt* CompletedCascadeIndex = nullptr;
    Keel::Variables::Int* CurrentCascadeIndex = nullptr;
    Keel::Variables::Int* GameLevel = nullptr;
    Keel::Variables::Int* ReviveRVUnlockLevel = nullptr;
    Keel::Variables::String* PlacementKey = nullptr;
    Keel::Ads::RewardedAd* RewardedAd = nullptr;
    Engine::Object* FooterObject = nullptr;
    Engine::Object* NoAdsObject = nullptr;
    Engine::Image* FillImage = nullptr;
    ::UIConfig* UIPanelConfig = nullptr;
    Keel::Events::GameEvent* ExtraLifeButtonClosed = nullptr;
    Keel::Events::GameEvent* ExtraLifeOnRV = nullptr;

    // The fill's running time before it drains out.
    static constexpr float DrainSeconds = 5.0f;

    void Init();
    bool CanShowRevive() const;
    void SetButtonStatus();
    void ButtonClicked();

    void AdShown(Keel::Ads::FullScreenAd* sender, bool shown, const std::string& placement) override;
    void AdHidden(Keel::Ads::FullScreenAd* sender, bool earned, const std::string& placement) override;
    void OnAdLoaded(Keel::Ads::FullScreenAd* sender, bool loaded) override;

    bool Draining() const { return _imageFillTween.IsActive(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Routine ButtonDefillTween();
    Engine::Routine ButtonDestructionSequence();

    Engine::TweenHandle _buttonPulseSequence;
    Engine::TweenHandle _buttonScaleDownTween;
    Engine::TweenHandle _imageFillTween;
    int32_t _currentCascadeValue = 0;
    int32_t _currentCompletedCascadeValue = 0;
    // The offer was set up before the button's own object woke (the popup wakes from its root down).
    bool _drainPending = false;
};

} // namespace QM::GamePlay
